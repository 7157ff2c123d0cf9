// The GPS dialogs run through the modal hook: what they show, what they take
// back on OK, and the record names and position texts they refuse.
#include "gps/dialogs/gps_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/linefile.h"
#include "core/modal_guard.h"
#include "core/service_slot.h"
#include "dialogkit/common_dialogs.h"
#include "mapdata/map_engine.h"
#include "platform/display/driver.h"
#include "platform/fw/dialog.h"
#include "platform/os/message_box.h"
#include "platform/text/utf.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/input_panel.h"
#include "res/app_resources.h"
#include "res/strings_gps.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"

namespace {

// Holds the scripted user of the running dialog. Run puts a lambda here, DoModal reaches it
// through AnswerHook, and its result ends the dialog. It comes back by reference, so the same call
// both reads and replaces the script.
std::function<int(CDialog*)>& Answer() {
  static std::function<int(CDialog*)> answer;
  return answer;
}
// With no script set the dialog is cancelled, so a dialog a test did not expect ends at once
// instead of waiting for input.
int AnswerHook(CDialog* dialog, UINT) { return Answer() ? Answer()(dialog) : IDCANCEL; }

// Message boxes: their texts, answered with the set button.
struct Boxes {
  // The list lives in a static and so outlasts a test: the fixture's constructor clears it, and
  // loops that count boxes clear it again for each case.
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static int& Reply() {
    static int reply = IDOK;
    return reply;
  }
  // MB_TYPEMASK strips the icon and default-button flags, so MB_YESNO with a warning icon is still
  // written as "text [yes/no caption]". A box of another type is written as "text [ok caption]".
  static int Hook(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    Texts().push_back(Utf16ToUtf8(text) + ((type & MB_TYPEMASK) == MB_YESNO ? " [yes/no " : " [ok ") +
                      Utf16ToUtf8(caption) + "]");
    return Reply();
  }
};

// Reads at most 1099 characters and the terminator; a longer window text comes back cut.
std::string Text(CWnd* w) {
  WCHAR text[1100] = {};
  w->GetWindowText(text, 1100);
  return Utf16ToUtf8(text);
}
std::string Item(const CComboBox& list, int i) {
  CString text;
  list.GetLBText(i, text);
  return Utf16ToUtf8(text.GetString());
}
// A list without a selection reports a negative index, which must not reach Item; it is given as
// an empty string.
std::string Selected(const CComboBox& list) { return list.GetCurSel() < 0 ? "" : Item(list, list.GetCurSel()); }
// Sets the state of this one button. BM_SETCHECK neither runs the dialog's click handler nor
// clears the other buttons of a radio group, so tests do both themselves where it matters.
void Check(CDialog* d, int id, bool on) { d->GetDlgItem(id)->SendMessage(BM_SETCHECK, on ? BST_CHECKED : 0, 0); }
// The 8-bit form by the language set.
std::string Bytes(const std::string& utf8) {
  // The result takes one byte for each UTF-16 unit, which holds for the one-byte alphabets used
  // here. SetLangSet must have run before, since FromWide converts by the current set.
  const std::u16string wide = Utf8ToUtf16(utf8);
  std::vector<char> out(wide.size() + 1);
  FromWide(wide.c_str(), static_cast<int>(wide.size()), out.data(), static_cast<int>(out.size()));
  return std::string(out.data(), wide.size());
}
bool Checked(CDialog* d, int id) { return d->GetDlgItem(id)->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Fixture that routes modal dialogs and message boxes to the scripts above and puts the earlier
// hooks back afterwards. A test changes settings, marks or the log folder first, then runs a
// dialog built from them.
class GpsDialogs : public ::testing::Test {
 protected:
  GpsDialogs() {
    RegisterAppResources();
    previousHook_ = SetModalDialogHook(&AnswerHook);
    previousBox_ = SetMessageBoxHook(&Boxes::Hook);
    Boxes::Texts().clear();
    Boxes::Reply() = IDOK;
    // The defaults come first because they would overwrite the values below. Port 2, 9600 baud and
    // replay speed 4 are what the listing test expects to find selected.
    settings.SetDefaults();
    settings.Port.portNumber = 2;
    settings.Port.baudRate = 9600;
    settings.ReplaySpeed = 4;
  }
  ~GpsDialogs() override {
    SetModalDialogHook(previousHook_);
    SetMessageBoxHook(previousBox_);
    // The script holds references to locals of the finished test body, so it must not stay behind
    // for a later dialog.
    Answer() = nullptr;
    // The input panel is shared by the whole process; hiding it keeps one test's panel out of the
    // next.
    wm::ShowInputPanel(false);
    // A count other than 0 means a modal dialog or box took a guard and did not give it back.
    EXPECT_EQ(ModalGuard::Count(), 0);
  }

  // The script may capture the caller's locals by reference, because DoModal returns before they
  // go out of scope.
  INT_PTR Run(CDialog& dialog, std::function<int(CDialog*)> answer) {
    Answer() = std::move(answer);
    return dialog.DoModal();
  }
  // Runs the settings dialog over the folder and marks with the answer.
  INT_PTR RunSetup(std::unique_ptr<DlgGpsSetup>* out, std::function<int(DlgGpsSetup*)> answer) {
    *out = std::make_unique<DlgGpsSetup>(settings, marks, logs.Folder().c_str());
    // The dialog already sits in *out while it runs and stays there afterwards, so the caller can
    // read Settings after the return. A dialog left from an earlier call is destroyed when the new
    // one is stored.
    return Run(**out, [&](CDialog* d) { return answer(static_cast<DlgGpsSetup*>(d)); });
  }

  // As a member the display exists before the constructor's body starts and is destroyed after the
  // destructor's body, so the hooks change while it is there.
  display::HeadlessDriver driver{240, 320, 96};
  map_fixture::TempFolder logs;
  GpsPortSettings settings{};
  std::uint8_t marks[10] = {};

 private:
  ModalDialogHook previousHook_ = nullptr;
  MessageBoxHook previousBox_ = nullptr;
};

TEST_F(GpsDialogs, SetupListsPortsRatesLogsAndReplaySpeeds) {
  // One mark for each port, with the index as the port number. Mark 1 shows as "выбр. УПИ", 2 as
  // "занят УПИ" and 9 as plain "занят"; ports with mark 0 show the bare name.
  marks[1] = 1;
  marks[3] = 2;
  marks[5] = 9;
  map_fixture::WriteText(logs.Native("b.log"), "x");
  map_fixture::WriteText(logs.Native("Playgps.log"), "x");
  map_fixture::WriteText(logs.Native("a.txt"), "x");
  // A folder whose name matches the log ending: it has to stay out of the list, just as a.txt does
  // for its ending.
  std::filesystem::create_directory(logs.Native("dir.log"));
  std::u16string record = u"writegps.log";  // not in the folder
  // One unit more than the name's length, so that the terminating zero is copied too.
  std::memcpy(settings.RecordFile, record.c_str(), (record.size() + 1) * sizeof(WCHAR));
  std::unique_ptr<DlgGpsSetup> d;
  std::vector<std::string> ports, files;
  std::string port, rate, replay, recordText, speed;
  int rates = 0;
  RunSetup(&d, [&](DlgGpsSetup* s) {
    for (int i = 0; i < s->PortList.GetCount(); ++i) ports.push_back(Item(s->PortList, i));
    for (int i = 0; i < s->ReplayList.GetCount(); ++i) files.push_back(Item(s->ReplayList, i));
    port = Selected(s->PortList);
    rate = Selected(s->SpeedList);
    rates = s->SpeedList.GetCount();
    replay = Selected(s->ReplayList);
    recordText = Text(&s->RecordCombo);
    speed = Selected(s->ReplaySpeedList);
    return IDCANCEL;
  });
  EXPECT_EQ(ports, (std::vector<std::string>{"COM0:", "COM1:выбр. УПИ", "COM2:", "COM3:занят УПИ",
                                             "COM4:", "COM5:занят", "COM6:", "COM7:", "COM8:", "COM9:"}));
  EXPECT_EQ(port, "COM2:");
  EXPECT_EQ(rates, 15);
  EXPECT_EQ(rate, "9600");
  // The order ignores case: by character codes 'P' (0x50) would put Playgps.log before b.log.
  EXPECT_EQ(files, (std::vector<std::string>{"b.log", "Playgps.log"})) << "files only, sorted by name";
  EXPECT_EQ(replay, "Playgps.log") << "the stored replay name, any case";
  EXPECT_EQ(recordText, "writegps.log") << "a record name not listed is kept, not replaced by a listed log";
  EXPECT_EQ(speed, "x 4");
}

TEST_F(GpsDialogs, SetupWithoutLogsStartsWithBothFileFieldsEmpty) {
  std::unique_ptr<DlgGpsSetup> d;
  // The question marks make sure the script ran: had it not, the fields would still hold "?" and
  // the comparison with "" would fail.
  std::string replay = "?", record = "?";
  RunSetup(&d, [&](DlgGpsSetup* s) {
    replay = Selected(s->ReplayList);
    record = Text(&s->RecordCombo);
    return IDCANCEL;
  });
  EXPECT_EQ(replay, "");
  EXPECT_EQ(record, "");
}

TEST_F(GpsDialogs, SetupOkTakesTheFieldsBack) {
  map_fixture::WriteText(logs.Native("drive.log"), "x");
  std::unique_ptr<DlgGpsSetup> d;
  EXPECT_EQ(RunSetup(&d,
                     [&](DlgGpsSetup* s) {
                       // The list starts at COM0, so row 7 is port 7. Row 12 of the rates is
                       // 115200 and row 2 of the replay speeds is 8, as checked below.
                       s->PortList.SetCurSel(7);
                       s->SpeedList.SetCurSel(12);
                       s->ReplaySpeedList.SetCurSel(2);
                       Check(s, DlgGpsSetup::kOnOff, true);
                       Check(s, DlgGpsSetup::kReplayOn, true);
                       Check(s, DlgGpsSetup::kReplayLoop, true);
                       s->RecordCombo.SetWindowText(u"trip");
                       Check(s, DlgGpsSetup::kRecordOn, true);
                       return IDOK;
                     }),
            IDOK);
  const GpsPortSettings& s = d->Settings;
  EXPECT_EQ(s.Port.portNumber, 7);
  EXPECT_EQ(s.Port.baudRate, 115200);
  EXPECT_EQ(s.ReplaySpeed, 8);
  EXPECT_EQ(s.Port.switchedOn, 1);
  EXPECT_EQ(s.ReplayOn, 1);
  EXPECT_EQ(s.ReplayLoop, 1);
  EXPECT_EQ(s.RecordOn, 1);
  // The script did not choose a replay file: drive.log is the one log in the folder, and the
  // dialog takes it.
  EXPECT_EQ(Utf16ToUtf8(s.ReplayFile), "drive.log");
  EXPECT_EQ(Utf16ToUtf8(s.RecordFile), "trip.log") << "a name without a dot takes .log";
  // No question is asked, since trip.log does not exist yet and differs from the replay's
  // drive.log.
  EXPECT_TRUE(Boxes::Texts().empty());
}

TEST_F(GpsDialogs, SetupRefusesBadRecordNamesAndStaysOpen) {
  map_fixture::WriteText(logs.Native("Trip.log"), "x");
  // Each case fails one rule: another ending, an ending with no name before it, the replay's own
  // file in other case, and one letter more than the limit.
  struct Case {
    std::string record;
    const TextEntry* message;
  } cases[] = {
      {"track.txt", &txt::kRecordNeedsLog},
      {".log", &txt::kRecordNeedsLog},
      {"trip.LOG", &txt::kSameLogNames},  // the replay is Trip.log
      {std::string(DlgGpsSetup::kMaxRecordName + 1, 'a'), &txt::kRecordNameTooLong},
  };
  // Replay is on and reads Trip.log, so recording to trip.LOG would write to the file being
  // replayed.
  settings.ReplayOn = 1;
  // Eight characters and the terminating zero make 9 units.
  std::memcpy(settings.ReplayFile, u"Trip.log", 9 * sizeof(WCHAR));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.substr(0, 20));
    Boxes::Texts().clear();
    std::unique_ptr<DlgGpsSetup> d;
    // Starts as true, so the check below passes only if the script really saw the dialog still
    // open.
    bool ended = true;
    RunSetup(&d, [&](DlgGpsSetup* s) {
      s->RecordCombo.SetWindowText(Utf8ToUtf16(c.record).c_str());
      Check(s, DlgGpsSetup::kRecordOn, true);
      // Pressing the button, rather than returning IDOK, lets the script look at the dialog after
      // the refusal; the IDCANCEL below then closes it.
      s->PressButton(IDOK);
      ended = s->IsEnded();
      return IDCANCEL;
    });
    EXPECT_FALSE(ended);
    ASSERT_EQ(Boxes::Texts().size(), 1u);
    // rfind from position 0 asks whether the text begins with the message; the recorded text goes
    // on with " [ok" and the caption.
    EXPECT_EQ(Boxes::Texts()[0].rfind(Utf16ToUtf8(c.message->fallback), 0), 0u) << Boxes::Texts()[0];
    // The fixture sets no record name of its own, so this is the one SetDefaults gave.
    EXPECT_EQ(Utf16ToUtf8(d->Settings.RecordFile), "writegps.log") << "a refused OK changes nothing";
  }
  // The longest name that still takes ".log" is taken.
  std::unique_ptr<DlgGpsSetup> d;
  RunSetup(&d, [&](DlgGpsSetup* s) {
    s->RecordCombo.SetWindowText(Utf8ToUtf16(std::string(DlgGpsSetup::kMaxRecordName, 'a')).c_str());
    Check(s, DlgGpsSetup::kRecordOn, true);
    return IDOK;
  });
  // The limit counts the letters without the ending: kMaxRecordName of them pass and get ".log"
  // added, while one more was refused above.
  EXPECT_EQ(Utf16ToUtf8(d->Settings.RecordFile), std::string(DlgGpsSetup::kMaxRecordName, 'a') + ".log");
}

