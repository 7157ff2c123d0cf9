// The renderer's surfaces, view record, icon table and label font.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/service_slot.h"
#include "render/map_renderer.h"
#include "render/tests/render_test_util.h"

namespace {

using rtest::kBlack;
using rtest::kGreen;
using rtest::kRed;
using rtest::kWhite;

// Measures the bitmap that is selected into the DC, not the DC's own idea of its size. The record
// starts zeroed, so a failed query gives 0 x 0.
SIZE SelectedBitmapSize(CDC* dc) {
  BITMAP bm{};
  GetObjectW(GetCurrentObject(dc->GetSafeHdc(), OBJ_BITMAP), sizeof bm, &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

TEST(MapRendererSurfaces, AreMadeAtTheScreenSize) {
  // The scope stands in for the screen with a width, a height and a DPI, and has to exist before
  // Init reads them.
  rtest::ScreenScope screen(200, 150, 96);
  MapRenderer r;
  EXPECT_EQ(r.GetWidth(), 0);
  EXPECT_EQ(r.GetHeight(), 0);
  ASSERT_EQ(r.Init(1), 0);
  EXPECT_EQ(r.GetWidth(), 200);
  EXPECT_EQ(r.GetHeight(), 150);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(r.GetSurface(i), nullptr);
    const SIZE s = SelectedBitmapSize(r.GetSurface(i));
    EXPECT_EQ(s.cx, 200);
    EXPECT_EQ(s.cy, 150);
  }
  // An index outside 0 to 2 gives a null pointer. A valid index without a surface, as below, gives
  // a DC object whose handle is null, so callers have two cases to tell apart.
  EXPECT_EQ(r.GetSurface(3), nullptr);
  EXPECT_EQ(r.GetSurface(-1), nullptr);
  // A renderer made without surfaces (the map buffer's) has none.
  MapRenderer buffer;
  EXPECT_EQ(buffer.Init(0), 0);
  EXPECT_EQ(buffer.GetWidth(), 0);
  EXPECT_EQ(buffer.GetSurface(0)->GetSafeHdc(), nullptr);
}

TEST(MapRendererSurfaces, ClearFillsWithTheBackgroundColours) {
  rtest::ScreenScope screen(40, 30, 96);
  MapRenderer r;
  ASSERT_EQ(r.Init(1), 0);
  EXPECT_EQ(r.GetBackColor(), kWhite);
  EXPECT_EQ(r.SetBackColor(kGreen), 0);
  EXPECT_EQ(r.GetBackColor(), kGreen);
  // Black is neither the set colour nor white, so a surface that is still black was not cleared.
  auto paint = [&](COLORREF c) {
    for (int i = 0; i < 3; ++i) r.GetSurface(i)->FillSolidRect(0, 0, 40, 30, c);
  };
  // Out of range: nothing.
  paint(kBlack);
  // A wrong index is ignored and still reports 0. Only -1 means all the surfaces, so -2 must do
  // nothing.
  EXPECT_EQ(r.ClearSurface(3), 0);
  EXPECT_EQ(r.ClearSurface(-2), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.GetSurface(i)->GetPixel(5, 5), kBlack);
  // One surface.
  EXPECT_EQ(r.ClearSurface(1), 0);
  EXPECT_EQ(r.GetSurface(0)->GetPixel(5, 5), kBlack);
  // Surface 1 turns white although the set colour is green by now.
  EXPECT_EQ(r.GetSurface(1)->GetPixel(39, 29), kWhite);
  EXPECT_EQ(r.GetSurface(2)->GetPixel(5, 5), kBlack);
  // All: only surface 0 takes the set colour.
  paint(kBlack);
  EXPECT_EQ(r.ClearSurface(-1), 0);
  EXPECT_EQ(r.GetSurface(0)->GetPixel(0, 0), kGreen);
  EXPECT_EQ(r.GetSurface(0)->GetPixel(39, 29), kGreen);
  EXPECT_EQ(r.GetSurface(1)->GetPixel(39, 29), kWhite);
  EXPECT_EQ(r.GetSurface(2)->GetPixel(0, 0), kWhite);
}

TEST(MapRendererSurfaces, BlitCopiesTheInclusiveBox) {
  rtest::ScreenScope screen(40, 30, 96);
  MapRenderer r;
  ASSERT_EQ(r.Init(1), 0);
  r.GetSurface(0)->FillSolidRect(0, 0, 40, 30, kRed);
  r.GetSurface(2)->FillSolidRect(0, 0, 40, 30, kGreen);
  rtest::Canvas canvas(20, 20);
  // The box runs from 2 to 5 and from 3 to 7 with both ends included, so it is 4 by 5 pixels.
  EXPECT_EQ(r.BlitToDC(canvas.dc(), 0, 0, 2, 3, 5, 7), 0);
  EXPECT_EQ(canvas.Count(kRed), 4 * 5);
  EXPECT_EQ(canvas.At(2, 3), kRed);
  EXPECT_EQ(canvas.At(5, 7), kRed);
  EXPECT_EQ(canvas.At(6, 7), kWhite);
  // Equal corners still copy one pixel, which raises the count from 20 to 21.
  EXPECT_EQ(r.BlitToDC(canvas.dc(), 0, 0, 10, 10, 10, 10), 0);
  EXPECT_EQ(canvas.Count(kRed), 21);

  // The recorder keeps the calls themselves, so the source position and the source DC can be
  // checked as well as the result.
  rtest::Recorder rec;
  // The inclusive target 10 to 19 by 20 to 24 becomes a rectangle whose right and bottom edges, 20
  // and 25, are exclusive.
  EXPECT_EQ(r.BlitSurface(2, rec.dc(), 7, 8, 10, 20, 19, 24), 0);
  ASSERT_EQ(rec.Of(gdi::DrawOp::BitBlt).size(), 1u);
  const gdi::DrawCall* blit = rec.Of(gdi::DrawOp::BitBlt)[0];
  EXPECT_EQ(blit->rect.left, 10);
  EXPECT_EQ(blit->rect.top, 20);
  EXPECT_EQ(blit->rect.right, 20);   // 10 wide
  EXPECT_EQ(blit->rect.bottom, 25);  // 5 high
  EXPECT_EQ(blit->source.left, 7);
  EXPECT_EQ(blit->source.top, 8);
  EXPECT_EQ(blit->rop, SRCCOPY);
  EXPECT_EQ(blit->object, r.GetSurface(2)->GetSafeHdc());

  rec.Clear();
  // Unlike in ClearSurface, -1 has no special meaning here: it is one more wrong index, which
  // draws nothing and returns 0. Only a missing target is an error.
  EXPECT_EQ(r.BlitSurface(3, rec.dc(), 0, 0, 0, 0, 5, 5), 0);
  EXPECT_EQ(r.BlitSurface(-1, rec.dc(), 0, 0, 0, 0, 5, 5), 0);
  EXPECT_TRUE(rec.Calls().empty());
  EXPECT_EQ(r.BlitSurface(0, nullptr, 0, 0, 0, 0, 5, 5), -1);
  EXPECT_EQ(r.BlitToDC(nullptr, 0, 0, 0, 0, 5, 5), -1);
}

TEST(MapRendererView, RecordsWhatSurfaceZeroShows) {
  MapRenderer r;
  // The nines make sure that GetViewWindow really writes its outputs, even when the values are
  // zero.
  std::int32_t window[4] = {9, 9, 9, 9};
  double zoom = 9.0;
  r.GetViewWindow(window, &zoom);
  EXPECT_EQ(zoom, 0.0);
  EXPECT_EQ(window[0], 0);
  EXPECT_EQ(window[3], 0);

  const std::int32_t shown[4] = {100, -200, 300, 400};
  // The returned pointer leads to the zoom the renderer has stored.
  double* stored = r.SetViewWindow(shown, 2.5);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, 2.5);
  r.GetViewWindow(window, &zoom);
  EXPECT_EQ(window[1], -200);
  EXPECT_EQ(window[2], 300);
  EXPECT_EQ(zoom, 2.5);
  r.GetViewWindow(nullptr, nullptr);  // nothing, no crash
  double onlyZoom = 0;
  // Each output is optional by itself, so a caller can ask for the zoom alone.
  r.GetViewWindow(nullptr, &onlyZoom);
  EXPECT_EQ(onlyZoom, 2.5);

  // Close forgets the window so that the next pass redraws surface 0.
  EXPECT_EQ(r.Close(), 0);
  r.GetViewWindow(window, &zoom);
  // A closed renderer reports -1, while a new one reports 0; neither can equal the zoom of a real
  // view.
  EXPECT_EQ(zoom, -1.0);
  for (int v : window) EXPECT_EQ(v, 0);

  r.SetViewWindow(shown, 1.0);
  // A null window clears the four stored coordinates, yet the zoom is still taken over.
  r.SetViewWindow(nullptr, 3.0);
  r.GetViewWindow(window, &zoom);
  EXPECT_EQ(window[0], 0);
  EXPECT_EQ(zoom, 3.0);
}

TEST(MapRendererView, ReleaseAndRecreateSurfaces) {
  rtest::ScreenScope screen(40, 30, 96);
  MapRenderer r;
  ASSERT_EQ(r.Init(1), 0);
  EXPECT_EQ(r.ReleaseSurfaces(), 0);
  // Releasing drops the handles but keeps the three DC objects, so a pointer from GetSurface is
  // not null afterwards.
  EXPECT_EQ(r.GetSurface(0)->GetSafeHdc(), nullptr);
  rtest::Recorder rec;
  EXPECT_EQ(r.BlitToDC(rec.dc(), 0, 0, 0, 0, 5, 5), 0);  // nothing to copy from
  EXPECT_EQ(r.ClearSurface(-1), 0);
  // The surfaces can be made again without another Init; the size comes from the screen once more.
  EXPECT_EQ(r.CreateSurfaces(), 0);
  EXPECT_NE(r.GetSurface(0)->GetSafeHdc(), nullptr);
  EXPECT_EQ(SelectedBitmapSize(r.GetSurface(1)).cx, 40);
  // Made again while they exist: replaced, not leaked.
  EXPECT_EQ(r.CreateSurfaces(), 0);
  EXPECT_EQ(SelectedBitmapSize(r.GetSurface(2)).cy, 30);
}

// Icon ids of the actions of the test: action 1 has both icons, action 2 a
// large icon whose resource is missing.
int LargeIcon(int action) { return action == 1 ? 62001 : action == 2 ? 62002 : 0; }
int SmallIcon(int action) { return action == 1 ? 62011 : 0; }

// Supplies the icon resources and the action-to-icon service that Init uses to fill its table.
// Both must be in place before a test calls Init.
class MapRendererIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    rtest::AddResource(ResKind::Icon, 62001, rtest::MakePng(32, 32, rtest::Solid(kRed)));
    rtest::AddResource(ResKind::Icon, 62011, rtest::MakePng(16, 16, rtest::Solid(kRed)));
    rtest::AddResource(ResKind::Icon, MapRenderer::kMarkerIconId, rtest::MakePng(32, 32, rtest::Solid(kGreen)));
    InstallService<ActionIconSource>(&icons_);
  }
  // The installed source is a member of this fixture, so the service is emptied before the fixture
  // goes away.
  void TearDown() override { InstallService<ActionIconSource>(nullptr); }

  // GetIconInfo hands out its own copies of the two bitmaps, which the caller must delete, so the
  // size is read first. An icon without a colour bitmap is measured by its mask.
  static SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return SIZE{0, 0};
    const BITMAP bm = rtest::BitmapInfo(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return SIZE{bm.bmWidth, bm.bmHeight};
  }

  ActionIconSource icons_{LargeIcon, SmallIcon};
};

