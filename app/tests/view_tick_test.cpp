// The view's periodic tick on the virtual clock: its timer and re-entry
// guard, the held button's hint, tap and hold, the modal guard, the GPS
// status line, the watchdog and framing scan, the end of a replay and
// keeping the device awake.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "core/modal_guard.h"
#include "core/resstring.h"
#include "mapdata/map_engine.h"
#include "platform/wm/wm_platform.h"
#include "res/strings_app.h"
#include "search/bookmark_store_base.h"
#include "ui/screen_panel_base.h"

using namespace viewtest;

namespace {

// The receiver's tick side, steered by the tests.
class FakeTickAccess : public GpsTickAccess {
 public:
  // The port starts switched on because the status line and the return from a replay both stay
  // silent while it is off. The tests that want that silence clear the switch themselves.
  FakeTickAccess() {
    port.SetDefaults();
    port.switchedOn = 1;
  }
  int IsOpen() override { return open; }
  DWORD GetBytesReceived() override { return bytes; }
  DWORD GetFixCount() override { return fixes; }
  DWORD GetCheckedLines() override { return checked; }
  // Null stands for a receiver without a status yet; the tick must then show no line, even in mode
  // 2 with bytes arriving.
  const GpsTickStatus* GetStatus() override { return hasStatus ? &status : nullptr; }
  // Hands out the fake's own settings, not a copy, so a framing step made by the tick can be read
  // back from port.
  ComPortSettings* GetPortSettings() override { return &port; }
  // The calls that act on the port log themselves in events, so that a test can check their order
  // as well as their number.
  void StopReplayAndRecord() override { events.push_back("stop replay"); }
  int Reconnect() override {
    events.push_back("reconnect");
    ++reconnects;
    return 1;
  }
  int SaveSettings() override {
    events.push_back("save");
    ++saves;
    return 0;
  }
  int Open() override {
    events.push_back("open");
    // Only a result of 0 counts as opened. A failing result such as -1 leaves open as it was.
    if (openResult == 0) open = 1;
    return openResult;
  }

  int open = 1;
  DWORD bytes = 0;
  DWORD fixes = 0;
  DWORD checked = 0;
  bool hasStatus = true;
  GpsTickStatus status;
  ComPortSettings port{};
  int reconnects = 0;
  int saves = 0;
  int openResult = 0;
  std::vector<std::string> events;
};

// Points at the running test's access member. SetUp fills it before the view exists, and TearDown
// clears it after the view is closed, so the tick never reaches a fake that is gone.
FakeTickAccess* g_access = nullptr;
// Looks the pointer up at each call, so one static provider serves all tests although each has its
// own fake.
GpsTickAccess* ProvideAccess(MapEngine* /*engine*/) { return g_access; }
GpsTickAccessProvider g_provider{&ProvideAccess};

// A panel held under the stylus.
class HeldPanel : public ScreenPanelBase {
 public:
  // A button being dragged must not show its hint; the tests set the answer through the field
  // below.
  int IsDragging() override { return dragging; }
  int dragging = 0;
};

class ViewTick : public ViewTestBase<PlainFrame> {
 protected:
  // The factory and the provider must be in place before Start, since the engine makes its
  // receiver while the map opens. AlignToTick may itself run a tick, so the poll count and the
  // recorded texts are cleared after it. Each test thus begins right on a tick with zero polls,
  // and Ticks(n) gives n polls.
  void SetUp() override {
    GetService<EngineFactories>().gpsReceiver = &MakeFakeGps;
    g_access = &access;
    InstallService<GpsTickAccessProvider>(&g_provider);
    Start();
    AlignToTick();
    Gps().polls = 0;
    view->statuses.clear();
    view->hints.clear();
  }
  // The view closes first, while the fake it may still call is alive. The modal guard's state is
  // not part of the fixture and is reset so that the next test does not inherit it.
  void TearDown() override {
    Close();
    g_access = nullptr;
    ModalGuard::Reset();
  }
  // The texts alone, in the order shown, for tests that check the step and interval separately.
  std::vector<std::string> StatusTexts() const {
    std::vector<std::string> out;
    for (const RecordingView::Text& t : view->statuses) out.push_back(t.text);
    return out;
  }

