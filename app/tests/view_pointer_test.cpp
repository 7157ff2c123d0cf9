// The stylus on the view, through the window's messages on the virtual
// clock: the drag threshold, hold, every tap mode on the map, the fragment's
// box, and the panels: pressed, tapped, dragged, held for their hint, and
// left alone while the guidance screen is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "mapdata/map_engine.h"
#include "platform/wm/wm_platform.h"
#include "res/strings_app.h"
#include "res/strings_search.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"
#include "testkit/map_fixture.h"
#include "ui/panels.h"

using namespace viewtest;

namespace {

// A receiver that notes where it was corrected to.
struct Correction {
  int calls = 0;
  double x = 0, y = 0;
};
// The factory below is a plain function and the tests hold no pointer to the receiver it makes, so
// both meet in this static. It outlives a test and has to be reset in SetUp.
Correction& Corrected() {
  static Correction c;
  return c;
}
class CorrectingGps : public FakeGps {
 public:
  // Notes the call without passing it on to FakeGps, so the fake's position does not change.
  int CorrectPosition(double x, double y) override {
    ++Corrected().calls;
    Corrected().x = x;
    Corrected().y = y;
    return 0;
  }
};
std::unique_ptr<GpsReceiverBase> MakeCorrectingGps(MapEngine*) { return std::make_unique<CorrectingGps>(); }

// Tests speak in client pixels; the helpers turn them into screen points for the driver and
// control how much virtual time passes between presses.
class ViewPointer : public ViewTestBase<CMainFrame> {
 protected:
  // Has to stay above the double-click time, or the second of two taps at one place would no
  // longer count as a tap.
  static constexpr DWORD kApart = 600;

  void SetUp() override {
    // The factories must be in place before Start(), which brings up the engine that uses them.
    GetService<EngineFactories>().gpsReceiver = &MakeCorrectingGps;
    GetService<EngineFactories>().routeGuide = &MakeScreenGuide;
    Corrected() = Correction{};
    Start();
    AlignToTick();
    // The standard window's screen mode hides the buttons; these tests tap
    // them.
    Engine()->Panels->ShowButPanel = 1;
    view->SetZoom(2.0);
    // In the middle of the map a drag has room in every direction, so no edge can clamp the
    // expected origin.
    view->MoveMapStep(view->GetMapWidth() / 2, view->GetMapHeight() / 2);
    // Many tests count the status entries from zero, so whatever the start has left is dropped.
    view->statuses.clear();
  }
  void TearDown() override { Close(); }