TEST_F(GpsDialogs, SetupAsksBeforeReplacingAnExistingRecordFile) {
  map_fixture::WriteText(logs.Native("old.log"), "x");
  // Both passes use the same old.log. The second expects the question again, so an accepted OK
  // must leave the file in place.
  for (int reply : {IDYES, IDNO}) {
    Boxes::Texts().clear();
    Boxes::Reply() = reply;
    std::unique_ptr<DlgGpsSetup> d;
    EXPECT_EQ(RunSetup(&d,
                       [&](DlgGpsSetup* s) {
                         s->RecordCombo.SetWindowText(u"old.log");
                         Check(s, DlgGpsSetup::kRecordOn, true);
                         return IDOK;
                       }),
              IDOK);
    ASSERT_EQ(Boxes::Texts().size(), 1u);
    EXPECT_EQ(Boxes::Texts()[0], Utf16ToUtf8(txt::kReplaceRecordFile.fallback) + " [yes/no Внимание]");
    // Yes replaces the file (append 0) and No adds to it (append 1). Neither is a refusal: the
    // dialog ends with IDOK both times.
    EXPECT_EQ(d->Settings.RecordAppend, reply == IDYES ? 0 : 1);
  }
}

TEST_F(GpsDialogs, InfoShowsAndReturnsTheStatusLineMode) {
  for (int mode = 0; mode < 3; ++mode) {
    for (int pick = 0; pick < 3; ++pick) {
      // Runs all nine pairs of starting and chosen mode. The three buttons have consecutive ids,
      // so mode 2 is kNone + 2.
      DlgGpsInfo dialog(mode);
      bool shown = false;
      EXPECT_EQ(Run(dialog,
                    [&](CDialog* d) {
                      shown = Checked(d, DlgGpsInfo::kNone + mode);
                      // Sets the picked button and clears the other two by hand, because setting
                      // one by message leaves its neighbours as they were.
                      for (int i = 0; i < 3; ++i) Check(d, DlgGpsInfo::kNone + i, i == pick);
                      return IDOK;
                    }),
                IDOK);
      EXPECT_TRUE(shown);
      EXPECT_EQ(dialog.Mode, pick);
    }
  }
  DlgGpsInfo none(2);
  Run(none, [&](CDialog* d) {
    for (int i = 0; i < 3; ++i) Check(d, DlgGpsInfo::kNone + i, false);
    return IDOK;
  });
  EXPECT_EQ(none.Mode, 2) << "no button set keeps the mode";
}