  FakeTickAccess access;
};

// ---------------------------------------------------------------------------
// Timer and guard

TEST_F(ViewTick, AThreadTimerRunsTheTickEvery1100Ms) {
  EXPECT_EQ(CQuorView::GetTickView(), view);
  EXPECT_NE(view->TickTimerId, 0u);
  Ticks(1);
  EXPECT_EQ(Gps().polls, 1);
  EXPECT_NE(view->StatusBuffer, nullptr);
  // One millisecond short of the period must not poll; the single one after it completes the 1100
  // and does.
  driver.AdvanceTime(1099);
  EXPECT_EQ(Gps().polls, 1);
  driver.AdvanceTime(1);
  EXPECT_EQ(Gps().polls, 2);
  // A WM_TIMER sent to the view runs it too.
  view->SendMessage(WM_TIMER, 7, 0);
  // The message is sent, not posted, so the tick runs at once without the clock moving: the count
  // goes from 2 to 3.
  EXPECT_EQ(Gps().polls, 3);
}

TEST_F(ViewTick, ClosingTheViewEndsTheTick) {
  // Kept before closing, because Close sets view to null.
  const UINT_PTR id = view->TickTimerId;
  Close();
  EXPECT_EQ(CQuorView::GetTickView(), nullptr);
  for (const wm::TimerInfo& t : wm::GetTimers()) EXPECT_FALSE(t.hwnd == nullptr && t.id == id);
  // Three periods with no view: a timer left behind would poll or touch the destroyed view. The
  // count stays at the 0 that SetUp left.
  Ticks(3);
  EXPECT_EQ(Gps().polls, 0);
}

TEST_F(ViewTick, ATickArrivingWhileOneRunsDoesNothing) {
  // Setting the flag by hand imitates a tick still in progress. The two ticks lost meanwhile are
  // not made up: after the flag is cleared, one more tick gives a count of 1, not 3.
  view->TickBusy = 1;
  Ticks(2);
  EXPECT_EQ(Gps().polls, 0);
  view->TickBusy = 0;
  Ticks(1);
  EXPECT_EQ(Gps().polls, 1);
}

// ---------------------------------------------------------------------------
// Held button hint

struct HintCase {
  const char* name;
  int type;
  int dragging;
  int pressed;
  DWORD pressBeforeTick;  // ms before the first tick
  // Expected totals, not increments: the second number includes a hint already shown at the first
  // tick.
  int hintsAfterOne, hintsAfterThree;
};

// Reuses the whole ViewTick set-up, so each case starts with a fresh view aligned to its tick.
class ViewTickHint : public ViewTick, public ::testing::WithParamInterface<HintCase> {};

TEST_P(ViewTickHint, ShowsTheActionNameOnce) {
  const HintCase& c = GetParam();
  HeldPanel panel;
  panel.Type = c.type;
  panel.Val = 1;  // zoom in
  panel.dragging = c.dragging;
  view->Tracker.PressedPanel = &panel;
  view->Tracker.Pressed = c.pressed;
  // Dates the press back from the coming tick, so that the tick finds it exactly pressBeforeTick
  // old. With 500 the hint shows at once; with 499 it waits for the second tick, when the press is
  // 1599 ms old.
  view->Tracker.PressTick = driver.Now() + CQuorView::kTickMs - c.pressBeforeTick;
  view->Tracker.CurX = 20;
  view->Tracker.CurY = 30;
  Ticks(1);
  EXPECT_EQ(static_cast<int>(view->hints.size()), c.hintsAfterOne);
  // Two further ticks show that the hint is not repeated while the button stays held.
  Ticks(2);
  ASSERT_EQ(static_cast<int>(view->hints.size()), c.hintsAfterThree);
  if (c.hintsAfterThree > 0) {
    EXPECT_EQ(view->hints[0], "Увеличить масштаб");
    EXPECT_EQ(panel.HintShown, 1);
    POINT p{20, 30};
    // The tracker holds client coordinates but the hint is placed in screen coordinates, so the
    // expected point is converted first.
    view->ClientToScreen(&p);
    EXPECT_EQ(view->hintPoints[0].x, p.x);
    EXPECT_EQ(view->hintPoints[0].y, p.y);
  }
  // The panel is a local and ends before TearDown closes the view, so the tracker must let go of
  // it here.
  view->Tracker.PressedPanel = nullptr;
  view->Tracker.Pressed = 0;
}

// The first two cases stand on either side of the 500 ms limit. Each of the others is held 1000
// ms, long enough for a hint, and has one condition that forbids it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewTickHint,
    ::testing::Values(HintCase{"heldLongEnough", kPanelButton, 0, 1, 500, 1, 1},
                      HintCase{"heldTooShortAtFirst", kPanelButton, 0, 1, 499, 0, 1},
                      HintCase{"notAButton", kPanelZoomSlider, 0, 1, 1000, 0, 0},
                      HintCase{"beingDragged", kPanelButton, 1, 1, 1000, 0, 0},
                      HintCase{"penUp", kPanelButton, 0, 0, 1000, 0, 0}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Tap and hold

TEST_F(ViewTick, AStillPressOnTheMapOpensThePopupAtTheNextTick) {
  // The press is 800 ms old at the first tick, which is too short, and 1900 ms old at the second,
  // which opens the popup. The menu can therefore appear only on a tick, later than the moment the
  // hold became long enough.
  view->Tracker.Press(50, 60, driver.Now() + CQuorView::kTickMs - 800);
  EXPECT_EQ(::GetCapture(), view->GetSafeHwnd());
  Ticks(1);
  EXPECT_TRUE(driver.Popups().empty()) << "held 800 ms only";
  EXPECT_EQ(view->Tracker.Pressed, 1);
  Ticks(1);
  ASSERT_EQ(driver.Popups().size(), 1u);
  EXPECT_EQ(view->Tracker.Pressed, 0) << "the press ended at the tick";
  EXPECT_EQ(::GetCapture(), nullptr);
  POINT p{50, 60};
  view->ClientToScreen(&p);
  EXPECT_EQ(driver.Popups()[0].x, p.x);
  EXPECT_EQ(driver.Popups()[0].y, p.y);
  // Cancelled: the next pen up is to be ignored.
  EXPECT_EQ(view->HoldSuppression, 1);
  EXPECT_EQ(view->MenuBusy, 0);
}

TEST_F(ViewTick, PopupItemsTakeTheStateOfTheirCommands) {
  // Pressed right on a tick, so the next one finds it held for the full 1100 ms, which is enough
  // for the popup.
  view->Tracker.Press(50, 60, driver.Now());
  Ticks(1);
  ASSERT_EQ(driver.Popups().size(), 1u);
  struct Seen {
    UINT id;
    std::string text;
    bool grayed;
  };
  std::vector<Seen> items;
  int separators = 0;
  for (const wm::MenuItemInfo& item : driver.Popups()[0].items) {
    if (item.separator) {
      ++separators;
      continue;
    }
    items.push_back({item.id, Utf16ToUtf8(item.text), item.grayed});
    EXPECT_FALSE(item.checked) << item.id;
  }
  EXPECT_EQ(separators, 6);
  // Commands without a handler yet show grayed (the tap modes of the
  // fragment and the bookmark have theirs); the general search is there
  // while it is enabled (the map has its tables and bookmarks); the dialogs
  // and the window commands are always offered.
  auto said = [](const TextEntry& text) { return Utf16ToUtf8(text.fallback); };
  // Compared by position, so the order of the menu counts too. The separators were taken out
  // above.
  const std::vector<Seen> expected = {
      {116, said(txt::kTapObjectInfo), false},  {32797, said(txt::kTipCutFragment), false},
      {32848, said(txt::kTapGeneralSearch), false},
      {32814, said(txt::kTapSetBookmark), false}, {32825, said(txt::kTapStart), true},
      {32826, said(txt::kTapFinish), true},      {32809, said(txt::kTapEditEdge), true},
      {32860, said(txt::kTapGpsSetup), false},   {32853, said(txt::kTapGuidance), false},
      {32886, said(txt::kTapView), false},       {32879, said(txt::kTapHardKeys), false},
      {32887, said(txt::kTapMinimise), false},   {57665, said(txt::kTapExit), false},
  };
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].id, expected[i].id) << i;
    EXPECT_EQ(items[i].text, expected[i].text) << i;
    EXPECT_EQ(items[i].grayed, expected[i].grayed) << expected[i].text;
  }
  // Without bookmarks the general search is not enabled, and left out.
  MapEngine* engine = view->GetEngine();
  ASSERT_NE(engine, nullptr);
  // The store is moved out rather than destroyed, so the same one can be given back to the engine
  // at the end of the test.
  std::unique_ptr<BookmarkStoreBase> bookmarks = std::move(engine->Bookmarks);
  // The first popup was cancelled and left the suppression at 1, which would keep the second from
  // opening.
  view->HoldSuppression = 0;
  view->Tracker.Press(50, 60, driver.Now());
  Ticks(1);
  // The driver keeps the earlier popup in its list, so the new one is at index 1.
  ASSERT_EQ(driver.Popups().size(), 2u);
  int offered = 0;
  for (const wm::MenuItemInfo& item : driver.Popups()[1].items) {
    if (!item.separator && item.id == 32848) ++offered;
  }
  EXPECT_EQ(offered, 0);
  // Returned before TearDown, so that the map set closes with its bookmarks in place.
  engine->Bookmarks = std::move(bookmarks);
}

