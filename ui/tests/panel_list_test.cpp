// The panel list: the exchange of the panels' rectangles with their layouts,
// the panel under the stylus, the stacking, the places kept inside the
// window, the drawing and the switches' keys.
#include "ui/panel_list.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/panels.h"
#include "ui/tests/ui_fixture.h"

namespace {

// Tests the list that holds the screen panels, from storing layouts to hit testing, stacking,
// clamping, searching, drawing and saving its switches. The list keeps pointers to panels that the
// tests own, so changes made through the list are read straight from the local panels. Index 0 is
// the topmost panel, and hits are looked for from there on. The order of the list and the panels'
// IndZ numbers are separate: sorting goes from numbers to order, renumbering from order to
// numbers. Most tests use a small stand-alone panel that only records how it was drawn.
TEST(PanelLayouts, FilterAndIndex) {
  ScreenPanelBase slider, button;
  slider.Type = kPanelZoomSlider;
  button.Type = kPanelButton;
  PanelList list;
  list.Add(&slider);
  list.Add(&button);
  struct Case {
    int mode, orientation, filter;
    bool slider, button;
  } cases[] = {
      {0, 1, PanelList::kAllPanels, true, true},
      {1, 0, PanelList::kButtonPanels, false, true},
      {2, 1, PanelList::kOtherPanels, true, false},
      {3, 0, PanelList::kAllPanels, false, false},   // no such layout
      {-1, 1, PanelList::kAllPanels, false, false},  // mode -1: none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.orientation) + " " + std::to_string(c.filter));
    for (ScreenPanelBase* p : {&slider, &button}) {
      // Every layout starts with 1 and the panel with 500, so a 500 found in a layout shows that
      // the store wrote it.
      for (PanelLayout& l : p->Layouts) l = PanelLayout{1, 1, 1, 1, 1};
      p->X1 = 500;
    }
    list.StoreLayout(c.mode, c.orientation, c.filter);
    // Each mode has two layouts, one per orientation: mode 1 with orientation 0 is layout 2. Mode
    // 3 gives 6, past the last one, and mode -1 with orientation 1 gives -1.
    const int k = c.mode * 2 + c.orientation;
    const bool valid = k >= 0 && k < ScreenPanelBase::kLayoutCount;
    // The validity test must stand first, as it keeps k from indexing outside the array.
    EXPECT_EQ(valid && slider.Layouts[k].X1 == 500, c.slider);
    EXPECT_EQ(valid && button.Layouts[k].X1 == 500, c.button);
    // Wiped before loading, so 500 can come back only out of the layout. In the cases with no
    // valid layout both panels must stay at 0.
    slider.X1 = button.X1 = 0;
    list.LoadLayout(c.mode, c.orientation, c.filter);
    EXPECT_EQ(slider.X1 == 500, c.slider);
    EXPECT_EQ(button.X1 == 500, c.button);
  }
}

}  // namespace

