// Map projections and the two chains between WGS-84 geodetic coordinates and
// a map set's world coordinates:
//  - Gauss-Krüger: WGS-84 -> Pulkovo 1942 -> Gauss-Krüger 6-degree zones on the
//    Krasovsky ellipsoid -> rotation and offsets;
//  - transverse Mercator: WGS-84 -> transverse Mercator (k0 0.9998) on WGS-84
//    -> rotation and offsets.
// The datum projections (transverse Mercator, Lambert) are members of Datum.
//
// Gauss-Krüger plane coordinates: x northing, y easting with the zone prefix
// 1000000 * n + 500000. World coordinates: X east, Y north, metres.
#pragma once

#include <cstdint>

#include "mapdata/datum.h"

// Rotation and offsets of a map set's grid, and its zone.
struct ChainParams {
  double GaussOffsetX = 0.0;
  double GaussOffsetY = 0.0;
  double BesselAngle = 0.0;     // radians, counter-clockwise
  int32_t GaussZoneNumber = 0;  // 0 or less: derived
};

// Pulkovo 1942 B, L, H to Gauss-Krüger x, y; zone derived from L when zone < 1.
void GaussKrugerForward(double B, double L, double H, int32_t zone, double& x, double& y, double& h);
// Zone taken from the easting's millions when zone < 1.
void GaussKrugerInverse(double x, double y, double h, int32_t zone, double& B, double& L, double& hOut);

// H' is the height above the Krasovsky ellipsoid.
void Wgs84ToGaussKruger(double B, double L, double H, ChainParams params, double& X, double& Y, double& Hout);
void GaussKrugerToWgs84(double X, double Y, double H, ChainParams params, double& B, double& L, double& Hout);

// utmLongitude0 in degrees, used when the zone is below 1. H' is 0.
// 1 on success, 0 otherwise (outputs then untouched).
int Wgs84ToTransverseMercator(double B, double L, double H, ChainParams params, double utmLongitude0, double& X,
                              double& Y, double& Hout);
int TransverseMercatorToWgs84(double X, double Y, double H, ChainParams params, double utmLongitude0, double& B,
                              double& L, double& Hout);

// Gauss-Krüger of the Krasovsky ellipsoid in the state-standard series; zone 0
// derives n = trunc((L deg + 6) / 6) forward and trunc(y * 1e-6) inverse, any
// other value is used as given. Easting prefix (5 + 10 n) * 1e5.
int GostGaussKrugerForward(double B, double L, int32_t zone, double& x, double& y);
int GostGaussKrugerInverse(double x, double y, int32_t zone, double& B, double& L);