// Stands in for a colour dialog closed with OK: 0 means the colour was taken. A COLORREF keeps
// blue in its high byte, so 0xFF0000 is blue.
int PickBlue(COLORREF* colour, CWnd*) {
  *colour = 0xFF0000;
  return 0;
}
// Stands in for a cancelled colour dialog: it leaves the colour alone and returns a nonzero
// result.
int Refuse(COLORREF*, CWnd*) { return -1; }

TEST_F(GpsDialogs, MarkerSwitchesKindsAndTheirColours) {
  GpsMarkStyle style;
  style.SetDefaults();
  // Kind 2 is the arrow, shown first in the list, and row 1 is the car, kind 0. Row numbers and
  // kinds therefore differ and must not be mixed up.
  style.Kind = 2;
  style.Arrow = {0x111111, 0x222222};
  style.Car = {0x333333, 0x444444};
  CommonDialogs dialogs;
  dialogs.chooseColour = &PickBlue;
  // The service points at dialogs, so it is declared after it and is gone before it is destroyed.
  ScopedService<CommonDialogs> installed(&dialogs);
  DlgGpsMarker dialog(style);
  std::string first;
  COLORREF arrowFill = 0, carFill = 0;
  EXPECT_EQ(Run(dialog,
                [&](CDialog* raw) {
                  auto* d = static_cast<DlgGpsMarker*>(raw);
                  first = Selected(d->KindList);
                  arrowFill = d->FillButton.GetColour();
                  d->KindList.SetCurSel(1);
                  // SetCurSel does not notify the parent, so the test sends the change itself.
                  // Without it the buttons would still show and edit the arrow's colours.
                  d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgGpsMarker::kKind, CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(d->KindList.GetSafeHwnd()));
                  carFill = d->FillButton.GetColour();
                  // Pressed after the switch to the car, so blue has to land in Car.Outline while
                  // Arrow.Outline keeps 0x222222.
                  d->PressButton(DlgGpsMarker::kOutline);
                  return IDOK;
                }),
            IDOK);
  EXPECT_EQ(first, Utf16ToUtf8(txt::kMarkArrow.fallback));
  EXPECT_EQ(arrowFill, 0x111111u);
  EXPECT_EQ(carFill, 0x333333u);
  EXPECT_EQ(dialog.Style.Kind, 0) << "Машинка is kind 0";
  EXPECT_EQ(dialog.Style.Car.Outline, 0xFF0000u);
  EXPECT_EQ(dialog.Style.Car.Fill, 0x333333u);
  EXPECT_EQ(dialog.Style.Arrow.Outline, 0x222222u);
}

