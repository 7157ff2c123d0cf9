// The settings dialogs of routing and traffic: how the route net and the
// route are drawn ("Маршрутная сеть"), how traffic jams are shown and used
// ("Отображение"), and the traffic receiver's port ("Настройка порта
// УПИ"). Each edits plain values that its opener copies in before the run
// and takes back after OK; Cancel leaves them as they were.
#pragma once

#include <cstdint>

#include "core/serial.h"
#include "dialogkit/colour_button.h"
#include "dialogkit/system_dialog.h"
#include "platform/fw/combo_box.h"
#include "platform/fw/spin_button_ctrl.h"
#include "platform/gdi/gdi_types.h"

struct RouteNetStyle;

class DlgRouteNet : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 435;
  static constexpr int kEdgeColourId = 1256, kEdgeWidthId = 1257, kEdgeSpinId = 1258;
  static constexpr int kJammedColourId = 1259, kJammedWidthId = 1260, kJammedSpinId = 1261;
  static constexpr int kSelectedColourId = 1262, kSelectedWidthId = 1263, kSelectedSpinId = 1264;
  static constexpr int kRouteColourId = 1265, kRouteWidthId = 1266, kRouteSpinId = 1267;
  static constexpr int kSignsId = 1271, kNamesId = 1272, kArrowsId = 1274;
  static constexpr int kLabelColourId = 1017, kFontId = 1273;
  static constexpr int kMinWidth = 1, kMaxWidth = 32;

  explicit DlgRouteNet(CWnd* parent = nullptr);

  // The style's colours, widths and flags by name (the label colour and
  // font are the route marks' layer record's, copied by the opener).
  void LoadFrom(const RouteNetStyle& style);
  void StoreTo(RouteNetStyle* style) const;

  BOOL OnInitDialog() override;
  // Widths outside 1..32 or no number are refused with the class library's
  // message and the dialog stays open.
  void OnOK() override;

  COLORREF EdgeColour = 0x0000FF;
  COLORREF JammedColour = 0x0000FF;
  COLORREF SelectedColour = 0x0000FF;
  COLORREF RouteColour = 0x0000FF;
  int EdgeWidth = 2;
  int JammedWidth = 2;
  int SelectedWidth = 2;
  int RouteWidth = 2;
  COLORREF LabelColour = 0;
  int ShowMarkSigns = 1;
  int ShowMarkNames = 0;
  int ShowArrows = 1;
  LOGFONTW LabelFont{};

  ColourButton Swatches[5];  // edge, jammed, selected, route, label

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CSpinButtonCtrl spins_[4];
  LOGFONTW font_{};  // the working copy
};

class DlgJamDisplay : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 340;
  static constexpr int kInboundId = 1204, kOutboundId = 1205, kUseId = 1206;
  static constexpr int kCongestionId = 1223, kJamId = 1224;
  static constexpr int kWidthId = 1225, kWidthSpinId = 1226;
  static constexpr int kMinutesSpinId = 1227, kMinutesId = 1228;
  static constexpr int kMinWidth = 1, kMaxWidth = 16, kMinMinutes = 1, kMaxMinutes = 1440;

  explicit DlgJamDisplay(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Thickness and minutes outside their ranges are refused with the class
  // library's message; the kind is 2 for "Из центра" plus 1 for "В центр".
  void OnOK() override;

  int Kind = 0;  // 0 none, 1 towards the centre, 2 from it, 3 both
  int UseJams = 0;
  COLORREF CongestionColour = 0;
  COLORREF JamColour = 0;
  int Width = 1;
  int Minutes = 1;

  ColourButton Swatches[2];  // congestion, jams

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CSpinButtonCtrl spins_[2];
};

class DlgDevicePort : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 342;
  static constexpr int kOnId = 1220, kPortId = 1221, kRateId = 1222;
  static constexpr int kPortCount = 10;
  // The port marks: 0 free, 3 chosen for the GPS receiver, 4 in use by it,
  // any other value in use.
  static constexpr std::uint8_t kChosenByGps = 3, kUsedByGps = 4;
  static constexpr int kRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                   19200, 38400, 56000, 57600, 115200, 128000, 256000};

  explicit DlgDevicePort(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The port and the rate of the selected entries (unchanged without one),
  // the switch from the check box.
  void OnOK() override;

  ComPortSettings Settings{};
  std::uint8_t PortMarks[kPortCount] = {};

  CComboBox Ports;
  CComboBox Rates;
};