  POINT Screen(int x, int y) {
    POINT p{x, y};
    view->ClientToScreen(&p);
    return p;
  }
  // A press after a pause: two presses in a row at one place would make a
  // double tap, which the view leaves alone.
  void Press(int x, int y) {
    // The pause lies before the press and not between press and release. Tap() therefore takes no
    // virtual time and can't turn into a hold.
    driver.AdvanceTime(kApart);
    const POINT p = Screen(x, y);
    driver.Press(p.x, p.y);
  }
  // A press at once, on the clock as it stands.
  void PressNow(int x, int y) {
    // The hold tests align the clock to a tick first; the pause in Press() would spoil that.
    const POINT p = Screen(x, y);
    driver.Press(p.x, p.y);
  }
  void Move(int x, int y) {
    const POINT p = Screen(x, y);
    driver.Move(p.x, p.y);
  }
  void Release(int x, int y) {
    const POINT p = Screen(x, y);
    driver.Release(p.x, p.y);
  }
  void Tap(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  // The map without panels over it.
  void HidePanels() { Engine()->Panels->ShowAllPanel = 0; }
  // The panel of that type, or none.
  ScreenPanelBase* Panel(int type, int index = 0) { return Engine()->Panels->Find(type, index); }
  // The first button of the action.
  ScreenPanelBase* Button(int action) {
    // The buttons are searched in their own list by the action in Val. The result is null if none
    // has it, and most callers use it unchecked.
    for (int i = 0; i < Engine()->Buttons->Count(); ++i) {
      if (Engine()->Buttons->At(i)->Val == action) return Engine()->Buttons->At(i);
    }
    return nullptr;
  }
  double Wx(int px) {
    // The conversion depends on the current zoom and origin, so a test has to call this before the
    // tap that moves the map. The axis not wanted is passed as null.
    double x = 0;
    view->PixelToWorld(px, 0, &x, nullptr);
    return x;
  }
  double Wy(int py) {
    double y = 0;
    view->PixelToWorld(0, py, nullptr, &y);
    return y;
  }
};

// ---------------------------------------------------------------------------
// The map in MoveMap

TEST_F(ViewPointer, ATapNamesWhatLiesThereAndADragOfMoreThanTheThresholdMovesTheMap) {
  HidePanels();
  // Each axis is held against the threshold on its own: 11 pixels along one axis drag, while 10
  // and 10 do not, although the pen went about 14 pixels in a straight line.
  struct Case {
    int dx, dy;
    bool drags;
  } cases[] = {{10, 0, false}, {0, -10, false}, {11, 0, true}, {-3, 11, true}, {10, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    view->statuses.clear();
    const double x = view->X, y = view->Y;
    Press(100, 120);
    Move(100 + c.dx, 120 + c.dy);
    Release(100 + c.dx, 120 + c.dy);
    if (c.drags) {
      // The map follows the pen, so the origin goes the other way in x. Screen y grows downwards
      // and map y upwards, hence the plus below. At zoom 2, the case -3, 11 adds 6 times
      // MetresPerPixelX to X and 22 times MetresPerPixelY to Y.
      EXPECT_NEAR(view->X, x - c.dx * view->Zoom * view->MetresPerPixelX, 1e-6);
      EXPECT_NEAR(view->Y, y + c.dy * view->Zoom * view->MetresPerPixelY, 1e-6);
      EXPECT_TRUE(view->statuses.empty());
    } else {
      // Compared exactly: a tap must not shift the map even by a rounding error.
      EXPECT_EQ(view->X, x);
      EXPECT_EQ(view->Y, y);
      ASSERT_EQ(view->statuses.size(), 1u);
      EXPECT_EQ(view->statuses[0].text, Utf16ToUtf8(view->NamesText));
    }
  }
  // Moving out and back does not make it a tap again.
  const double x = view->X;
  Press(100, 120);
  Move(130, 120);
  Move(100, 120);
  Release(101, 120);
  // The pen ends 1 pixel from where it started, well within the threshold, yet the map moves by
  // that pixel: once begun, a drag remains one.
  EXPECT_NEAR(view->X, x - 1 * view->Zoom * view->MetresPerPixelX, 1e-6);
  EXPECT_EQ(view->Mode, kTapMoveMap);
}

TEST_F(ViewPointer, TheStatusLineTellsWhatLiesUnderThePenOrElseWhereItIs) {
  HidePanels();
  const double u = Engine()->Config.ScaleFactor;
  RECT client{};
  view->GetClientRect(&client);
  const int cx = client.right / 2, cy = client.bottom / 2;
  // The marker "(none)" tells that no status was ever set, which differs from a status set to an
  // empty text.
  auto status = [this]() { return view->statuses.empty() ? std::string("(none)") : view->statuses.back().text; };
  // The expected text comes from the engine's own formatter, so the test doesn't depend on how a
  // position is written.
  auto position = [this](double x, double y) {
    WCHAR text[256] = {};
    Engine()->FormatPosition(text, 256, x, y, 0);
    return Utf16ToUtf8(text);
  };
  view->SetZoom(1.0);

  // In the school yard: its name.
  view->MoveMapStep(2750 * u, 1250 * u);
  view->ShowNamesAtPixel(cx, cy);
  EXPECT_NE(status().find("Школьный двор"), std::string::npos) << status();

  // Where nothing lies, the corner of the pixel's box nearest the origin; at
  // the map's left edge a corner left of it is taken as 0.
  view->ScrollTo(0, view->Y);
  view->ShowNamesAtPixel(0, cy);
  // Row cy + 1 is the lower edge of the pixel, and since y grows upwards it gives the smaller y of
  // the two edges.
  EXPECT_EQ(status(), position(0.0, Wy(cy + 1)));

  // At the GPS position, when the status line is to show it; empty without
  // a fix.
  view->ShowStatusGPS = 1;
  Gps().hasFix = 1;
  Gps().fix.x = 2750 * u;
  Gps().fix.y = 1250 * u;
  view->ShowPlaceAtGps();
  EXPECT_NE(status().find("Школьный двор"), std::string::npos) << status();
  Gps().hasFix = 0;
  view->ShowPlaceAtGps();
  // Losing the fix sends an empty text, which clears the line; it does not just leave the old name
  // standing.
  EXPECT_EQ(status(), "");
  view->statuses.clear();
  // With the value 2 nothing is sent at all, even though there is a fix.
  view->ShowStatusGPS = 2;
  Gps().hasFix = 1;
  view->ShowPlaceAtGps();
  EXPECT_TRUE(view->statuses.empty());
}

TEST_F(ViewPointer, APressHeldForTheHoldTimeIsLeftToTheMenu) {
  HidePanels();
  // Lifted before a tick came: nothing at all.
  AlignToTick();
  driver.AdvanceTime(100);
  PressNow(100, 120);
  // Held this long the press is no tap any more, but no tick has opened the menu either, so the
  // release leaves neither a status nor a popup.
  driver.AdvanceTime(950);
  Release(100, 120);
  EXPECT_TRUE(view->statuses.empty());
  EXPECT_TRUE(driver.Popups().empty());
  // Held over a tick: the menu opens; cancelled, the release is ignored.
  AlignToTick();
  PressNow(60, 70);
  Ticks(1);
  ASSERT_EQ(driver.Popups().size(), 1u);
  // Set while the pen is still down. The release clears it and is swallowed; otherwise lifting the
  // pen after the menu would name what lies there.
  EXPECT_EQ(view->HoldSuppression, 1);
  Release(60, 70);
  EXPECT_EQ(view->HoldSuppression, 0);
  EXPECT_TRUE(view->statuses.empty());
  // The right button opens it at once.
  const POINT p = Screen(40, 50);
  wm::InjectPointer(WM_RBUTTONDOWN, p.x, p.y);
  driver.PumpUntilIdle();
  ASSERT_EQ(driver.Popups().size(), 2u);
  // The menu opens at the screen point of the pen, not at its client point.
  EXPECT_EQ(driver.Popups()[1].x, p.x);
  EXPECT_EQ(driver.Popups()[1].y, p.y);
  wm::InjectPointer(WM_RBUTTONUP, p.x, p.y);
  driver.PumpUntilIdle();
  EXPECT_EQ(view->HoldSuppression, 0);
  EXPECT_EQ(view->MenuBusy, 0);
}

// ---------------------------------------------------------------------------
// Tap modes

TEST_F(ViewPointer, CentreModePutsTheTapAtTheCentre) {
  HidePanels();
  view->Mode = kTapCentre;
  // Taken before the tap, since afterwards the same pixel stands for another place.
  const double x = Wx(60), y = Wy(90);
  Tap(60, 90);
  EXPECT_NEAR(view->GetCentreX(), x, 1e-6);
  EXPECT_NEAR(view->GetCentreY(), y, 1e-6);
  EXPECT_EQ(view->Mode, kTapCentre) << "it stays";
}

TEST_F(ViewPointer, ObjectInfoNamesAtPenDownAndGpsCorrectionCorrectsThere) {
  HidePanels();
  view->Mode = kTapObjectInfo;
  Press(70, 80);
  // The count is checked on both sides of the release, so naming on pen up instead, or a second
  // time, would fail.
  EXPECT_EQ(view->statuses.size(), 1u) << "on pen down";
  Release(70, 80);
  EXPECT_EQ(view->statuses.size(), 1u) << "nothing on pen up";

  view->Mode = kTapGpsCorrection;
  const double x = Wx(50), y = Wy(100);
  Tap(50, 100);
  EXPECT_EQ(Corrected().calls, 1);
  EXPECT_NEAR(Corrected().x, x, 1e-6);
  EXPECT_NEAR(Corrected().y, y, 1e-6);
  EXPECT_EQ(view->Mode, kTapMoveMap);
  // ModeBak keeps the mode that was just used up while Mode falls back to moving the map.
  EXPECT_EQ(view->ModeBak, kTapGpsCorrection);
}

TEST_F(ViewPointer, AFragmentOfMoreThan10PixelsIsZoomedIntoAndASmallerOneIsATap) {
  HidePanels();
  RECT client{};
  view->GetClientRect(&client);
  // The box starts at 30, 50, so the cases are 50 by 10, 11 by 0, 10 by 10 and 0 by 11 pixels.
  // More than 10 along one axis is enough to zoom, even if the other side is zero.
  struct Case {
    int x2, y2;
    bool zooms;
  } cases[] = {{80, 60, true}, {41, 50, true}, {40, 40, false}, {30, 61, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x2) + "," + std::to_string(c.y2));
    view->SetZoom(4.0);
    view->Mode = kTapFragment;
    view->statuses.clear();
    // Whole pixels: 30 and 41 give 35, not 35.5, and the view has to halve in the same way to hit
    // this centre.
    const double cx = Wx((30 + c.x2) / 2), cy = Wy((50 + c.y2) / 2);
    Press(30, 50);
    Move((30 + c.x2) / 2, (50 + c.y2) / 2);
    Move(c.x2, c.y2);
    Release(c.x2, c.y2);
    EXPECT_EQ(view->Mode, kTapMoveMap);
    EXPECT_EQ(view->ModeBak, kTapFragment);
    if (c.zooms) {
      // A side of zero length gets an infinite ratio, so the minimum below picks the other axis.
      const double rx = c.x2 != 30 ? static_cast<double>(client.right) / std::abs(c.x2 - 30) : INFINITY;
      const double ry = c.y2 != 50 ? static_cast<double>(client.bottom) / std::abs(c.y2 - 50) : INFINITY;
      // The smaller ratio makes the whole box fit, and 0.5 is the floor. In a window of 240 by
      // 300, the box of 50 by 10 has ratios 4.8 and 30 and gives 4 / 4.8, about 0.83; the box of
      // 11 by 0 would give 0.18 and stops at 0.5.
      EXPECT_NEAR(view->Zoom, std::max(0.5, 4.0 / std::min(rx, ry)), 1e-9);
      EXPECT_NEAR(view->GetCentreX(), cx, view->PageW * 1e-9 + 1e-6);
      EXPECT_NEAR(view->GetCentreY(), cy, view->PageH * 1e-9 + 1e-6);
      EXPECT_TRUE(view->statuses.empty());
    } else {
      EXPECT_EQ(view->Zoom, 4.0);
      EXPECT_EQ(view->statuses.size(), 1u);
    }
  }
}

TEST_F(ViewPointer, TheFragmentsBoxIsInvertedOnTheWindowAndErasedAgain) {
  HidePanels();
  view->Mode = kTapFragment;
  view->RedrawNow();
  driver.PumpUntilIdle();
  // The first point lies in both boxes drawn below, the second only in the larger one, the third
  // in neither.
  const COLORREF inner = ViewPixel(35, 55), outer = ViewPixel(50, 70), beyond = ViewPixel(75, 95);
  Press(30, 50);
  Move(70, 90);
  // Flipping all 24 colour bits is its own reverse: inverting the same box again brings the old
  // pixels back without a repaint.
  EXPECT_EQ(ViewPixel(35, 55), inner ^ 0xFFFFFFu) << "inverted while dragged";
  EXPECT_EQ(ViewPixel(50, 70), outer ^ 0xFFFFFFu);
  EXPECT_EQ(ViewPixel(75, 95), beyond);
  Move(40, 60);
  EXPECT_EQ(ViewPixel(35, 55), inner ^ 0xFFFFFFu) << "the smaller box";
  EXPECT_EQ(ViewPixel(50, 70), outer) << "the larger one erased";
  // The final box is exactly 10 by 10 and so counts as a tap. The zoom stays, and the pixels can
  // still be compared with those from before.
  Release(40, 60);
  EXPECT_EQ(ViewPixel(35, 55), inner) << "erased at the end";
}

TEST_F(ViewPointer, RouteEndModesAreOneShot) {
  HidePanels();
  for (int mode : {kTapStartAtTap, kTapFinishAtTap}) {
    view->Mode = mode;
    // Preset to another value, so the check of ModeBak proves that the tap wrote it.
    view->ModeBak = kTapMoveMap;
    view->statuses.clear();
    Tap(80, 100);
    EXPECT_EQ(view->Mode, kTapMoveMap) << mode;
    EXPECT_EQ(view->ModeBak, mode);
    Tap(80, 100);
    // One status after two taps means that the first, which set the route end, named nothing.
    EXPECT_EQ(view->statuses.size(), 1u) << "the second tap names what lies there";
  }
}

TEST_F(ViewPointer, ABookmarkAtATapTakesItsPlaceAndAFreeNameOnce) {
  HidePanels();
  BookmarkStoreBase* store = view->GetBookmarkStore();
  ASSERT_NE(store, nullptr);
  const int before = store->Points().Count();
  // Records hold whole map units, so the world position is multiplied by the inverse scale and cut
  // towards zero: 1234.9 becomes 1234.
  const double inverse = Engine()->InverseScale();
  const auto x = static_cast<std::int32_t>(std::trunc(Wx(90) * inverse));
  const auto y = static_cast<std::int32_t>(std::trunc(Wy(140) * inverse));
  view->Mode = kTapAddBookmark;
  view->ModeBak = kTapMoveMap;
  Tap(90, 140);
  ASSERT_EQ(store->Points().Count(), before + 1);
  // New records go to the end, so the old count is the index of the new one.
  const PointRecord* mark = store->Points().At(before);
  EXPECT_EQ(mark->x, x);
  EXPECT_EQ(mark->y, y);
  EXPECT_NE(mark->name[0], 0) << "named by what lies there or a free name";
  EXPECT_EQ(view->Mode, kTapMoveMap);
  EXPECT_EQ(view->ModeBak, kTapAddBookmark);
  Tap(90, 140);
  EXPECT_EQ(store->Points().Count(), before + 1) << "the second tap is in MoveMap";
}

TEST_F(ViewPointer, AddBookmarkAtCopiesARecordAndShowsIt) {
  BookmarkStoreBase* store = view->GetBookmarkStore();
  ASSERT_NE(store, nullptr);
  const int before = store->Points().Count();
  PointRecord record;
  PointRecord::Init(&record);
  const double u = 1.0 / Engine()->InverseScale();
  // The offset from the centre matters: with a record at the centre, the check that the map moved
  // to it would pass without any move.
  record.x = static_cast<std::int32_t>(view->GetCentreX() / u) + 300;
  record.y = static_cast<std::int32_t>(view->GetCentreY() / u) - 200;
  record.radius = 55;
  std::strcpy(record.name, "Pier");
  // With no object and no name given, position and name come from the record; the last argument
  // asks for the map to be centred on it.
  ASSERT_EQ(view->AddBookmarkAt(0, nullptr, &record, 1), 0);
  ASSERT_EQ(store->Points().Count(), before + 1);
  const PointRecord* stored = store->Points().At(before);
  EXPECT_STREQ(stored->name, "Pier");
  EXPECT_EQ(stored->radius, 55) << "the whole record";
  EXPECT_NEAR(view->GetCentreX(), record.x * u, 1e-6) << "shown";
  EXPECT_NEAR(view->GetCentreY(), record.y * u, 1e-6);

  // The same name again is made unique; without show the map stays.
  const double cx = view->GetCentreX();
  // Moved away from the centre, so an unwanted show would be noticed.
  record.x += 500;
  ASSERT_EQ(view->AddBookmarkAt(0, nullptr, &record, 0), 0);
  EXPECT_STRNE(store->Points().At(before + 1)->name, "Pier");
  EXPECT_EQ(view->GetCentreX(), cx);
}

TEST_F(ViewPointer, AddBookmarkAtPlacesAnObjectsBookmarkInTheMiddleOfItsBox) {
  BookmarkStoreBase* store = view->GetBookmarkStore();
  ASSERT_NE(store, nullptr);
  const int before = store->Points().Count();
  const double inverse = Engine()->InverseScale();
  const ObjectId house = mapset::ObjectIdOf(ProgramFolder::Town(), 1, 0);  // 60 x 40 m
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(view->GetObjectGeometry(house, &x1, &y1, &x2, &y2), 0);
  ASSERT_GT(x2 - x1, 50.0);
  // A name longer than a record's field is cut to 53 bytes.
  const std::u16string name = u"Дом" + std::u16string(60, u'ы');
  // The name has 63 characters and thus at least 63 bytes, more than the field takes.
  ASSERT_EQ(view->AddBookmarkAt(house, name.c_str(), nullptr, 0), 0);
  ASSERT_EQ(store->Points().Count(), before + 1);
  const PointRecord* stored = store->Points().At(before);
  // Each corner is cut to whole metres before the two are averaged, and the scaled result is cut
  // again. Corners at 100.7 and 160.9 give 130, not 130.8.
  EXPECT_EQ(stored->x, static_cast<std::int32_t>(std::trunc((std::trunc(x1) + std::trunc(x2)) / 2 * inverse)));
  EXPECT_EQ(stored->y, static_cast<std::int32_t>(std::trunc((std::trunc(y1) + std::trunc(y2)) / 2 * inverse)));
  EXPECT_EQ(std::strlen(stored->name), 53u);
  EXPECT_EQ(stored->role, 0);

  // A copy of a route mark is a bookmark of the user's, kept in the file.
  PointRecord finish = *stored;
  // Only the copy gets the role, so the stored record stays as it was checked above.
  finish.role = 2;
  ASSERT_EQ(view->AddBookmarkAt(0, nullptr, &finish, 0), 0);
  EXPECT_EQ(store->Points().At(before + 1)->role, 0);

  // A key that names no object adds nothing.
  map_fixture::MessageRecorder messages;
  // The failure shows in three ways: the result -1, an unchanged count and exactly one message,
  // which the recorder catches only while it is in scope.
  EXPECT_EQ(view->AddBookmarkAt(static_cast<ObjectId>(0x7F000001), u"нет", nullptr, 1), -1);
  EXPECT_EQ(store->Points().Count(), before + 2);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{Utf16ToUtf8(txt::kCannotAddBookmark.fallback)});
}

TEST_F(ViewPointer, WhileTheGuidanceScreenIsShownTheMapAndThePanelsAreLeftAlone) {
  Gps().active = 1;
  // Mode 3 together with an active receiver brings up the guidance screen; the next line makes
  // sure of it, or the taps would be tested on the plain map.
  view->SetTrackingMode(3);
  ASSERT_EQ(view->IsGuidanceActive(), 1);
  ScreenPanelBase* slider = Panel(kPanelZoomSlider);
  // The button toggles the slider in the tests below, so an unchanged slider shows that the tap
  // never reached it.
  ScreenPanelBase* button = Button(29);
  Tap(button->X1 + 4, button->Y1 + 4);
  EXPECT_EQ(slider->Show, 1);
  view->Mode = kTapCentre;
  const double x = view->GetCentreX();
  Tap(60, 150);
  EXPECT_EQ(view->GetCentreX(), x);
  EXPECT_TRUE(view->statuses.empty() || view->statuses.back().text == "(none)");
}

// ---------------------------------------------------------------------------
// Panels

TEST_F(ViewPointer, AButtonTapRunsItsActionAndHidesNothingElse) {
  ScreenPanelBase* button = Button(29);  // zoom slider on and off
  ASSERT_NE(button, nullptr);
  ScreenPanelBase* slider = Panel(kPanelZoomSlider);
  ASSERT_NE(slider, nullptr);
  // The action is a toggle, so the result of the first tap can only be judged from a known start.
  ASSERT_EQ(slider->Show, 1);
  const double x = view->X;
  Tap(button->X1 + 4, button->Y1 + 4);
  EXPECT_EQ(slider->Show, 0);
  EXPECT_EQ(view->X, x) << "the map did not move";
  EXPECT_TRUE(view->statuses.empty());
  // Index 0 is the top of the stacking order.
  EXPECT_EQ(Engine()->Panels->At(0), button) << "the used panel comes to the top";
  Tap(button->X1 + 4, button->Y1 + 4);
  EXPECT_EQ(slider->Show, 1);
}

TEST_F(ViewPointer, AHeldButtonShowsItsHintAndThenDoesNotRunItsAction) {
  ScreenPanelBase* button = Button(29);
  ScreenPanelBase* slider = Panel(kPanelZoomSlider);
  view->hints.clear();
  Press(button->X1 + 4, button->Y1 + 4);
  Ticks(1);
  ASSERT_EQ(view->hints.size(), 1u);
  ResString name;
  // The expected hint is loaded from the resources instead of being written out, so it follows the
  // text in use.
  name.Load(41489, nullptr);
  EXPECT_EQ(view->hints[0], Utf16ToUtf8(name.GetText()));
  Release(button->X1 + 4, button->Y1 + 4);
  EXPECT_EQ(slider->Show, 1) << "the action did not run";
  EXPECT_EQ(button->HintShown, 0);
  ASSERT_EQ(view->hints.size(), 2u);
  // Hiding the hint is recorded as an entry of its own, after the one that showed it.
  EXPECT_EQ(view->hints[1], "(none)");
}

TEST_F(ViewPointer, TheZoomSliderAnswersTapsInItsZones) {
  ScreenPanelBase* slider = Panel(kPanelZoomSlider);
  // Panels may overlap, and the tap goes to the topmost one.
  Engine()->Panels->BringToFront(slider);
  view->SetZoom(4.0);
  // A tap near the upper end halves the zoom, one near the lower end doubles it.
  Tap(slider->X1 + 5, slider->Y1 + 5);
  EXPECT_DOUBLE_EQ(view->Zoom, 2.0);
  Tap(slider->X1 + 5, slider->Y1 + slider->DY - 5);
  EXPECT_DOUBLE_EQ(view->Zoom, 4.0);
}

TEST_F(ViewPointer, AMovablePanelIsDraggedAndLandsAtTheSecondToLastPoint) {
  ScreenPanelBase* bar = Panel(kPanelScaleBar);
  ASSERT_NE(bar, nullptr);
  Engine()->Panels->BringToFront(bar);
  bar->Move = 1;
  bar->X1 = 100;
  bar->Y1 = 100;
  Press(110, 105);
  // The pen has gone exactly 10 pixels, which is not yet more than the threshold.
  Move(120, 105);  // within the threshold: no frame yet
  EXPECT_EQ(view->Tracker.FrameDrawn, 0);
  Move(125, 110);
  EXPECT_EQ(view->Tracker.FrameDrawn, 1);
  Move(140, 115);
  Move(150, 118);
  Release(152, 119);
  // The panel moves by the way from the press at 110, 105 to the point 140, 115, that is by 30 and
  // 10, from 100, 100 to 130, 110. The last move to 150, 118 and the release at 152, 119 don't
  // count.
  EXPECT_EQ(bar->X1, 130);
  EXPECT_EQ(bar->Y1, 110);
  // A movable panel tapped without moving is tapped.
  view->SetZoom(4.0);
  ScreenPanelBase* slider = Panel(kPanelZoomSlider);
  Engine()->Panels->BringToFront(slider);
  slider->Move = 1;
  // Being movable must not cost a panel its taps: without a drag the upper zone still halves the
  // zoom from 4 to 2.
  Tap(slider->X1 + 5, slider->Y1 + 5);
  EXPECT_DOUBLE_EQ(view->Zoom, 2.0);
}

TEST_F(ViewPointer, TheSlidersKnobIsDraggedToANewZoom) {
  auto* slider = dynamic_cast<ZoomSliderPanel*>(Panel(kPanelZoomSlider));
  ASSERT_NE(slider, nullptr);
  Engine()->Panels->BringToFront(slider);
  // The knob's rectangle is known only after the slider has been drawn, so a paint has to come
  // before the fields are read.
  view->RedrawNow();
  driver.PumpUntilIdle();
  ASSERT_GE(slider->KnobTop, 0) << "drawn once";
  const int kx = (slider->KnobLeft + slider->KnobRight) / 2;
  const int ky = (slider->KnobTop + slider->KnobBottom) / 2;
  Press(kx, ky);
  EXPECT_EQ(slider->IsDragging(), 1);
  Move(kx, ky + 30);
  // Worked out before the release, because the release changes the zoom and with it possibly the
  // knob.
  const double expected = slider->PositionToScale(ky + 30);
  Release(kx, ky + 30);
  EXPECT_EQ(slider->IsDragging(), 0);
  // The zoom never goes beyond the one at which the map fits the window, even if the knob's
  // position stands for more.
  EXPECT_NEAR(view->Zoom, std::min(expected, view->GetFitZoom()), 1e-9);
}

}  // namespace

