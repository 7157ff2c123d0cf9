/*
 * Runs the four GPS dialogs and handles the position text that an object line can carry. In the
 * setup, info and marker dialogs the constructor copies the caller's values into public members,
 * OnInitDialog shows them, and OnOK brings the members up to date before EndDialog(IDOK), so the
 * opener reads the result there. The objects dialog differs: its GPS button changes the engine's
 * object lines in place. The position text is built and found by separate functions that must
 * agree on its wording.
 */
#include "gps/dialogs/gps_dialogs.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/linefile.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "dialogkit/common_dialogs.h"
#include "dialogkit/keyboard_edit.h"
#include "mapdata/map_engine.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_combobox.h"
#include "platform/wm/ctl_listbox.h"
#include "res/strings_gps.h"
#include "res/strings_search.h"

namespace {

constexpr std::int32_t kBaudRates[15] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                         19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr std::int32_t kReplaySpeeds[3] = {1, 4, 8};

// The item of the list whose value is v; -1 when none.
int FindValue(const CComboBox& list, DWORD_PTR v) {
  for (int i = 0; i < list.GetCount(); ++i) {
    if (list.GetItemData(i) == v) return i;
  }
  return -1;
}

// The 8-bit form of a text by the current language set.
std::string ToBytes(const WCHAR* text) {
  // Takes back as many bytes as the text has WCHARs, so it relies on a code page with one byte per
  // character.
  const int n = static_cast<int>(wcslen(text));
  std::vector<char> out(static_cast<std::size_t>(n) + 1);
  FromWide(text, n, out.data(), n + 1);
  return std::string(out.data(), static_cast<std::size_t>(n));
}

// The "*.log" files of the folder, directories skipped, sorted without
// regard to case.
std::vector<std::u16string> LogFiles(const WCHAR* folder) {
  std::u16string pattern = folder;
  if (!pattern.empty() && pattern.back() != u'\\' && pattern.back() != u'/') pattern += u'\\';
  pattern += u"*.log";
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.emplace_back(data.cFileName);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end(),
            [](const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

// The first item beginning with the name (any case), or -1.
int FindPrefix(const CComboBox& list, const WCHAR* name) {
  const std::size_t n = wcslen(name);
  // Comparing zero characters matches anything, so without this an empty name would pick the first
  // item.
  if (n == 0) return -1;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetLBText(i, text);
    if (_wcsnicmp(text.GetString(), name, n) == 0) return i;
  }
  return -1;
}

// One character must stand before the extension: "a.log" passes, a bare ".log" does not. The
// length is tested first because name + n - 4 would point before a shorter text.
bool EndsWithLog(const WCHAR* name) {
  const std::size_t n = wcslen(name);
  return n >= 5 && _wcsicmp(name + n - 4, u".log") == 0;
}

void CheckButton(CWnd* dialog, int id, int on) {
  if (CWnd* b = dialog->GetDlgItem(id)) b->SendMessage(BM_SETCHECK, on != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}
int IsChecked(CWnd* dialog, int id) {
  CWnd* b = dialog->GetDlgItem(id);
  return b != nullptr && b->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Position texts

std::string GpsPositionText(const GpsStatus& s) {
  // The widths pad degrees and minutes to two digits but not the seconds, which take four with
  // their decimals: 7 minutes 5.5 seconds becomes 07'5.50".
  WCHAR text[200];
  swprintf(text, 200, u"; широта:%02d°%02d'%02.2f\"  долгота:%02d°%02d'%02.2f\"", static_cast<int>(s.LatDeg),
           static_cast<int>(s.LatMin), s.LatSec, static_cast<int>(s.LonDeg), static_cast<int>(s.LonMin), s.LonSec);
  return ToBytes(text);
}

// Looks from the last ';', so earlier semicolons in the object's own text do not matter. The
// closing quote must be the last byte: with anything after it the position is not recognised. The
// length test covers the whole line and, coming first, keeps line[n - 1] from reading before an
// empty one.
int FindPositionText(const char* line) {
  const std::size_t n = std::strlen(line);
  if (n < 42 || line[n - 1] != '"') return -1;
  const char* last = std::strrchr(line, ';');
  const std::string marker = ToBytes(u"; широта:");
  if (last == nullptr || std::strncmp(last, marker.c_str(), marker.size()) != 0) return -1;
  return static_cast<int>(last - line);
}

// Builds the new line aside and copies it back only when it fits with its terminating zero. With
// two-digit degrees and seconds of 10 or more the position takes 43 bytes, so of the line's 1024
// an object text of 980 still fits (1023 and the zero), while 981 is refused. The caller's buffer
// must have the full line size, however short its present text.
int SetPositionText(char* line, const GpsStatus& status) {
  std::string text = line;
  const int at = FindPositionText(line);
  if (at >= 0) text.resize(static_cast<std::size_t>(at));
  text += GpsPositionText(status);
  if (text.size() >= static_cast<std::size_t>(kLineFileLineSize)) return -1;
  std::memcpy(line, text.c_str(), text.size() + 1);
  return 0;
}

// ---------------------------------------------------------------------------
// DlgGpsSetup

DlgGpsSetup::DlgGpsSetup(const GpsPortSettings& settings, const std::uint8_t marks[10], const WCHAR* folder,
                         CWnd* parent)
    : SystemDialog(kTemplateId, parent), Settings(settings) {
  std::memcpy(Marks, marks, sizeof Marks);
  Folder[0] = 0;
  // wcsncpy writes no terminating zero when the folder has 259 characters or more, so the last
  // element is set separately.
  if (folder != nullptr) wcsncpy(Folder, folder, 259);
  Folder[259] = 0;
}

// Attaches the list members to their controls before filling them. A port, rate or replay speed
// that matches no item leaves its list unselected, and OnOK then keeps the old value.
BOOL DlgGpsSetup::OnInitDialog() {
  SystemDialog::OnInitDialog();
  RECT r{};
  GetWindowRect(&r);
  MoveWindow(r.left + 3, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  PortList.SubclassDlgItem(kPort, this);
  SpeedList.SubclassDlgItem(kSpeed, this);
  ReplayList.SubclassDlgItem(kReplayFile, this);
  RecordCombo.SubclassDlgItem(kRecordFile, this);
  ReplaySpeedList.SubclassDlgItem(kReplaySpeed, this);

  for (int port = 0; port < 10; ++port) {
    const WCHAR* format = Marks[port] == 0   ? u"COM%d:"
                          : Marks[port] == 1 ? u"COM%d:выбр. УПИ"
                          : Marks[port] == 2 ? u"COM%d:занят УПИ"
                                             : u"COM%d:занят";
    WCHAR text[40];
    swprintf(text, 40, format, port);
    // AddString returns the place the item took, which in a sorted list need not be the last, so
    // the port is attached by that index.
    const int i = PortList.AddString(text);
    PortList.SetItemData(i, static_cast<DWORD_PTR>(port));
  }
  PortList.SetCurSel(FindValue(PortList, static_cast<DWORD_PTR>(Settings.Port.portNumber)));
  for (std::int32_t rate : kBaudRates) {
    WCHAR text[16];
    swprintf(text, 16, u"%d", rate);
    const int i = SpeedList.AddString(text);
    SpeedList.SetItemData(i, static_cast<DWORD_PTR>(rate));
  }
  SpeedList.SetCurSel(FindValue(SpeedList, static_cast<DWORD_PTR>(Settings.Port.baudRate)));

  CheckButton(this, kOnOff, Settings.Port.switchedOn);
  CheckButton(this, kReplayOn, Settings.ReplayOn);
  CheckButton(this, kReplayLoop, Settings.ReplayLoop);
  CheckButton(this, kRecordOn, Settings.RecordOn);

  for (const std::u16string& name : LogFiles(Folder)) {
    ReplayList.AddString(name.c_str());
    RecordCombo.AddString(name.c_str());
  }
  if (ReplayList.GetCount() > 0) {
    const int i = FindPrefix(ReplayList, Settings.ReplayFile);
    ReplayList.SetCurSel(i >= 0 ? i : 0);
    // A stored record name not among the files stays as it is: taking the
    // first listed log instead could overwrite an unrelated file.
    const int k = FindPrefix(RecordCombo, Settings.RecordFile);
    if (k >= 0) {
      RecordCombo.SetCurSel(k);
    } else {
      RecordCombo.SetWindowText(Settings.RecordFile);
    }
  }

  for (std::int32_t speed : kReplaySpeeds) {
    WCHAR text[8];
    swprintf(text, 8, u"x %d", speed);
    const int i = ReplaySpeedList.AddString(text);
    ReplaySpeedList.SetItemData(i, static_cast<DWORD_PTR>(speed));
  }
  ReplaySpeedList.SetCurSel(FindValue(ReplaySpeedList, static_cast<DWORD_PTR>(Settings.ReplaySpeed)));
  GetDlgHelper().Init(this, 1);
  return TRUE;
}

// Collects everything in a copy and assigns Settings at the end, so a refused record name leaves
// Settings untouched and the dialog open. The record name is checked when recording is on;
// otherwise it is stored as typed.
void DlgGpsSetup::OnOK() {
  GpsPortSettings copy = Settings;
  int i = PortList.GetCurSel();
  if (i >= 0) copy.Port.portNumber = static_cast<std::int32_t>(PortList.GetItemData(i));
  i = SpeedList.GetCurSel();
  if (i >= 0) copy.Port.baudRate = static_cast<std::int32_t>(SpeedList.GetItemData(i));
  i = ReplayList.GetCurSel();
  if (i >= 0) {
    CString name;
    ReplayList.GetLBText(i, name);
    wcsncpy(copy.ReplayFile, name.GetString(), GpsPortSettings::kFileNameSize - 1);
    copy.ReplayFile[GpsPortSettings::kFileNameSize - 1] = 0;
  }
  WCHAR record[GpsPortSettings::kFileNameSize] = {};
  RecordCombo.GetWindowText(record, GpsPortSettings::kFileNameSize);
  i = ReplaySpeedList.GetCurSel();
  if (i >= 0) copy.ReplaySpeed = static_cast<std::int32_t>(ReplaySpeedList.GetItemData(i));
  copy.Port.switchedOn = IsChecked(this, kOnOff);
  copy.ReplayOn = IsChecked(this, kReplayOn);
  copy.ReplayLoop = IsChecked(this, kReplayLoop);
  copy.RecordOn = IsChecked(this, kRecordOn);

  if (copy.RecordOn != 0) {
    // A name without a dot gets the extension, one with a different ending does not: "trip"
    // becomes "trip.log", but "trip.1" fails the next check. An empty name becomes ".log" and is
    // refused there too. kMaxRecordName leaves the five elements that ".log" and its zero need.
    if (wcschr(record, u'.') == nullptr) {
      // Room for ".log" in the settings' field.
      if (static_cast<int>(wcslen(record)) > kMaxRecordName) {
        ShowError(txt::kRecordNameTooLong);
        return;
      }
      wcscat(record, u".log");
    }
    if (!EndsWithLog(record)) {
      ShowError(txt::kRecordNeedsLog);
      return;
    }
    if (copy.ReplayOn != 0 && _wcsicmp(record, copy.ReplayFile) == 0) {
      ShowError(txt::kSameLogNames);
      return;
    }
  }
  wcscpy(copy.RecordFile, record);
  if (copy.RecordOn != 0) {
    std::u16string path = Folder;
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
    path += record;
    const DWORD a = GetFileAttributesW(path.c_str());
    // Asks when a plain file of that name exists. Yes sets RecordAppend to 0 and No sets it to 1;
    // neither cancels the dialog. With no such file RecordAppend keeps its earlier value.
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      ResString question;
      question.Load(txt::kReplaceRecordFile);
      ResString caption;
      caption.Load(txt::kAttention);
      const int answer = MessageBoxW(GetSafeHwnd(), question.GetText(), caption.GetText(), MB_YESNO | MB_TOPMOST);
      copy.RecordAppend = answer == IDYES ? 0 : 1;
    }
  }
  Settings = copy;
  EndDialog(IDOK);
}

void DlgGpsSetup::OnKeyboard() { RunVirtualKeyboard(&RecordCombo, this); }

const CommandTable* DlgGpsSetup::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgGpsSetup>(kKeyboard, &DlgGpsSetup::OnKeyboard),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

// ---------------------------------------------------------------------------
// DlgGpsInfo

DlgGpsInfo::DlgGpsInfo(std::int32_t mode, CWnd* parent) : SystemDialog(kTemplateId, parent), Mode(mode) {}

BOOL DlgGpsInfo::OnInitDialog() {
  SystemDialog::OnInitDialog();
  // The button ids run on from kNone, so the mode is the offset: mode 1 sets 1244. A mode outside
  // 0 to 2 sets none.
  for (int i = 0; i < 3; ++i) CheckButton(this, kNone + i, Mode == i ? 1 : 0);
  return TRUE;
}

void DlgGpsInfo::OnOK() {
  for (int i = 0; i < 3; ++i) {
    if (IsChecked(this, kNone + i) != 0) Mode = i;
  }
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// DlgGpsMarker

DlgGpsMarker::DlgGpsMarker(const GpsMarkStyle& style, CWnd* parent) : SystemDialog(kTemplateId, parent) {
  Style.SetDefaults();
  Style = style;
}

BOOL DlgGpsMarker::OnInitDialog() {
  SystemDialog::OnInitDialog();
  KindList.SubclassDlgItem(kKind, this);
  FillButton.SubclassDlgItem(kFill, this);
  OutlineButton.SubclassDlgItem(kOutline, this);
  ResString arrow;
  arrow.Load(txt::kMarkArrow);
  ResString car;
  car.Load(txt::kMarkCar);
  KindList.AddString(arrow.GetText());
  KindList.AddString(car.GetText());
  // Rows follow the order of the AddString calls: row 0, the arrow, stands for Kind 2, and row 1,
  // the car, for any other kind and is written back as 0.
  KindList.SetCurSel(Style.Kind == 2 ? 0 : 1);
  ShowColours();
  return TRUE;
}

void DlgGpsMarker::ShowColours() {
  const GpsMarkColours& c = Style.GetColors();
  FillButton.SetColour(c.Fill, 1);
  OutlineButton.SetColour(c.Outline, 1);
}

void DlgGpsMarker::OnKindChanged() {
  // Arrow and car colours are kept apart in Style, so switching the kind and back loses no chosen
  // colour.
  Style.Kind = KindList.GetCurSel() == 0 ? 2 : 0;
  ShowColours();
}

// The picker works on a local copy; a nonzero result leaves both the style and the button as they
// were.
void DlgGpsMarker::Choose(COLORREF* colour, ColourButton* button) {
  COLORREF c = *colour;
  if (ChooseColour(&c, this) != 0) return;
  *colour = c;
  button->SetColour(c, 1);
}

void DlgGpsMarker::OnFill() { Choose(&Colours().Fill, &FillButton); }
void DlgGpsMarker::OnOutline() { Choose(&Colours().Outline, &OutlineButton); }

void DlgGpsMarker::OnOK() {
  const int i = KindList.GetCurSel();
  if (i >= 0) Style.Kind = i == 0 ? 2 : 0;
  EndDialog(IDOK);
}

const CommandTable* DlgGpsMarker::GetCommandTable() const {
  static const CommandEntry entries[] = {
      ControlNotify<DlgGpsMarker>(kKind, CBN_SELCHANGE, &DlgGpsMarker::OnKindChanged),
      Command<DlgGpsMarker>(kFill, &DlgGpsMarker::OnFill),
      Command<DlgGpsMarker>(kOutline, &DlgGpsMarker::OnOutline),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

// ---------------------------------------------------------------------------
// DlgObjectsGps

std::int32_t& DlgObjectsGps::UnboundOnly() {
  static std::int32_t on = 0;
  return on;
}

DlgObjectsGps::DlgObjectsGps(MapEngine* engine, CWnd* parent) : SystemDialog(kTemplateId, parent), engine_(engine) {}

BOOL DlgObjectsGps::OnInitDialog() {
  SystemDialog::OnInitDialog();
  List.SubclassDlgItem(kList, this);
  List.SetHorizontalExtent(kExtent);
  CheckButton(this, kUnbound, UnboundOnly());
  Fill(0);
  GpsReceiverBase* gps = engine_ != nullptr ? engine_->Gps.get() : nullptr;
  // Judged once, on opening, so OnGps checks the receiver and its status again.
  if (CWnd* b = GetDlgItem(kGps)) b->EnableWindow(gps != nullptr && gps->HasFix() != 0 ? TRUE : FALSE);
  return TRUE;
}

// Rebuilds the list and restores the selection by row number, not by object. The current row must
// be read before ResetContent drops it. The number is held inside the new list: with rows 0 to 3
// left, 4 becomes 3, and no selection becomes 0. So when a line leaves the unbound view, the next
// one moves into the selected row.
void DlgObjectsGps::Fill(int selection) {
  if (selection == -1) selection = List.GetCurSel();
  List.ResetContent();
  if (engine_ == nullptr) return;
  LineFile& lines = engine_->BaseObjects;
  List.Reserve(lines.Count());
  for (int i = 0; i < lines.Count(); ++i) {
    const char* line = lines.At(i);
    if (line == nullptr) continue;
    if (UnboundOnly() != 0 && FindPositionText(line) >= 0) continue;
    WCHAR text[kLineFileLineSize + 1];
    ToWide(line, static_cast<int>(strnlen(line, kLineFileLineSize)), text, kLineFileLineSize + 1);
    List.InsertString(-1, text, static_cast<uintptr_t>(i));
  }
  const int last = List.GetCount() - 1;
  if (last < 0) return;
  List.SetCurSel(selection < 0 ? 0 : selection > last ? last : selection);
}

void DlgObjectsGps::OnGps() {
  const int i = List.GetCurSel();
  GpsReceiverBase* gps = engine_ != nullptr ? engine_->Gps.get() : nullptr;
  const GpsStatus* status = gps != nullptr ? gps->GetStatus() : nullptr;
  if (i < 0 || status == nullptr) return;
  char* line = engine_->BaseObjects.At(static_cast<int>(List.GetItemData(i)));
  if (line == nullptr) return;
  if (SetPositionText(line, *status) != 0) {
    ShowError(txt::kPositionTooLong);
    return;
  }
  Fill(-1);
}

void DlgObjectsGps::OnUnbound() {
  // Stored before the refill, because Fill reads this switch.
  UnboundOnly() = IsChecked(this, kUnbound);
  Fill(-1);
}

const CommandTable* DlgObjectsGps::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgObjectsGps>(kGps, &DlgObjectsGps::OnGps),
      Command<DlgObjectsGps>(kUnbound, &DlgObjectsGps::OnUnbound),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
