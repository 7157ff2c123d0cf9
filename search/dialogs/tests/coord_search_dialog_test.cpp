// The coordinate search: the fields it opens with, the point read, shown and
// marked, and the points it refuses.
#include "search/dialogs/coord_search_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/modal_guard.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "mapdata/projection_params.h"
#include "platform/display/driver.h"
#include "platform/fw/dialog.h"
#include "platform/shell/shell.h"
#include "platform/text/utf.h"
#include "platform/wm/input_panel.h"
#include "platform/wm/winuser.h"
#include "res/app_resources.h"
#include "res/strings_search.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"

namespace {

// Turns degrees into the radians that ProjectForward takes.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
// 55° 45' N, 37° 37' E lies at (5000, 7000) metres of the map.
constexpr double kLat = 55.75, kLon = 37.0 + 37.0 / 60.0;
constexpr double kCentreX = 5000.0, kCentreY = 7000.0;

// Finds the offsets that bring the chosen point to (5000, 7000). The point is first projected with
// zero offsets, giving e and n; the offsets are then e - 5000 and n - 7000, and taking them off
// again leaves the wanted metres.
ProjectionParams TownProjection() {
  ProjectionParams p;
  p.MapProjection = 1;
  p.GaussOffsetX = 0.0;
  p.GaussOffsetY = 0.0;
  double e = 0, n = 0;
  ProjectForward(p, kLat * kDeg, kLon * kDeg, 0.0, &e, &n, nullptr);
  p.GaussOffsetX = e - kCentreX;
  p.GaussOffsetY = n - kCentreY;
  return p;
}

// A view of 2000 x 2000 metres that scrolls only where its window stays
// inside 0..10000.
class ViewHost : public MapHost {
 public:
  // Null when a test has taken the engine away; the host does not own it.
  MapEngine* GetEngine() override { return engine; }
  int GetViewWindow(double* x1, double* y1, double* x2, double* y2) override {
    *x1 = cx - 1000;
    *y1 = cy - 1000;
    *x2 = cx + 1000;
    *y2 = cy + 1000;
    return 0;
  }
  // Half the window is 1000 metres, so the centre is held to 1000..9000 on both axes: a request
  // for x 830 ends at 1000. The result is 0 even then, so a caller learns the real centre by
  // reading the view window again.
  int ScrollTo(double x, double y) override {
    calls.push_back("scroll");
    cx = std::clamp(x, 1000.0, 9000.0);
    cy = std::clamp(y, 1000.0, 9000.0);
    return 0;
  }
  void RedrawNow() override { calls.push_back("redraw"); }

  MapEngine* engine = nullptr;
  // The view starts away from the point the tests type, so a scroll would change it.
  double cx = 3000, cy = 3000;
  std::vector<std::string> calls;
};

// The dialog hook is a plain function pointer and cannot carry a lambda's captures, so the test's
// answer waits here for AnswerHook.
std::function<int(DlgCoordSearch*)>& Answer() {
  static std::function<int(DlgCoordSearch*)> answer;
  return answer;
}
int AnswerHook(CDialog* dialog, UINT templateId) {
  // Another dialog, or a run without an answer, is cancelled at once and does not wait for a user
  // who is not there.
  if (templateId != DlgCoordSearch::kTemplateId || !Answer()) return IDCANCEL;
  return Answer()(static_cast<DlgCoordSearch*>(dialog));
}

std::string Field(DlgCoordSearch* d, int i) {
  WCHAR text[100] = {};
  d->Fields[i].GetWindowText(text, 100);
  return Utf16ToUtf8(text);
}
std::vector<std::string> Fields(DlgCoordSearch* d) {
  std::vector<std::string> out;
  for (int i = 0; i < 6; ++i) out.push_back(Field(d, i));
  return out;
}
// Latitude degrees, minutes, seconds, then the longitude's.
void Type(DlgCoordSearch* d, const std::vector<std::string>& values) {
  // Takes exactly six values; a shorter list would be read past its end.
  for (int i = 0; i < 6; ++i) d->Fields[i].SetWindowText(Utf8ToUtf16(values[static_cast<std::size_t>(i)]).c_str());
}

class CoordSearch : public ::testing::Test {
 protected:
  // The global shell state and the fakes are reset before the engine is built from them. The
  // overlay gets room for its items here, since the dialog puts its mark there.
  CoordSearch() {
    RegisterAppResources();
    shell::ResetShellState();
    engine_fakes::ResetFakes();
    previousHook_ = SetModalDialogHook(&AnswerHook);
    factories_ = engine_fakes::FakeFactories();
    engine = std::make_unique<MapEngine>(factories_);
    engine->Projection = TownProjection();
    engine->Config.ScaleFactor = 0.5f;  // two world units a metre
    engine->OverlayItems2.AllocItems(32, 128);
    host.engine = engine.get();
  }
  ~CoordSearch() override {
    SetModalDialogHook(previousHook_);
    // The stored answer refers to locals of a test that is over, so it is dropped. The host
    // likewise lets go of the engine before it is destroyed.
    Answer() = nullptr;
    host.engine = nullptr;
    engine.reset();
    wm::ShowInputPanel(false);
    shell::ResetShellState();
    // Checks that no modal dialog of the test is still counted as open.
    EXPECT_EQ(ModalGuard::Count(), 0);
  }

