/*
 * Fixes the answers of a MapHost that has no engine: the zoom values are constant, operations that
 * report a result answer -1, and those without one have no effect.
 */
#include "mapdata/maphost.h"

#include <gtest/gtest.h>

namespace {

TEST(MapHost, BareDefaults) {
  MapHost host;
  EXPECT_EQ(host.GetFitZoom(), 64.0);
  EXPECT_EQ(host.GetMinZoom(), 0.5);
  // The result is the zoom in force, not the one asked for; 7.0 is ignored and the zoom stays 1.0.
  EXPECT_EQ(host.SetZoom(7.0), 1.0);
  EXPECT_EQ(host.GetZoom(), 1.0);
  EXPECT_EQ(host.GetEngine(), nullptr);
  EXPECT_EQ(host.IsHeadingUp(), 0);
  EXPECT_EQ(host.IsFullScreen(), 0);
  EXPECT_EQ(host.SetFullScreenSip(), 0);

  int a = 5, b = 6;
  // The action fails but still zeroes the outputs it is given, unlike the geometry calls below,
  // which leave theirs alone. Null outputs are accepted.
  EXPECT_EQ(host.RunStateAction(33, &a, &b), -1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(host.RunStateAction(33, nullptr, nullptr), -1);

  double x1 = 1, y1 = 2, x2 = 3, y2 = 4;
  EXPECT_EQ(host.GetObjectGeometry(0x01000010u, &x1, &y1, &x2, &y2), -1);
  EXPECT_EQ(host.GetViewWindow(&x1, &y1, &x2, &y2), -1);
  EXPECT_EQ(x1, 1);  // outputs untouched

  // The calls run here, in list order, while the array is filled. The loop afterwards merely
  // compares, so a failure does not name the call.
  const int minusOne[] = {
      host.ShowObjectInfo(1),         host.ZoomToRect(0, 0, 1, 1),   host.ScrollTo(1, 1),
      host.MoveMap(nullptr),          host.ShowBookmarks(nullptr, 0, 0, nullptr),
      host.FitRoute(),                host.RunAction(3, nullptr),    host.EditEdge(nullptr, nullptr),
      host.AutoScale(nullptr, nullptr, 1, 0.0, 0, 1.0),              host.SetStartByObject(1),
      host.SetFinishByObject(1),      host.SetStartAtPoint(nullptr), host.SetFinishAtPoint(nullptr),
      host.AddBookmarkAt(1, u"x", nullptr, 0),                       host.SetFullScreen(1),
      host.AddBookmark(),             host.MarkObject(1),            host.ClearMarks(),
  };
  for (int r : minusOne) EXPECT_EQ(r, -1);

  // Operations without a result do nothing (and do not crash).
  host.RedrawNow();
  host.ShowHelp();
  host.Invalidate();
  host.EditSoftButtons(1);
  host.RouteStatus(1);
  host.Reserved();
  host.ShowHint(u"hint", 1, 2);
  host.SetPanelText(u"text");
  host.RegisterHotKeys();
  host.UnregisterHotKeys();
  host.ApplyFullScreen();
  host.LayoutButtonPanel();
  host.PlanRoute();
  host.ShowPanelPage(6, 0, 1);
  host.LoadSettings(1);
}

}  // namespace
