// Class-library wrappers: ownership, the previous objects SelectObject hands
// back, temporary wrappers and window DCs.
#include <gtest/gtest.h>

#include "platform/gdi/afxgdi.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using namespace gdi::test;

// Exercises the pen, brush, bitmap, font and device-context wrappers against the plain handle
// calls beneath them. Each test builds wrappers, then asks through the handles whether the
// object's life and contents match what the wrapper reports. Where a destructor is under test, the
// handle is copied to a variable outside the scope first, since the wrapper is gone by the time it
// is checked. The selection test puts the old objects back before its pens and bitmap are
// destroyed.
TEST(AfxGdi, WrappersOwnTheirHandles) {
  HGDIOBJ handle;
  {
    CPen pen(PS_SOLID, 2, kRed);
    handle = pen.GetSafeHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_PEN));
    LOGPEN lp{};
    pen.GetLogPen(&lp);
    EXPECT_EQ(lp.lopnWidth.x, 2);
  }
  EXPECT_EQ(GetObjectType(handle), 0u);
  CBrush brush;
  EXPECT_TRUE(brush.CreateSolidBrush(kBlue));
  // Detach passes ownership to the caller, who must delete b itself. The emptied wrapper has
  // nothing left to delete, so its own DeleteObject reports failure.
  HGDIOBJ b = brush.Detach();
  EXPECT_EQ(brush.GetSafeHandle(), nullptr);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_FALSE(brush.DeleteObject());
}

TEST(AfxGdi, SelectObjectHandsBackThePreviousWrapper) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  CDC* screen = nullptr;
  {
    CClientDC sdc(nullptr);
    screen = &sdc;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(screen, 10, 10));
  }
  CBitmap* oldBitmap = dc.SelectObject(&bitmap);
  ASSERT_NE(oldBitmap, nullptr);
  CPen pen(PS_SOLID, 1, kRed);
  CPen* oldPen = dc.SelectObject(&pen);
  ASSERT_NE(oldPen, nullptr);
  EXPECT_EQ(oldPen->GetSafeHandle(), GetStockObject(BLACK_PEN));
  // An owned object comes back as its own wrapper.
  CPen other(PS_SOLID, 1, kBlue);
  EXPECT_EQ(dc.SelectObject(&other), &pen);
  EXPECT_EQ(dc.GetCurrentPen(), &other);
  EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(pen.GetSafeHandle())), &pen);
  // With the black stock pen back in the DC, the line drawn below comes out black, not red or
  // blue.
  dc.SelectObject(oldPen);
  dc.FillSolidRect(0, 0, 10, 10, kGreen);
  EXPECT_EQ(dc.GetBkColor(), kWhite);  // unchanged by the fill
  EXPECT_EQ(dc.GetPixel(9, 9), kGreen);
  dc.MoveTo(0, 5);
  dc.LineTo(10, 5);
  EXPECT_EQ(dc.GetPixel(4, 5), kBlack);
  // LineTo leaves out its end pixel but still moves the position there, so x is 10, one past the
  // last column.
  EXPECT_EQ(dc.GetCurrentPosition().x, 10);
  const CSize ext = dc.GetTextExtent(u"abc", 3);
  EXPECT_GT(ext.cx, 0);
  dc.SelectObject(oldBitmap);
  // oldPen and oldBitmap are temporary wrappers that this call frees, so their last use has to
  // come before it.
  CGdiObject::DeleteTempMap();
  // The temporary wrapper is gone but its handle lives on.
  EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0u);
  EXPECT_EQ(CDC::FromHandle(dc.GetSafeHdc()), &dc);
}

TEST(AfxGdi, PatternBrushesAndPointFonts) {
  CBitmap pattern;
  ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 32, nullptr));
  BITMAP bm{};
  EXPECT_GT(pattern.GetBitmap(&bm), 0);
  EXPECT_EQ(bm.bmWidth, 8);
  CBrush brush(&pattern);
  EXPECT_EQ(brush.GetObjectType(), static_cast<UINT>(OBJ_BRUSH));
  LOGBRUSH lb{};
  brush.GetLogBrush(&lb);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_PATTERN));
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, u"Arial Cyr"));
  LOGFONTW lf{};
  font.GetLogFont(&lf);
  lf.lfWeight = FW_BOLD;
  CFont bold;
  EXPECT_TRUE(bold.CreateFontIndirect(&lf));
  LOGFONTW back{};
  bold.GetLogFont(&back);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfHeight, lf.lfHeight);
}

struct FakeWindow {
  HWND GetSafeHwnd() const { return nullptr; }
};

TEST(AfxGdi, WindowDCsReleaseTheirHandles) {
  HDC handle;
  {
    FakeWindow w;
    CWindowDC dc(&w);
    handle = dc.GetSafeHdc();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), gdi::GetScreenMetrics().dpiY);
  }
  EXPECT_EQ(GetObjectType(handle), 0u);
}

}  // namespace