TEST_F(MapRendererIcons, OneEntryPerActionCodeLoadedOnce) {
  rtest::ScreenScope screen(40, 30, 96);
  MapRenderer r;
  // Init(0) makes no surfaces but still loads the icons.
  ASSERT_EQ(r.Init(0), 0);
  IconTable* table = r.GetIconTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Count, 60);
  EXPECT_EQ(table->Entries[0].Large, nullptr);
  EXPECT_EQ(table->Entries[0].Width, 0);
  EXPECT_NE(table->Entries[1].Large, nullptr);
  EXPECT_NE(table->Entries[1].Small, nullptr);
  EXPECT_EQ(table->Entries[1].Width, 32);
  EXPECT_EQ(table->Entries[1].Height, 32);
  // A missing icon keeps its entry so that indexes stay action codes.
  EXPECT_EQ(table->Entries[2].Large, nullptr);
  EXPECT_EQ(table->Entries[2].Width, 0);
  EXPECT_NE(r.GetMarkerIcon(), nullptr);

  // Equal handles after the second Init show that the icons were kept, not loaded again. The table
  // pointer taken before it stays in use too.
  const HICON first = table->Entries[1].Large;
  const HICON marker = r.GetMarkerIcon();
  ASSERT_EQ(r.Init(0), 0);
  EXPECT_EQ(table->Count, 60);
  EXPECT_EQ(table->Entries[1].Large, first);
  EXPECT_EQ(r.GetMarkerIcon(), marker);
}