namespace {

// A panel of a box of its own that notes the zoom it was drawn with.
struct BoxPanel : ScreenPanelBase {
  BoxPanel(int type, int x1, int y1, int dx, int dy) {
    Type = type;
    X1 = x1;
    Y1 = y1;
    DX = dx;
    DY = dy;
  }
  // Touches neither the dc nor the renderer, which is why the drawing test can pass null for both.
  int Draw(CDC*, MapRendererBase*, int, int, int, int, double z, const RotatedTransform*) override {
    zoom = z;
    ++draws;
    return 0;
  }
  double zoom = 0;
  int draws = 0;
};

TEST(PanelListHits, TheTopmostShownPanelUnderThePointEdgesIncluded) {
  // The button covers 10 to 42 both ways, the bar 20 to 60 across and 20 to 40 down. The hidden
  // panel lies over both and would win if Show were ignored.
  BoxPanel button(kPanelButton, 10, 10, 32, 32), bar(kPanelScaleBar, 20, 20, 40, 20),
      hidden(kPanelTextLine, 0, 0, 99, 99);
  hidden.Show = 0;
  PanelList list;
  list.Add(&hidden);
  list.Add(&button);
  list.Add(&bar);
  struct Case {
    int x, y;
    ScreenPanelBase* found;
  } cases[] = {{10, 10, &button}, {42, 42, &button}, {43, 30, &bar},   {60, 40, &bar},
               {61, 40, nullptr}, {60, 41, nullptr}, {9, 10, nullptr}, {25, 25, &button}};
  for (const Case& c : cases) EXPECT_EQ(list.HitTest(c.x, c.y), c.found) << c.x << "," << c.y;
  // Without buttons the panel below is hit; with no panels shown none.
  list.ShowButPanel = 0;
  EXPECT_EQ(list.HitTest(25, 25), &bar);
  list.ShowAllPanel = 0;
  EXPECT_EQ(list.HitTest(30, 30), nullptr);
  // Brought to the top, the other panel is hit first.
  list.ShowAllPanel = list.ShowButPanel = 1;
  list.BringToFront(&bar);
  EXPECT_EQ(list.At(0), &bar);
  // The others move back one place and keep their order.
  EXPECT_EQ(list.At(1), &hidden);
  EXPECT_EQ(list.HitTest(25, 25), &bar);
  // This panel was never added; bringing it to the front must not add it.
  BoxPanel stranger(kPanelArrow, 0, 0, 1, 1);
  list.BringToFront(&stranger);
  EXPECT_EQ(list.Count(), 3);
}

TEST(PanelListOrder, SortByZKeepsEqualPanelsInTheirOrderAndRenumberingFollowsTheList) {
  BoxPanel a(2, 0, 0, 1, 1), b(3, 0, 0, 1, 1), c(4, 0, 0, 1, 1), d(5, 0, 0, 1, 1);
  a.IndZ = 2;
  b.IndZ = 0;
  c.IndZ = 2;
  d.IndZ = -1;
  PanelList list;
  for (ScreenPanelBase* p : {&a, &b, &c, &d}) list.Add(p);
  list.SortByZ();
  // The numbers ascend, -1, 0, 2, 2, and the two panels with 2 stay in the order they were added.
  const ScreenPanelBase* expected[] = {&d, &b, &a, &c};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.At(i), expected[i]) << i;
  // The list is now c, d, b, a, so renumbering gives a the 3.
  list.BringToFront(&c);
  list.RenumberZ();
  EXPECT_EQ(c.IndZ, 0);
  EXPECT_EQ(d.IndZ, 1);
  EXPECT_EQ(a.IndZ, 3);
}

TEST(PanelListPlaces, ClampingKeepsPanelsInsideAndMovableOnRequest) {
  struct Case {
    int x1, dx;
    int expected;
  } cases[] = {{200, 100, 140}, {-30, 100, 0}, {10, 300, 0}, {100, 40, 100}};
  for (const Case& c : cases) {
    BoxPanel p(2, c.x1, 5, c.dx, 10);
    // The return value tells whether the panel had to move.
    EXPECT_EQ(ClampPanelInto(&p, 0, 0, 240, 240), c.x1 != c.expected ? 1 : 0);
    EXPECT_EQ(p.X1, c.expected) << c.x1 << " " << c.dx;
  }
  BoxPanel low(2, 0, 300, 10, 10), high(3, 0, -5, 10, 10);
  PanelList list;
  list.Add(&low);
  list.Add(&high);
  list.ClampAll(0, 0, 240, 240);
  EXPECT_EQ(low.Y1, 230);
  EXPECT_EQ(high.Y1, 0);
  list.SetMoveAll(1);
  EXPECT_EQ(low.Move, 1);
  EXPECT_EQ(high.Move, 1);
}

