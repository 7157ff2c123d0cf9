// The coordinate search (dialog 202 "Поиск по координатам"): a latitude and
// a longitude in degrees, minutes and seconds, projected into the map's
// coordinates, shown by centring the map there and marked by one item of
// the engine's second overlay list. The route commands read the point after
// OK.
#pragma once

#include "dialogkit/system_dialog.h"
#include "platform/fw/edit_ctrl.h"

class MapHost;

class DlgCoordSearch : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 202;
  static constexpr int kLatDegrees = 1183;
  static constexpr int kLonDegrees = 1184;
  static constexpr int kLatMinutes = 1185;
  static constexpr int kLatSeconds = 1186;
  static constexpr int kLonMinutes = 1187;
  static constexpr int kLonSeconds = 1188;
  static constexpr int kMap = 1000;

  // ShowPoint's results besides 0.
  static constexpr int kNoEngine = -1;
  static constexpr int kBadPoint = -2;

  explicit DlgCoordSearch(MapHost* host, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Shows the point (centring it when the centre flag is set) and ends with
  // 1; a point out of range is said and the dialog stays open.
  void OnOK() override;
  // "Карта": shows the point, centring it.
  void OnMap();

  // The six fields to map coordinates (metres of the projection): 0, or
  // kNoEngine, or kBadPoint for values outside their ranges or a point
  // outside the map's units (x and y are 0 then).
  int ReadFields(double* x, double* y);
  // Map coordinates to the six fields; nothing without an engine.
  void WriteFields(double x, double y);
  // Reads the fields into X and Y, optionally centres the map there (X and
  // Y then become the view's centre) and marks the point; 0, or the
  // failure of ReadFields (nothing else changes).
  int ShowPoint(int centre);

  // Set by the opener before the run.
  int CentreFlag = 1;
  int MapButtonFlag = 1;
  // The point last read, in metres of the map's projection.
  double X = 0.0;
  double Y = 0.0;

  CEdit Fields[6];

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  MapHost* host_;
};