TEST_F(GpsDialogs, MarkerKeepsTheColourWhenTheColourDialogIsCancelled) {
  GpsMarkStyle style;
  style.SetDefaults();
  CommonDialogs dialogs;
  dialogs.chooseColour = &Refuse;
  ScopedService<CommonDialogs> installed(&dialogs);
  DlgGpsMarker refused(style);
  Run(refused, [&](CDialog* d) {
    d->PressButton(DlgGpsMarker::kFill);
    return IDOK;
  });
  // 0x0000FF is red in a COLORREF, the default fill of the car. Both the style and the button must
  // still hold it.
  EXPECT_EQ(refused.Style.Car.Fill, 0x0000FFu);
  EXPECT_EQ(refused.FillButton.GetColour(), 0x0000FFu);
}

// A receiver at 55° 45' 30.25" N, 37° 37' 5.5" E.
class StatusGps : public GpsReceiverBase {
 public:
  StatusGps() {
    status.LatDeg = 55;
    status.LatMin = 45;
    status.LatSec = 30.25;
    status.LonDeg = 37;
    status.LonMin = 37;
    status.LonSec = 5.5;
  }
  int HasFix() override { return 1; }
  // Points into this object, so it is valid as long as the receiver lives, and a later change of
  // status shows through it.
  const GpsStatus* GetStatus() override { return &status; }
  GpsStatus status{};
};