  // Runs the dialog with the answer; its result.
  INT_PTR Run(DlgCoordSearch& dialog, std::function<int(DlgCoordSearch*)> answer) {
    // The answer stays stored after the run, so what it captures by reference must live until
    // DoModal returns.
    Answer() = std::move(answer);
    return dialog.DoModal();
  }
  // The first overlay item. Check the count before using it.
  const OverlayItem* Mark() { return engine->OverlayItems2.At(0); }

  display::HeadlessDriver driver{240, 320, 96};
  std::unique_ptr<MapEngine> engine;
  ViewHost host;
  map_fixture::MessageRecorder messages;

 private:
  EngineFactories factories_;
  ModalDialogHook previousHook_ = nullptr;
};

TEST_F(CoordSearch, OpensOnTheViewCentreAndReadsItBack) {
  // 55° 45' 10" N, 37° 37' 20" E.
  ProjectForward(engine->Projection, (kLat + 10.0 / 3600) * kDeg, (kLon + 20.0 / 3600) * kDeg, 0.0, &host.cx, &host.cy,
                 nullptr);
  DlgCoordSearch dialog(&host);
  std::vector<std::string> shown;
  double x = 0, y = 0;
  // Starts at 1 because 0 is the success result, which must come from ReadFields itself.
  int read = 1;
  Run(dialog, [&](DlgCoordSearch* d) {
    shown = Fields(d);
    read = d->ReadFields(&x, &y);
    return IDCANCEL;
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"055", "45", "10.00", "037", "37", "20.00"}));
  EXPECT_EQ(read, 0);
  // The fields round seconds to two decimals. A hundredth of a second of latitude is about 0.3 m,
  // so half a metre covers the loss on the way through the text.
  EXPECT_NEAR(x, host.cx, 0.5);
  EXPECT_NEAR(y, host.cy, 0.5);
  EXPECT_EQ(engine->OverlayItems2.Count(), 0) << "cancel marks nothing";
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(CoordSearch, FieldsShowThreeAndTwoDigitsAndSecondsWithTwoDecimals) {
  // 55° 07' 05.5" N, 37° 37' E.
  double x = 0, y = 0;
  ProjectForward(engine->Projection, (55.0 + 7.0 / 60 + 5.5 / 3600) * kDeg, kLon * kDeg, 0.0, &x, &y, nullptr);
  DlgCoordSearch dialog(&host);
  std::vector<std::string> shown;
  Run(dialog, [&](DlgCoordSearch* d) {
    // Writes a point other than the view's centre, which the fields held on opening.
    d->WriteFields(x, y);
    shown = Fields(d);
    return IDCANCEL;
  });
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0], "055");
  EXPECT_EQ(shown[1], "07");
  // Degrees are padded to three digits and minutes to two, but seconds get no leading zero: 5.5 is
  // shown as "5.50", not "05.50".
  EXPECT_EQ(shown[2], "5.50");
}

TEST_F(CoordSearch, OkWithoutCentringMarksThePointAndLeavesTheMap) {
  DlgCoordSearch dialog(&host);
  // With the flag at 0, OK must not scroll. The calls below hold just the redraw that shows the
  // mark.
  dialog.CentreFlag = 0;
  EXPECT_EQ(Run(dialog,
                [&](DlgCoordSearch* d) {
                  Type(d, {"55", "45", "0", "37", "37", "0"});
                  return IDOK;
                }),
            IDOK);
  EXPECT_NEAR(dialog.X, kCentreX, 0.01);
  EXPECT_NEAR(dialog.Y, kCentreY, 0.01);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"redraw"}));
  ASSERT_EQ(engine->OverlayItems2.Count(), 1);
  const OverlayItem* m = Mark();
  // The scale gives two units a metre and the cast drops the fraction. The expected value is
  // worked out from dialog.X because an X a hair under 5000 would give 9999, not 10000.
  EXPECT_EQ(m->x, static_cast<std::int32_t>(dialog.X * 2.0));
  EXPECT_EQ(m->y, static_cast<std::int32_t>(dialog.Y * 2.0));
  EXPECT_EQ(m->sign, 3);
  EXPECT_EQ(m->penWidth, 2);
  EXPECT_EQ(m->width, 3);
  EXPECT_EQ(m->height, 3);
  EXPECT_EQ(m->penColour, RGB(196, 0, 0));
  EXPECT_EQ(m->brushColour, RGB(255, 128, 128));
  EXPECT_EQ(m->text[0], '\0');
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(CoordSearch, MapButtonCentresWhereTheViewCanGoAndEveryShowLeavesOneMark) {
  DlgCoordSearch dialog(&host);
  std::vector<std::string> after;
  Run(dialog, [&](DlgCoordSearch* d) {
    // Near the map's left edge (about 830 m): the view stops at x 1000.
    Type(d, {"55", "45", "0", "37", "33", "0"});
    // The view is asked for about 830 m and stops at 1000, so the point, the fields and the mark
    // all move to the centre it really reached.
    d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgCoordSearch::kMap, BN_CLICKED), 0);
    after = Fields(d);
    // The second press reads back the fields that the first one rewrote. It must replace the mark,
    // not add another.
    d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgCoordSearch::kMap, BN_CLICKED), 0);
    return IDCANCEL;
  });
  EXPECT_EQ(host.cx, 1000.0);
  EXPECT_NEAR(dialog.X, 1000.0, 1e-9) << "the view's centre replaces the point";
  EXPECT_EQ(engine->OverlayItems2.Count(), 1);
  // 1000 metres at two units a metre.
  EXPECT_EQ(Mark()->x, 2000);
  // The fields show the view's centre now.
  DlgCoordSearch again(&host);
  std::vector<std::string> opened;
  // A fresh dialog opens on the view's centre, so its fields must equal those left by the first
  // press.
  Run(again, [&](DlgCoordSearch* d) {
    opened = Fields(d);
    return IDCANCEL;
  });
  EXPECT_EQ(after, opened);
  // Each press scrolls before it redraws, so the mark is drawn in the final view. The second
  // dialog was cancelled and adds nothing.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"scroll", "redraw", "scroll", "redraw"}));
}

