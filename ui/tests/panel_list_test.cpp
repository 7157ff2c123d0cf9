// The panel list's exchange of the panels' rectangles with their layouts.
#include "ui/panel_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
      for (PanelLayout& l : p->Layouts) l = PanelLayout{1, 1, 1, 1, 1};
      p->X1 = 500;
    }
    list.StoreLayout(c.mode, c.orientation, c.filter);
    const int k = c.mode * 2 + c.orientation;
    const bool valid = k >= 0 && k < ScreenPanelBase::kLayoutCount;
    EXPECT_EQ(valid && slider.Layouts[k].X1 == 500, c.slider);
    EXPECT_EQ(valid && button.Layouts[k].X1 == 500, c.button);
    slider.X1 = button.X1 = 0;
    list.LoadLayout(c.mode, c.orientation, c.filter);
    EXPECT_EQ(slider.X1 == 500, c.slider);
    EXPECT_EQ(button.X1 == 500, c.button);
  }
}

}  // namespace
