// A map set's projection settings and the one entry point between WGS-84
// geodetic coordinates (radians, metres) and the map's world coordinates
// (metres, X east, Y north). Map units are world / ScaleFactor; the callers
// divide.
#pragma once

#include <cstdint>

#include "mapdata/projection.h"

struct SettingsPair;

class ProjectionParams {
 public:
  ProjectionParams() = default;
  virtual ~ProjectionParams() = default;

  // Reads the seven keys, each with the current value as default (a missing
  // key is stored with it); the file of each key follows the global key
  // table. SmoothingAngle is clamped to 0..1 in the record only. Without a
  // pair the record is unchanged. 0.
  int Load(SettingsPair* pair);
  // Writes the seven keys (doubles with six decimals). 0.
  int Save(SettingsPair* pair) const;

  // GaussOffsetX += ax - bx, GaussOffsetY += ay - by: a point that projected
  // to (ax, ay) projects to (bx, by) afterwards, whatever the rotation.
  void ShiftOffset(double ax, double ay, double bx, double by);

  // The chain values handed to the projections.
  ChainParams Chain() const;

  double GaussOffsetX = 7124534.2877208;    // metres
  double GaussOffsetY = 6134074.678106589;  // metres
  double BesselAngle = 0.0;                 // radians, counter-clockwise
  double SmoothingAngle = 0.4;              // heading smoothing weight, 0..1
  int32_t GaussZoneNumber = 0;              // 0 or less: derived
  int32_t MapProjection = 1;                // 1 Gauss-Krüger, 2 transverse Mercator
  double UTMLongitude0 = 24.0;              // degrees
};

// WGS-84 B, L (radians), H to world X, Y and the third coordinate (the
// Pulkovo 1942 height for Gauss-Krüger, 0 for transverse Mercator). Each
// output may be null; outputs are written after the chain has finished. An
// unknown MapProjection writes 0 to every requested output.
void ProjectForward(const ProjectionParams& params, double B, double L, double H,
                    double* X, double* Y, double* Hout);
// World X, Y and a height (0 when none) to WGS-84 B, L and H.
void ProjectInverse(const ProjectionParams& params, double X, double Y, double H,
                    double* B, double* L, double* Hout);

// Whole degrees and minutes (truncated toward zero, as doubles) and seconds;
// a negative angle gives negative parts. Each output may be null. 0.
int RadiansToDms(double angle, double* degrees, double* minutes, double* seconds);
// (seconds / 3600 + minutes / 60 + degrees) * pi / 180; nothing without an
// output. 0.
int DmsToRadians(double degrees, double minutes, double seconds, double* angle);