TEST(PanelListFind, FromAStartPositionWithThePositionWrittenBack) {
  BoxPanel bar(kPanelScaleBar, 0, 0, 1, 1), button(kPanelButton, 0, 0, 1, 1), second(kPanelScaleBar, 0, 0, 1, 1),
      again(kPanelScaleBar, 0, 0, 1, 1);
  // Three bars share the type; this one differs by its index, so a search for index 0 must pass
  // over it.
  second.Index = 1;
  PanelList list;
  for (ScreenPanelBase* p : {&bar, &button, &second, &again}) list.Add(p);
  struct Case {
    const char* name;
    int type, index, start;  // start -99: no position given
    ScreenPanelBase* found;
    int position;
  } cases[] = {
      {"no position", kPanelScaleBar, 0, -99, &bar, -99},
      {"from the first", kPanelScaleBar, 0, 0, &bar, 0},
      {"a negative start is the first", kPanelScaleBar, 0, -5, &bar, 0},
      {"past the first, the next of that type and index", kPanelScaleBar, 0, 1, &again, 3},
      {"another index", kPanelScaleBar, 1, 0, &second, 2},
      {"none after the start", kPanelScaleBar, 1, 3, nullptr, 4},
      {"a type not there", kPanelArrow, 0, 0, nullptr, 4},
      {"a start past the end", kPanelScaleBar, 0, 9, nullptr, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int position = c.start;
    // The position is both input and output; the null pointer case checks that a caller may leave
    // it out.
    EXPECT_EQ(list.FindPanel(c.type, c.index, c.start == -99 ? nullptr : &position), c.found);
    EXPECT_EQ(position, c.start == -99 ? -99 : c.position);
  }
  EXPECT_EQ(list.Find(kPanelScaleBar, 1), &second);
}

TEST(PanelListButtons, MoveFlagsOfTheButtonsOnly) {
  BoxPanel first(kPanelButton, 0, 0, 1, 1), second(kPanelButton, 0, 0, 1, 1), bar(kPanelScaleBar, 0, 0, 1, 1);
  PanelList list;
  list.Add(&bar);
  EXPECT_EQ(list.ButtonsMovable(), 1) << "no buttons at all";
  list.Add(&first);
  list.Add(&second);
  // The second button still has its default of 0, and a single fixed button is enough for the
  // answer 0.
  first.Move = 1;
  EXPECT_EQ(list.ButtonsMovable(), 0) << "one button may not be moved";
  bar.Move = 0;
  list.SetButtonsMove(1);
  EXPECT_EQ(list.ButtonsMovable(), 1);
  EXPECT_EQ(second.Move, 1);
  EXPECT_EQ(bar.Move, 0) << "other panels keep their flag";
  bar.Move = 1;
  list.SetButtonsMove(0);
  EXPECT_EQ(first.Move + second.Move, 0);
  EXPECT_EQ(bar.Move, 1);
}

TEST(PanelListDrawing, WhileTheSliderIsDraggedEveryPanelShowsItsZoom) {
  ZoomSliderPanel slider;
  ui_fixture::RecordingHost host;
  slider.SetHost(&host);
  // One panel lies before the slider in the list and one after it. Both must get the dragged zoom,
  // so the list has to work it out before it draws the first panel.
  BoxPanel bar(kPanelScaleBar, 0, 0, 10, 10), button(kPanelButton, 0, 0, 10, 10);
  PanelList list;
  list.Add(&bar);
  list.Add(&slider);
  list.Add(&button);
  list.Draw(nullptr, nullptr, 0, 0, 0, 0, 4.0, nullptr);
  EXPECT_EQ(bar.zoom, 4.0);
  slider.Dragging = 1;
  // The position is a screen row, so the slider's own top edge is part of it.
  slider.Position = slider.Y1 + 90;
  list.Draw(nullptr, nullptr, 0, 0, 0, 0, 4.0, nullptr);
  EXPECT_DOUBLE_EQ(bar.zoom, slider.PositionToScale(slider.Position));
  EXPECT_DOUBLE_EQ(button.zoom, bar.zoom);
  list.ShowButPanel = 0;
  list.Draw(nullptr, nullptr, 0, 0, 0, 0, 4.0, nullptr);
  // The button was drawn in the first two calls only; the bar missed just the last, with all
  // panels off.
  EXPECT_EQ(button.draws, 2);
  EXPECT_EQ(bar.draws, 3);
  list.ShowAllPanel = 0;
  list.Draw(nullptr, nullptr, 0, 0, 0, 0, 4.0, nullptr);
  EXPECT_EQ(bar.draws, 3);
}

class PanelListKeys : public ui_fixture::SettingsTest {};

TEST_F(PanelListKeys, TheSwitchesAndTheStackingSurviveAStoreAndALoad) {
  ScaleBarPanel bar;
  TextLinePanel line;
  PanelList list;
  list.Add(&bar);
  list.Add(&line);
  list.ShowButPanel = 0;
  list.AutoMovePanel = 0;
  list.BringToFront(&line);
  // The new order must be put into the IndZ numbers before the store, because SortByZ rebuilds it
  // from them after the load.
  list.RenumberZ();
  ASSERT_EQ(list.Settings(Pair(), 0), 0);
  EXPECT_EQ(Value(1, "ShowButPanel"), "0");
  EXPECT_EQ(Value(1, "ShowAllPanel"), "1");
  EXPECT_EQ(Value(1, "AutoMovePanel"), "0");
  Reopen();

  ScaleBarPanel bar2;
  TextLinePanel line2;
  PanelList again;
  // Added in the old order, bar first, so the line can reach the top only through the loaded
  // numbers.
  again.Add(&bar2);
  again.Add(&line2);
  ASSERT_EQ(again.Settings(Pair(), 1), 0);
  again.SortByZ();
  EXPECT_EQ(again.At(0), &line2);
  EXPECT_EQ(again.ShowButPanel, 0);
  EXPECT_EQ(again.AutoMovePanel, 0);
  EXPECT_EQ(list.Settings(nullptr, 1), -1);
}

}  // namespace