TEST_F(MapRendererIcons, ScaledToTheScreen) {
  // 192 DPI is twice the base of 96, so 32-pixel icons become 64 and the 16-pixel one becomes 32.
  rtest::ScreenScope screen(40, 30, 192);
  MapRenderer r;
  ASSERT_EQ(r.Init(0), 0);
  const IconEntry& e = r.GetIconTable()->Entries[1];
  EXPECT_EQ(e.Width, 64);
  EXPECT_EQ(e.Height, 64);
  EXPECT_EQ(IconSize(e.Large).cx, 64);
  EXPECT_EQ(IconSize(e.Small).cy, 32);
  EXPECT_EQ(IconSize(r.GetMarkerIcon()).cx, 64);
}

TEST_F(MapRendererIcons, WithoutIconSourceEveryEntryIsEmpty) {
  // SetUp has already installed the source, so it has to be taken away before Init looks for it.
  InstallService<ActionIconSource>(nullptr);
  MapRenderer r;
  ASSERT_EQ(r.Init(0), 0);
  EXPECT_EQ(r.GetIconTable()->Count, 60);
  for (int k = 0; k < 60; ++k) EXPECT_EQ(r.GetIconTable()->Entries[k].Large, nullptr);
}

class LabelFont : public ::testing::Test {
 protected:
  // The angles are set to 900 on purpose: CreateLabelFont has to reset them to 0, which could not
  // be seen if they started at 0.
  LOGFONTW Description(LONG height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    const char16_t face[] = u"Tahoma";
    // The terminator is not copied; it is there already because the structure starts zeroed.
    for (int i = 0; face[i] != 0; ++i) lf.lfFaceName[i] = face[i];
    return lf;
  }
  MapRenderer r_;
};

