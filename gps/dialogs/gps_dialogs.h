// The GPS dialogs: the receiver's settings (189), what the status line shows
// of the GPS (405), the look of the position mark (503) and the user's
// objects that take the GPS position (457). Each edits what its opener hands
// it and hands it back on OK.
#pragma once

#include <cstdint>

#include "dialogkit/colour_button.h"
#include "dialogkit/data_list_box.h"
#include "dialogkit/file_name_combo.h"
#include "dialogkit/system_dialog.h"
#include "gps/gps_receiver_base.h"
#include "platform/fw/combo_box.h"
#include "platform/fw/controls.h"

class LineFile;
class MapEngine;

// The position text of an object line: "; широта:" then the latitude, a
// quote, two blanks, "долгота:", the longitude and a quote, 8-bit with a
// one-byte degree sign.
std::string GpsPositionText(const GpsStatus& status);
// Where the line's position text starts, or -1 when it has none.
int FindPositionText(const char* line);
// Replaces the line's position text (or adds one) from the status. 0, or -1
// with the line unchanged when the result would not fit the line's 1024
// bytes.
int SetPositionText(char* line, const GpsStatus& status);

class DlgGpsSetup : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 189;
  static constexpr int kPort = 1170;
  static constexpr int kSpeed = 1171;
  static constexpr int kOnOff = 1218;
  static constexpr int kReplayOn = 1173;
  static constexpr int kReplayLoop = 1219;
  static constexpr int kReplayFile = 1176;
  static constexpr int kRecordOn = 1175;
  static constexpr int kRecordFile = 1177;
  static constexpr int kKeyboard = 1000;
  static constexpr int kReplaySpeed = 1178;
  // Longest record name that still takes ".log".
  static constexpr int kMaxRecordName = GpsPortSettings::kFileNameSize - 5;

  // A copy of the settings, the ten port marks (0 free, 1 chosen for the
  // traffic receiver, 2 in use by it, else in use) and the map folder.
  DlgGpsSetup(const GpsPortSettings& settings, const std::uint8_t marks[10], const WCHAR* folder,
              CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Takes the fields back and checks the record name; ends with 1, or
  // says why not and stays open.
  void OnOK() override;
  void OnKeyboard();

  GpsPortSettings Settings;
  std::uint8_t Marks[10];
  WCHAR Folder[260];

  CComboBox PortList;
  CComboBox SpeedList;
  CComboBox ReplayList;
  FileNameCombo RecordCombo;
  CComboBox ReplaySpeedList;

 protected:
  const CommandTable* GetCommandTable() const override;
};

class DlgGpsInfo : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 405;
  static constexpr int kNone = 1243;
  static constexpr int kHint = 1244;
  static constexpr int kState = 1245;

  explicit DlgGpsInfo(std::int32_t mode, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // The mode of the set button; unchanged when none is set.
  void OnOK() override;

  std::int32_t Mode;
};

class DlgGpsMarker : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 503;
  static constexpr int kKind = 1281;
  static constexpr int kFill = 1282;
  static constexpr int kOutline = 1283;

  explicit DlgGpsMarker(const GpsMarkStyle& style, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The type list: the kind and its colours.
  void OnKindChanged();
  void OnFill();
  void OnOutline();

  GpsMarkStyle Style;
  CComboBox KindList;
  ColourButton FillButton;
  ColourButton OutlineButton;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  GpsMarkColours& Colours() { return Style.Kind == 2 ? Style.Arrow : Style.Car; }
  void ShowColours();
  void Choose(COLORREF* colour, ColourButton* button);
};

class DlgObjectsGps : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 457;
  static constexpr int kList = 1142;
  static constexpr int kGps = 1000;
  static constexpr int kUnbound = 1278;
  static constexpr int kExtent = 1376;

  // The engine's object list ("baseobj.txt") and receiver.
  explicit DlgObjectsGps(MapEngine* engine, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // Fills the list from the object lines; selection -1 keeps the current.
  void Fill(int selection);
  // "GPS": the selected line takes the receiver's position.
  void OnGps();
  void OnUnbound();

  // Only lines without a position text are listed; kept while the program
  // runs.
  static std::int32_t& UnboundOnly();

  DataListBox List;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  MapEngine* engine_;
};