TEST_F(CoordSearch, MapButtonCanBeDisabledByTheOpener) {
  DlgCoordSearch dialog(&host);
  // Set before the dialog runs, since the button's state is looked at as soon as it is open.
  dialog.MapButtonFlag = 0;
  BOOL enabled = TRUE;
  Run(dialog, [&](DlgCoordSearch* d) {
    enabled = d->GetDlgItem(DlgCoordSearch::kMap)->IsWindowEnabled();
    return IDCANCEL;
  });
  EXPECT_FALSE(enabled);
}

TEST_F(CoordSearch, PointsOutOfRangeAreSaidAndTheDialogStaysOpen) {
  struct Case {
    const char* what;
    std::vector<std::string> fields;
  };
  // Each row breaks one condition. In "90, 1, 0" both numbers are in range and only their sum
  // passes the pole. "nan" matters because it compares false with any limit. The last row is a
  // real latitude that lies off this map.
  const Case cases[] = {
      {"latitude past the pole", {"91", "0", "0", "37", "37", "0"}},
      {"latitude 90 and a minute", {"90", "1", "0", "37", "37", "0"}},
      {"longitude past 180", {"55", "45", "0", "181", "0", "0"}},
      {"sixty minutes", {"55", "60", "0", "37", "37", "0"}},
      {"seconds past sixty", {"55", "45", "60.5", "37", "37", "0"}},
      {"a huge number", {"1e300", "0", "0", "37", "37", "0"}},
      {"not a number", {"nan", "0", "0", "37", "37", "0"}},
      {"south of the map", {"-10", "0", "0", "37", "37", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder and the host live through the whole loop, so both are emptied for each case.
    messages.Texts().clear();
    host.calls.clear();
    DlgCoordSearch dialog(&host);
    INT_PTR ok = 0;
    const INT_PTR result = Run(dialog, [&](DlgCoordSearch* d) {
      Type(d, c.fields);
      // OK is sent as a command, not returned by the answer, because a returned IDOK would end the
      // run whatever the dialog thought of the fields.
      d->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      d->SendMessage(WM_COMMAND, MAKEWPARAM(DlgCoordSearch::kMap, BN_CLICKED), 0);
      ok = d->m_hWnd != nullptr && ::IsWindow(d->m_hWnd);
      return IDCANCEL;
    });
    EXPECT_EQ(result, IDCANCEL) << "OK did not end the dialog";
    EXPECT_TRUE(ok);
    // One message for OK and one for the map button.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>(2, Utf16ToUtf8(txt::kBadCoordinates.fallback))));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(engine->OverlayItems2.Count(), 0);
  }
}

TEST_F(CoordSearch, WithoutAnEngineNothingIsReadWrittenOrDrawn) {
  // The host now reports no engine. The dialog must still open, with empty fields, and OK must
  // still close it, without a message or a redraw.
  host.engine = nullptr;
  DlgCoordSearch dialog(&host);
  std::vector<std::string> shown;
  int read = 0;
  EXPECT_EQ(Run(dialog,
                [&](DlgCoordSearch* d) {
                  shown = Fields(d);
                  double x = 1, y = 1;
                  read = d->ReadFields(&x, &y);
                  return IDOK;
                }),
            IDOK);
  EXPECT_EQ(shown, std::vector<std::string>(6, ""));
  EXPECT_EQ(read, DlgCoordSearch::kNoEngine);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(messages.Texts().empty());
}

}  // namespace