struct HoldCase {
  const char* name;
  int moved;
  int suppression;
  bool onPanel;
};

class ViewTickNoHold : public ViewTick, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ViewTickNoHold, NoPopup) {
  const HoldCase& c = GetParam();
  HeldPanel panel;
  panel.Type = kPanelZoomSlider;
  view->Tracker.Press(50, 60, driver.Now());
  // These fields are set after Press, so that starting the press cannot overwrite the case's
  // values.
  view->Tracker.Moved = c.moved;
  view->HoldSuppression = c.suppression;
  if (c.onPanel) view->Tracker.PressedPanel = &panel;
  // By the second tick the press has lasted 2200 ms, twice what opens the popup elsewhere, so only
  // the case's own condition can be holding it back.
  Ticks(2);
  EXPECT_TRUE(driver.Popups().empty());
  // A refused popup must not end the press: the pen is still down and its release is yet to come.
  EXPECT_EQ(view->Tracker.Pressed, 1);
  // The press is ended and the panel dropped by hand, since the local panel does not outlive this
  // test.
  view->Tracker.EndPress(driver.Now());
  view->Tracker.PressedPanel = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewTickNoHold,
                         ::testing::Values(HoldCase{"moved", 1, 0, false}, HoldCase{"suppressed", 0, 1, false},
                                           HoldCase{"onAPanel", 0, 0, true}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// Drives the tracker directly with made-up times, so no tick runs. The limit applies to each axis
// and is inclusive: (110, 90) is 10 away on both and stays inside, while 111 is 11 away on x and
// counts as movement.
TEST_F(ViewTick, ThresholdOfTheTrackerMovement) {
  PointerTracker& t = view->Tracker;
  t.MaxMouseDelta = 10;
  t.Press(100, 100, 0);
  t.Move(110, 90, 10);
  EXPECT_EQ(t.Moved, 0) << "10 pixels stay inside";
  t.Move(111, 100, 20);
  EXPECT_EQ(t.Moved, 1);
  t.Move(100, 100, 30);
  EXPECT_EQ(t.Moved, 1) << "coming back does not clear it";
  // The position before the latest move: x went from 111 back to 100.
  EXPECT_EQ(t.PrevX, 111);
  t.EndPress(40);
  EXPECT_EQ(t.ReleaseX, 100);
  EXPECT_EQ(t.Pressed, 0);
  EXPECT_EQ(t.Captured, 0);
}

// ---------------------------------------------------------------------------
// Modal guard

TEST_F(ViewTick, WhileADialogIsOpenOnlyThePointerWorkRuns) {
  HeldPanel panel;
  panel.Type = kPanelButton;
  view->Tracker.PressedPanel = &panel;
  view->Tracker.Pressed = 1;
  // The press is 1100 ms old at the first tick, past the hint's limit, so the hint is due while
  // the guard is held.
  view->Tracker.PressTick = driver.Now();
  // With these bytes and mode 2 a status line would appear on any ordinary tick; its absence below
  // is due to the guard.
  access.bytes = 100;
  view->ShowStatusGPS = 2;
  ModalGuard::Enter();
  Ticks(3);
  ModalGuard::Leave();
  EXPECT_EQ(view->hints.size(), 1u) << "the hint still shows";
  EXPECT_EQ(Gps().polls, 0) << "no poll";
  EXPECT_TRUE(view->statuses.empty()) << "no GPS status line";
  // Still 0 although 100 bytes are waiting, so the watchdog did not look at the receiver either.
  EXPECT_EQ(view->LastByteCount, 0u);
  view->Tracker.PressedPanel = nullptr;
  view->Tracker.Pressed = 0;
  // Once the guard is left, the very next tick does the full work again.
  Ticks(1);
  EXPECT_EQ(Gps().polls, 1);
}

// ---------------------------------------------------------------------------
// GPS status line

TEST_F(ViewTick, StatusLineCountsBytesUntilTheFirstFix) {
  // Mode 2 is the one that shows this line; mode 1 shows none, as the "modeOne" case below checks.
  view->ShowStatusGPS = 2;
  view->TickShowStatusGPS = 3000;
  access.bytes = 123;
  Ticks(1);
  ASSERT_EQ(view->statuses.size(), 1u);
  EXPECT_EQ(view->statuses[0].text, "GPS  byte(s):123");
  EXPECT_EQ(view->statuses[0].step, 1);
  // The interval is taken from TickShowStatusGPS.
  EXPECT_EQ(view->statuses[0].interval, 3000u);
}

TEST_F(ViewTick, StatusLineShowsSatellitesSpeedAndPosition) {
  view->ShowStatusGPS = 2;
  access.bytes = 5000;
  // Any fix switches the line from the byte count to the position; the 5000 bytes are then not
  // mentioned.
  access.fixes = 3;
  access.status.SatellitesWithSignal = 7;
  access.status.Speed = 42;
  access.status.LatDeg = 55;
  access.status.LatMin = 45;
  access.status.LatSec = 30.5;
  access.status.LonDeg = 37;
  access.status.LonMin = 7.9;  // minutes are truncated
  access.status.LonSec = 2.256;
  Ticks(1);
  ASSERT_EQ(view->statuses.size(), 1u);
  // The two kinds of rounding differ: 7.9 minutes are cut to 07, while 2.256 seconds are rounded
  // to 2.26. Minutes are padded to two digits and seconds are not.
  EXPECT_EQ(view->statuses[0].text, "s:7 v:42  lt:55°45'30.50\"  ln:37°07'2.26\"");
}

// Each case spoils one of the four conditions for the line and leaves the other three met.
struct StatusCase {
  const char* name;
  int mode;
  int open;
  bool hasStatus;
  int switchedOn;
};

class ViewTickNoStatus : public ViewTick, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ViewTickNoStatus, NoLine) {
  const StatusCase& c = GetParam();
  view->ShowStatusGPS = c.mode;
  access.open = c.open;
  access.hasStatus = c.hasStatus;
  access.port.switchedOn = c.switchedOn;
  access.bytes = 10;
  Ticks(2);
  EXPECT_TRUE(view->statuses.empty());
  EXPECT_EQ(Gps().polls, 2) << "the engine is polled all the same";
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewTickNoStatus,
                         ::testing::Values(StatusCase{"modeOne", 1, 1, true, 1}, StatusCase{"closed", 2, 0, true, 1},
                                           StatusCase{"noStatus", 2, 1, false, 1},
                                           StatusCase{"switchedOff", 2, 1, true, 0}),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(ViewTick, StatusLineRedrawsAViewNotPaintedFor5Seconds) {
  view->ShowStatusGPS = 2;
  access.bytes = 1;
  // The time the coming tick will see, worked out beforehand so that the age of the last paint is
  // exact.
  const DWORD tick = driver.Now() + CQuorView::kTickMs;
  view->LastPaintTime = tick - 5000;
  Ticks(1);
  EXPECT_EQ(view->LastPaintTime, tick - 5000) << "exactly 5000 ms: not yet";
  view->LastPaintTime = driver.Now() + CQuorView::kTickMs - 5001;
  Ticks(1);
  // Painting records the current time, so a changed LastPaintTime proves the redraw. An age of
  // 5001 ms is the first that causes one.
  EXPECT_EQ(view->LastPaintTime, driver.Now());
}

// ---------------------------------------------------------------------------
// Watchdog and framing scan

TEST_F(ViewTick, ASilentReceiverIsReconnectedOnThe29thTick) {
  access.bytes = 100;
  Ticks(1);  // new bytes
  EXPECT_EQ(view->LastByteCount, 100u);
  // The tick that saw new bytes is not counted as silent, so these 28 bring the count to 28, one
  // short of the limit. At 1100 ms each, 29 silent ticks are about 32 seconds. The 100 bytes are
  // too few to start the framing scan, so any reconnect here is the watchdog's.
  Ticks(28);
  EXPECT_EQ(access.reconnects, 0);
  EXPECT_EQ(view->SilentTicks, 28u);
  Ticks(1);
  EXPECT_EQ(access.reconnects, 1);
  EXPECT_EQ(view->SilentTicks, 0u);
  Ticks(29);
  EXPECT_EQ(access.reconnects, 2) << "and every 29 ticks after";
}

// With no byte ever received the silent count does not even start. Sixty ticks would otherwise be
// enough for two reconnects.
TEST_F(ViewTick, AReceiverThatNeverDeliveredIsNotReconnected) {
  access.bytes = 0;
  Ticks(60);
  EXPECT_EQ(access.reconnects, 0);
  EXPECT_EQ(view->SilentTicks, 0u);
}

TEST_F(ViewTick, NewBytesRestartTheSilentCount) {
  access.bytes = 100;
  // One tick with new bytes and 19 silent ones. Were the count not restarted by the 200, the 28
  // ticks below would bring it to 47 and reconnect.
  Ticks(20);
  access.bytes = 200;
  Ticks(1);
  EXPECT_EQ(view->SilentTicks, 0u);
  Ticks(28);
  EXPECT_EQ(access.reconnects, 0);
}

TEST_F(ViewTick, BytesWithoutAFixStepTheFramingEachTick) {
  access.port.autoSetup = 1;
  access.port.parity = 0;
  access.port.stopBits = 0;
  access.port.dataBits = 8;
  // The scan needs more than 800 bytes without a fix; 801 is the first count that qualifies.
  access.bytes = 801;
  Ticks(1);
  EXPECT_EQ(access.port.parity, 1);
  EXPECT_EQ(access.events, (std::vector<std::string>{"save", "reconnect"})) << "saved before the port reopens";
  // The total has grown, so the watchdog has nothing to do and the second reconnect comes from the
  // scan.
  access.bytes = 900;
  Ticks(1);
  EXPECT_EQ(access.port.parity, 2);
  EXPECT_EQ(access.saves, 2);
  EXPECT_EQ(access.reconnects, 2);
}

struct FramingGate {
  const char* name;
  DWORD bytes;
  DWORD fixes;
  int autoSetup;
  DWORD checked = 0;  // lines whose checksum matched
};

// Each case fails one condition of the scan and meets the rest, so one tick is enough to see that
// the port is untouched.
class ViewTickNoFraming : public ViewTick, public ::testing::WithParamInterface<FramingGate> {};

TEST_P(ViewTickNoFraming, LeavesThePortAlone) {
  const FramingGate& c = GetParam();
  access.port.autoSetup = c.autoSetup;
  access.fixes = c.fixes;
  access.bytes = c.bytes;
  access.checked = c.checked;
  Ticks(1);
  EXPECT_EQ(access.port.parity, 0);
  EXPECT_EQ(access.saves, 0);
  EXPECT_EQ(access.reconnects, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewTickNoFraming,
                         ::testing::Values(FramingGate{"only800Bytes", 800, 0, 1}, FramingGate{"aFixCame", 5000, 1, 1},
                                           FramingGate{"noAutomaticSetUp", 5000, 0, 0},
                                           // On the right framing, only without a fix yet.
                                           FramingGate{"sentencesWithoutAFix", 5000, 0, 1, 3}),
                         [](const ::testing::TestParamInfo<FramingGate>& info) { return std::string(info.param.name); });

struct FramingStep {
  int parity, stopBits, dataBits;
  int nextParity, nextStopBits, nextDataBits;
};

// The three settings turn like the wheels of a counter: parity 0 to 4 moves fastest, its wrap
// advances the stop bits 0 to 2, and their wrap switches the data bits between 8 and 7. So 4, 1, 8
// becomes 0, 2, 8, and 4, 2, 8 becomes 0, 0, 7.
TEST(SerialFraming, RunsThroughParityStopBitsAndDataBits) {
  const FramingStep steps[] = {
      {0, 0, 8, 1, 0, 8}, {3, 0, 8, 4, 0, 8}, {4, 0, 8, 0, 1, 8}, {4, 1, 8, 0, 2, 8},
      {4, 2, 8, 0, 0, 7},  // data bits 9 becomes 7
      {4, 2, 7, 0, 0, 8},
  };
  for (const FramingStep& s : steps) {
    ComPortSettings port{};
    port.SetDefaults();
    port.parity = s.parity;
    port.stopBits = s.stopBits;
    port.dataBits = s.dataBits;
    StepSerialFraming(&port);
    EXPECT_EQ(port.parity, s.nextParity) << s.parity << s.stopBits << s.dataBits;
    EXPECT_EQ(port.stopBits, s.nextStopBits) << s.parity << s.stopBits << s.dataBits;
    EXPECT_EQ(port.dataBits, s.nextDataBits) << s.parity << s.stopBits << s.dataBits;
    // The scan leaves the baud rate alone; 4800 is what SetDefaults gave.
    EXPECT_EQ(port.baudRate, 4800);
  }
  // The whole scan: 5 parities x 3 stop-bit values for each of 7 and 8 data
  // bits, then round again.
  ComPortSettings port{};
  port.SetDefaults();
  port.dataBits = 7;
  port.parity = 0;
  port.stopBits = 0;
  // 5 x 3 x 2 makes 30 combinations. The data bits turn to 8 after 15 steps and back to 7 after
  // 30, which is the starting point.
  for (int i = 0; i < 30; ++i) StepSerialFraming(&port);
  EXPECT_EQ(port.parity, 0);
  EXPECT_EQ(port.stopBits, 0);
  EXPECT_EQ(port.dataBits, 7);
  // A null port is accepted; the check is simply that the call returns.
  StepSerialFraming(nullptr);
}

// ---------------------------------------------------------------------------
// End of a replay

struct ReplayCase {
  const char* name;
  int openResult;
  int flagStart;
  // The text expected after the one announcing the end of the replay. It tells whether the port
  // could be opened.
  const TextEntry* second;
  // The GpsReplanArmed expected afterwards: 1 waits for the first fix, -1 does not.
  int armed;
};

class ViewTickReplay : public ViewTick, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ViewTickReplay, SwitchesBackToThePort) {
  const ReplayCase& c = GetParam();
  access.openResult = c.openResult;
  Gps().flagStart = c.flagStart;
  // Re-planning off: only FlagStartGPS binds the start to the GPS.
  MapEngine* engine = view->GetEngine();
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(engine->Guide, nullptr);
  engine->Guide->SetReplanSwitch(0);
  // The receiver begins closed, so that it can become open only through the Open call under test.
  access.open = 0;
  // A poll result of 1 tells the tick that the replay has ended. It stays 1, so the test runs a
  // single tick to see the change once.
  Gps().pollResult = 1;
  Ticks(1);
  EXPECT_EQ(StatusTexts(),
            (std::vector<std::string>{Utf16ToUtf8(txt::kReplayEnded.fallback), Utf16ToUtf8(c.second->fallback)}));
  for (const RecordingView::Text& t : view->statuses) {
    EXPECT_EQ(t.step, 0);
    EXPECT_EQ(t.interval, 0u);
  }
  // The replay must be stopped before the port is opened, and the order in events shows it.
  EXPECT_EQ(access.events, (std::vector<std::string>{"stop replay", "open"}));
  EXPECT_EQ(view->GpsReplanArmed, c.armed);
}

// Arming takes both a successful open and FlagStartGPS: the failed case has the flag set and still
// ends at -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewTickReplay,
    ::testing::Values(ReplayCase{"opened", 0, 0, &txt::kGpsReceiverMode, -1},
                      ReplayCase{"openedStartFollowsGps", 0, 1, &txt::kGpsReceiverMode, 1},
                      ReplayCase{"failed", -1, 1, &txt::kGpsSwitchOnFailed, -1}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

// The replay's end is reported by the poll as before, but with the port switched off the tick
// neither stops the replay nor opens anything.
TEST_F(ViewTick, EndOfReplayWithTheReceiverSwitchedOffSaysNothing) {
  access.port.switchedOn = 0;
  Gps().pollResult = 1;
  Ticks(1);
  EXPECT_TRUE(view->statuses.empty());
  EXPECT_TRUE(access.events.empty());
}

// ---------------------------------------------------------------------------
// Keeping the device awake

TEST_F(ViewTick, AnOpenReceiverKeepsTheDeviceAwake) {
  // Open is what the status line and the watchdog see; the receiver's
  // drawing side may say otherwise.
  struct Case {
    const char* name;
    // False removes the provider, and the tick then falls back on the receiver's IsActive. With a
    // provider, its IsOpen decides and IsActive is ignored.
    bool tickAccess;
    int accessOpen;
    int gpsActive;
    int sleepOff;
    int resets;  // over two ticks
  } cases[] = {
      {"open", true, 1, 1, 1, 2},
      {"open, the drawing side not active", true, 1, 0, 1, 2},
      {"closed, the drawing side still active", true, 0, 1, 1, 0},
      {"open but SleepOff 0", true, 1, 1, 0, 0},
      {"no tick access: the drawing side's state", false, 0, 1, 1, 2},
      {"no tick access, not active", false, 0, 0, 1, 0},
  };
  // All cases share one view, so each sets every input again and leaves nothing over from the case
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallService<GpsTickAccessProvider>(c.tickAccess ? &g_provider : nullptr);
    access.open = c.accessOpen;
    Gps().active = c.gpsActive;
    view->SleepOff = c.sleepOff;
    // The counter is never set back between cases, so each compares with its own starting value. A
    // device kept awake gets one reset per tick, hence 2 over two ticks.
    const int before = wm::GetIdleTimerResetCount();
    Ticks(2);
    EXPECT_EQ(wm::GetIdleTimerResetCount(), before + c.resets);
  }
}

}  // namespace