TEST(PositionText, IsFoundReplacedAndRefusedWhenTheLineIsFull) {
  // The position text is made of 8-bit letters, so the language set has to be chosen before any
  // text is built or converted.
  SetLangSet(1);
  StatusGps gps;
  const std::string text = GpsPositionText(gps.status);
  WCHAR wide[200];
  ToWide(text.c_str(), static_cast<int>(text.size()), wide, 200);
  EXPECT_EQ(Utf16ToUtf8(wide), "; широта:55°45'30.25\"  долгота:37°37'5.50\"");
  EXPECT_EQ(text.size(), 42u) << "one byte a letter and for the degree sign";

  char line[kLineFileLineSize] = {};
  std::strcpy(line, Bytes("Дом; у реки").c_str());
  std::string bytes(line);
  EXPECT_EQ(FindPositionText(line), -1) << "a plain ';' is no position text";
  ASSERT_EQ(SetPositionText(line, gps.status), 0);
  // "Дом; у реки" is 11 bytes, so the position text starts at index 11, at its own "; " and not at
  // the earlier one.
  EXPECT_EQ(FindPositionText(line), static_cast<int>(bytes.size()));
  // "1.00" is one byte shorter than "30.25", so the replacement also has to drop the tail of the
  // old text.
  gps.status.LatSec = 1.0;
  ASSERT_EQ(SetPositionText(line, gps.status), 0);
  EXPECT_EQ(std::string(line), bytes + GpsPositionText(gps.status)) << "the second replaces the first";

  char full[kLineFileLineSize];
  std::memset(full, 'a', sizeof full);
  // 1000 letters and the 41 bytes of the position, its seconds now being 1.00, do not fit in one
  // line.
  full[1000] = 0;
  EXPECT_EQ(SetPositionText(full, gps.status), -1);
  EXPECT_EQ(std::strlen(full), 1000u) << "the line is left unchanged";
}