// ---------------------------------------------------------------------------
// Edge editing, over a road graph that notes what it was asked

namespace {

struct EdgeCall {
  int calls = 0;
  std::int32_t x = 0, y = 0;
  double tolerance = 0;
  int plans = 0;
  // Unlike the other fields this one is an input: a test sets it to choose whether the next edit
  // hits an edge.
  std::int16_t takes = 1;  // the selected-edge flag after the edit
};
EdgeCall& Edge() {
  static EdgeCall e;
  return e;
}
// Stands in for the road graph: it reports valid route ends, counts the plans and notes the edits,
// without any roads behind it.
class EdgeNet : public RouteNetBase {
 public:
  int LoadGraph(const WCHAR* /*path*/) override { return 0; }
  int GetLoadStatus() override { return 0; }
  int IsStartNodeValid() override { return 1; }
  int IsFinishNodeValid() override { return 1; }
  int CalcRoute(SavedRouteBase* /*route*/) override {
    ++Edge().plans;
    return 0;
  }
  void EditEdgeAt(std::int32_t x, std::int32_t y, double distance, MapHost* /*host*/) override {
    ++Edge().calls;
    Edge().x = x;
    Edge().y = y;
    Edge().tolerance = distance;
    // The view learns from this member whether an edge was taken.
    SelectedEdgeShown = Edge().takes;
  }
};
std::unique_ptr<RouteNetBase> MakeEdgeNet(MapEngine*) { return std::make_unique<EdgeNet>(); }

class ViewEdgeEdit : public ViewPointer {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which starts the program; HidePanels() has to come after
    // it, as it needs the running engine.
    GetService<EngineFactories>().routeNet = &MakeEdgeNet;
    Edge() = EdgeCall{};
    ViewPointer::SetUp();
    HidePanels();
  }
};

}  // namespace