TEST_F(LabelFont, HeightInTenthsOfAPointBecomesPixels) {
  struct Case {
    LONG tenths;
    double factor;
    int dpi;
    LONG pixels;
  };
  // A tenth of a point is 1/720 inch, so 240 at 96 DPI gives 240 * 96 / 720 = 32 pixels, whatever
  // the sign. The factor divides: 80 gives 10.67, and over 3 that is 3.56, rounded to 4. Results
  // below one pixel are raised to 1.
  const Case cases[] = {
      {-240, 1.0, 96, 32},  {240, 1.0, 96, 32},  {-240, 2.0, 96, 16}, {-240, 1.0, 192, 64},
      {-240, 0.5, 96, 64},  {1, 1.0, 96, 1},     {0, 1.0, 96, 1},     {-80, 3.0, 96, 4},
      {-240, 0.0, 96, 32},  // no factor: taken as 1
  };
  for (const Case& c : cases) {
    rtest::ScreenScope screen(40, 30, c.dpi);
    rtest::Canvas canvas(4, 4);
    const LOGFONTW lf = Description(c.tenths);
    // Success is 1 here, not 0 as in most of the renderer's calls.
    EXPECT_EQ(r_.CreateLabelFont(&lf, canvas.dc(), c.factor, kRed), 1);
    LabelFontHolder& h = r_.GetLabelFont();
    EXPECT_EQ(h.LogFont.lfHeight, c.pixels) << c.tenths << " " << c.factor << " " << c.dpi;
    EXPECT_EQ(h.LogFont.lfEscapement, 0);
    EXPECT_EQ(h.LogFont.lfOrientation, 0);
    EXPECT_EQ(h.Dc, canvas.dc());
    EXPECT_EQ(h.TextColour, kRed);
    // The call also changes the DC's text colour, beyond storing it in the holder.
    EXPECT_EQ(canvas.dc()->GetTextColor(), kRed);
    ASSERT_NE(h.Font.GetSafeHandle(), nullptr);
    // Reading the description back from the font proves that the font itself was made with the new
    // height, not just the stored record.
    LOGFONTW made{};
    h.Font.GetLogFont(&made);
    EXPECT_EQ(made.lfHeight, c.pixels);
  }
}