TEST_F(GpsDialogs, ObjectsTakeTheGpsPositionAndHideBoundLines) {
  SetLangSet(1);
  EngineFactories factories = engine_fakes::FakeFactories();
  MapEngine engine(factories);
  auto gps = std::make_unique<StatusGps>();
  // Copied before the move below, which leaves gps empty; the expected text is built from it at
  // the end.
  const GpsStatus status = gps->status;
  engine.Gps = std::move(gps);
  for (const char* text : {"Школа", "Аптека", "Почта"}) std::strcpy(engine.BaseObjects.NewLine(), Bytes(text).c_str());
  // The switch is static and shared by all openings of the dialog, so it is set before the dialog
  // is built.
  DlgObjectsGps::UnboundOnly() = 1;
  DlgObjectsGps dialog(&engine);
  std::vector<int> before, after;
  bool gpsEnabled = false;
  EXPECT_EQ(Run(dialog,
                [&](CDialog* raw) {
                  auto* d = static_cast<DlgObjectsGps*>(raw);
                  gpsEnabled = d->GetDlgItem(DlgObjectsGps::kGps)->IsWindowEnabled() != FALSE;
                  d->List.SetCurSel(1);
                  d->PressButton(DlgObjectsGps::kGps);
                  for (int i = 0; i < d->List.GetCount(); ++i)
                    after.push_back(static_cast<int>(d->List.GetItemData(i)));
                  Check(d, DlgObjectsGps::kUnbound, false);
                  // Check changed just the box's state; the press runs the handler that refills
                  // the list. The count taken next is that of the full list, 3, despite the name
                  // of the vector.
                  d->PressButton(DlgObjectsGps::kUnbound);
                  before.push_back(d->List.GetCount());
                  return IDOK;
                }),
            IDOK);
  EXPECT_TRUE(gpsEnabled);
  EXPECT_EQ(after, (std::vector<int>{0, 2})) << "the bound line leaves the unbound-only list";
  EXPECT_EQ(before, (std::vector<int>{3}));
  EXPECT_EQ(DlgObjectsGps::UnboundOnly(), 0) << "kept for the next opening";
  EXPECT_EQ(std::string(engine.BaseObjects.At(1)), Bytes("Аптека") + GpsPositionText(status));
  EXPECT_EQ(std::string(engine.BaseObjects.At(0)), Bytes("Школа"));
}

}  // namespace