TEST_F(ViewEdgeEdit, TheToleranceIsSevenPixelsOrTwoAlongYWhereYIsLonger) {
  ASSERT_NE(view->GetRouteNet(), nullptr);
  // At zoom 2, seven pixels along x are 7 * 2 = 14. With y 1.5 times as long, two pixels along y
  // are used: 2 * 2 * 1.5 = 6. A shorter y, 0.5, goes back to the seven along x.
  struct Case {
    double sy;         // metres per pixel along y, in those along x
    double tolerance;  // in metres per pixel along x at zoom 1
  } cases[] = {{1.0, 14.0}, {1.5, 6.0}, {0.5, 14.0}};
  const double sx = view->MetresPerPixelX;
  for (const Case& c : cases) {
    view->SetZoom(2.0);
    // Changed before Wx and Wy are called, so the expected point and the tap are converted with
    // the same scale.
    view->MetresPerPixelY = sx * c.sy;
    view->Mode = kTapEdgeEdit;
    const double inverse = Engine()->InverseScale();
    const auto x = static_cast<std::int32_t>(std::trunc(Wx(100) * inverse));
    const auto y = static_cast<std::int32_t>(std::trunc(Wy(120) * inverse));
    const int calls = Edge().calls;
    Tap(100, 120);
    ASSERT_EQ(Edge().calls, calls + 1) << c.sy;
    EXPECT_NEAR(Edge().tolerance, c.tolerance * sx, 1e-9) << c.sy;
    EXPECT_EQ(Edge().x, x);
    EXPECT_EQ(Edge().y, y);
    EXPECT_EQ(view->Mode, kTapEdgeEdit) << "the mode stays for the next edge";
  }
  // Puts the square pixels back before the window is closed.
  view->MetresPerPixelY = sx;
}

TEST_F(ViewEdgeEdit, AnEdgeTakenPlansAgainAndOneMissedDoesNot) {
  view->Mode = kTapEdgeEdit;
  Edge().takes = 1;
  Tap(100, 120);
  EXPECT_EQ(Edge().plans, 1);
  Edge().takes = 0;
  Tap(100, 120);
  // The count stays at 1: a tap that takes no edge leaves the route as it was planned.
  EXPECT_EQ(Edge().plans, 1);
}