TEST_F(LabelFont, SetAngleRemakesOnlyOnChange) {
  rtest::Canvas canvas(4, 4);
  const LOGFONTW lf = Description(-100);
  r_.CreateLabelFont(&lf, canvas.dc(), 1.0, kBlack);
  LabelFontHolder& h = r_.GetLabelFont();
  const HGDIOBJ first = h.Font.GetSafeHandle();
  // The angle is already 0 because CreateLabelFont dropped the 900 of the description, so the same
  // font handle must remain.
  EXPECT_EQ(h.SetAngle(0), 1);
  EXPECT_EQ(h.Font.GetSafeHandle(), first);
  // Angles are in tenths of a degree, so this is 45 degrees. Both angle fields must move together,
  // and the height must survive the remake.
  EXPECT_EQ(h.SetAngle(450), 1);
  EXPECT_EQ(h.LogFont.lfEscapement, 450);
  EXPECT_EQ(h.LogFont.lfOrientation, 450);
  LOGFONTW made{};
  h.Font.GetLogFont(&made);
  EXPECT_EQ(made.lfEscapement, 450);
  EXPECT_EQ(made.lfHeight, h.LogFont.lfHeight);
}

TEST(MapRendererFactory, MakesARendererWithItsWorkingArray) {
  std::unique_ptr<MapRenderer> r = CreateMapRenderer();
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r->WorkPoints(), nullptr);
  EXPECT_NE(GetScreenDpiX(), 0);
  // The base answers as a renderer that draws nothing.
  MapRendererBase base;
  // The base reports success from Init but has no surfaces or icons, so callers must be ready for
  // null pointers from it.
  EXPECT_EQ(base.Init(1), 0);
  EXPECT_EQ(base.GetSurface(0), nullptr);
  EXPECT_EQ(base.GetIconTable(), nullptr);
  EXPECT_EQ(base.DrawSign(nullptr, 1, 0, 0, 5, 5, 0), -1);
  EXPECT_EQ(base.SetViewWindow(nullptr, 1.0), nullptr);
  EXPECT_EQ(base.Spare1(), 0);
  EXPECT_EQ(base.Spare2(), -1);
  // The real renderer overrides this one: the base answers -1.
  EXPECT_EQ(r->Spare2(), 0);
  EXPECT_EQ(r->Spare3(), 0);
}

}  // namespace
