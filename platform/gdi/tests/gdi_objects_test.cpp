// Device contexts and objects: default state, selection, deletion rules,
// object queries and device capabilities.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/gdi/wingdi.h"

namespace {

using namespace gdi::test;

// Stock objects keep one handle for the life of the process, so comparing handles is enough to
// show which pen, brush and font a new DC holds.
TEST(DeviceContext, MemoryDCStartsWithGdiDefaults) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetTextColor(dc), kBlack);
  EXPECT_EQ(GetBkColor(dc), kWhite);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
  EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_TOP | TA_LEFT));
  // Starting from -1 makes the zeros below meaningful: they can come only from the two calls
  // having written the points.
  POINT org{-1, -1}, pos{-1, -1};
  EXPECT_TRUE(GetBrushOrgEx(dc, &org));
  EXPECT_TRUE(GetCurrentPositionEx(dc, &pos));
  EXPECT_EQ(org.x, 0);
  EXPECT_EQ(org.y, 0);
  EXPECT_EQ(pos.x, 0);
  EXPECT_EQ(pos.y, 0);
  // The initial bitmap is a 1 x 1 monochrome one.
  BITMAP bm{};
  // The byte count is asserted, not just expected, because after a failed call bm would hold its
  // zero initialiser and the field checks would mean nothing.
  ASSERT_EQ(GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  LOGPEN lp{};
  ASSERT_GT(GetObjectW(GetCurrentObject(dc, OBJ_PEN), sizeof(lp), &lp), 0);
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(lp.lopnWidth.x, 1);
  EXPECT_EQ(lp.lopnColor, kBlack);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_TRUE(DeleteDC(dc));
  // A type of 0 means that the handle names no object any more, which is how these tests tell that
  // something is really gone.
  EXPECT_EQ(GetObjectType(dc), 0u);
}

// The previous value doubles as the success sign. That works because 0 is no valid raster
// operation, background mode or fill mode, so a setter can return it for a refused argument.
TEST(DeviceContext, SettersReturnThePreviousValueAndRejectBadOnes) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetROP2(dc, R2_MASKPEN), R2_COPYPEN);
  EXPECT_EQ(SetROP2(dc, R2_COPYPEN), R2_MASKPEN);
  // The codes run from R2_BLACK (1) to R2_WHITE (16), so 0 and 17 are the nearest values outside
  // on either side. The read that follows shows that a refused call leaves the mode as it was.
  EXPECT_EQ(SetROP2(dc, 0), 0);
  EXPECT_EQ(SetROP2(dc, 17), 0);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
  EXPECT_EQ(SetPolyFillMode(dc, 3), 0);
  EXPECT_EQ(SetTextColor(dc, kRed), kBlack);
  EXPECT_EQ(SetBkColor(dc, kBlue), kWhite);
  POINT prev{};
  EXPECT_TRUE(SetBrushOrgEx(dc, 3, 5, &prev));
  EXPECT_TRUE(MoveToEx(dc, 7, 9, &prev));
  // prev was filled by SetBrushOrgEx first and is overwritten by MoveToEx, so this is the pen
  // position before the move, not the old brush origin.
  EXPECT_EQ(prev.x, 0);
  POINT pos{};
  GetCurrentPositionEx(dc, &pos);
  EXPECT_EQ(pos.x, 7);
  EXPECT_EQ(pos.y, 9);
  DeleteDC(dc);
}

// Failure looks different from call to call: 0 for setters and queries, FALSE for drawing and
// deletion, null for selection and CLR_INVALID for pixels.
TEST(DeviceContext, CallsOnBadHandlesFailQuietly) {
  // A non-null value that no create call here returned, so a null check alone cannot reject it.
  HDC bogus = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x123456789));
  EXPECT_EQ(SetROP2(bogus, R2_COPYPEN), 0);
  EXPECT_FALSE(Rectangle(bogus, 0, 0, 5, 5));
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
  EXPECT_EQ(SelectObject(bogus, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_FALSE(DeleteDC(nullptr));
  // Size 0 with a null buffer asks a live object for its size, but a bad handle still gives 0.
  EXPECT_EQ(GetObjectW(bogus, 0, nullptr), 0);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
  // A deleted handle is dead for good, even when its slot is reused.
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  ASSERT_TRUE(DeleteObject(pen));
  HPEN other = CreatePen(PS_SOLID, 1, kBlue);
  // The second pen is made right after the first is freed, when the slot is most likely to be
  // taken again. If the handle value came back too, stale copies of the old handle would silently
  // name the blue pen.
  EXPECT_NE(pen, other);
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(GetObjectType(other), static_cast<DWORD>(OBJ_PEN));
  DeleteObject(other);
}

// SelectObject finds the slot to replace from the kind of the object, so a pen never displaces a
// brush. Each call hands back what the slot held: the stock pen, then p1, then p2.
TEST(Objects, SelectObjectReturnsThePreviousObjectOfEachKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN p1 = CreatePen(PS_SOLID, 2, kRed), p2 = CreatePen(PS_DASH, 1, kBlue);
  HBRUSH b1 = CreateSolidBrush(kGreen);
  LOGFONTW lf{};
  lf.lfHeight = 20;
  HFONT f1 = CreateFontIndirectW(&lf);
  HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ pen0 = SelectObject(dc, p1);
  EXPECT_EQ(pen0, GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, p2), p1);
  // Putting the first pen back also frees p2, so from here on neither of the test's pens is held
  // by the DC.
  EXPECT_EQ(SelectObject(dc, pen0), p2);
  EXPECT_EQ(SelectObject(dc, b1), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, f1), GetStockObject(SYSTEM_FONT));
  HGDIOBJ bm0 = SelectObject(dc, bm);
  EXPECT_NE(bm0, nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bm);
  // Restore in reverse order, then delete: every deletion succeeds.
  EXPECT_EQ(SelectObject(dc, bm0), bm);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // DeleteObject returns TRUE here because the DC holds none of these objects now. For one still
  // selected it would return FALSE and put the deletion off.
  EXPECT_TRUE(DeleteObject(p1));
  EXPECT_TRUE(DeleteObject(p2));
  EXPECT_TRUE(DeleteObject(b1));
  EXPECT_TRUE(DeleteObject(f1));
  EXPECT_TRUE(DeleteObject(bm));
  DeleteDC(dc);
}

// A bitmap counts the DCs that hold it, and its deletion waits for the last of them. Windows
// itself allows one DC per bitmap, so code that relies on sharing depends on this engine's rule.
TEST(Objects, BitmapSelectsIntoSeveralMemoryDCsButNoScreenDC) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateBitmap(8, 8, 1, 32, nullptr);
  HGDIOBJ oldA = SelectObject(a, bm);
  HGDIOBJ oldB = SelectObject(b, bm);
  ASSERT_NE(oldA, nullptr);
  ASSERT_NE(oldB, nullptr);
  HDC screen = GetDC(nullptr);
  // Null is the refusal: a screen DC draws on the screen's surface and does not take a bitmap in
  // its place.
  EXPECT_EQ(SelectObject(screen, bm), nullptr);
  ReleaseDC(nullptr, screen);
  // Both draw on the same pixels.
  SetPixel(a, 1, 1, RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(b, 1, 1), RGB(255, 0, 0));
  // Deleted while held: freed when the last DC lets go of it.
  EXPECT_FALSE(DeleteObject(bm));
  // Deleting the DC releases the bitmap without selecting oldA back first. DC b still holds it, so
  // the handle must stay valid.
  DeleteDC(a);
  EXPECT_EQ(GetObjectType(bm), static_cast<DWORD>(OBJ_BITMAP));
  // This drops the last hold, and the deletion asked for earlier happens now, without a second
  // DeleteObject.
  SelectObject(b, oldB);
  EXPECT_EQ(GetObjectType(bm), 0u);
  DeleteDC(b);
}

TEST(Objects, DrawingUsesWhatWasSelectedLast) {
  // Pen, brush and bitmap swapped in turn, objects deleted and made again
  // between the drawings: each drawing shows the objects selected then.
  Canvas c(8, 8);
  HBITMAP other = CreateBitmap(8, 8, 1, 32, nullptr);
  struct Step {
    COLORREF pen, brush;
    bool onOther;
  };
  // The pen colour changes at every step, and the third step also moves to the other bitmap and
  // back. A drawing that still used the object or target of the step before would therefore show a
  // wrong colour.
  const Step steps[] = {{kRed, kBlack, false}, {kBlack, kRed, false}, {kRed, kRed, true}, {kBlack, kWhite, false}};
  for (const Step& step : steps) {
    HPEN pen = CreatePen(PS_SOLID, 1, step.pen);
    HBRUSH brush = CreateSolidBrush(step.brush);
    HGDIOBJ oldPen = SelectObject(c.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(c.dc(), brush);
    // Null records that the canvas's own bitmap stayed selected, so there is nothing to put back
    // after the drawing.
    HGDIOBJ oldBitmap = step.onOther ? SelectObject(c.dc(), other) : nullptr;
    Rectangle(c.dc(), 0, 0, 6, 6);
    // The box 0..6 leaves out its right and bottom edge, so the outline runs along rows and
    // columns 0 and 5. Pixel (0, 0) is pen and (3, 3) is brush.
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), step.pen);
    EXPECT_EQ(GetPixel(c.dc(), 3, 3), step.brush);
    if (oldBitmap != nullptr) SelectObject(c.dc(), oldBitmap);
    // Both objects must leave the DC before they are deleted, or the deletions would be put off.
    // Freed at once, their slots can be used again by the next step's objects.
    SelectObject(c.dc(), oldBrush);
    SelectObject(c.dc(), oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  // The canvas's own bitmap holds the last drawing; the other one only its own.
  EXPECT_EQ(c.At(0, 0), kBlack);
  EXPECT_EQ(c.At(3, 3), kWhite);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, other);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 3, 3), kRed);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(other);
}

TEST(Objects, DeletingASelectedObjectWaitsUntilItIsDeselected) {
  Canvas c(8, 8);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(c.dc(), pen);
  // FALSE does not mean that the request was dropped. The pen is marked, and the SelectObject that
  // replaces it below completes the deletion.
  EXPECT_FALSE(DeleteObject(pen));
  // Still usable while selected.
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 5, 0);
  EXPECT_EQ(c.At(2, 0), kRed);
  // Gone once released.
  SelectObject(c.dc(), old);
  EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST(Objects, TheProcessCountsItsObjectsInUse) {
  // The stock objects a new DC selects are made on first use and stay.
  DeleteDC(CreateCompatibleDC(nullptr));
  // Counts are compared with this baseline rather than with fixed numbers, since stock objects and
  // whatever else is alive in the process are part of the total.
  const DWORD before = GetGuiResources(nullptr, GR_GDIOBJECTS);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(kRed);
  HDC dc = CreateCompatibleDC(nullptr);
  // Pen, brush and DC make three. The initial 1 x 1 bitmap of the DC does not show up as a fourth.
  EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before + 3);
  HGDIOBJ old = SelectObject(dc, pen);
  DeleteObject(pen);  // selected: lives on
  DeleteObject(brush);
  // Only the brush is gone: 3 - 1 = 2. The pen keeps counting while the DC holds it, although its
  // deletion has been asked for.
  EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before + 2);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before);
  EXPECT_EQ(GetGuiResources(nullptr, GR_USEROBJECTS), 0u);
}

TEST(Objects, StockObjectsSurviveDeletion) {
  for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN,
                NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
    HGDIOBJ o = GetStockObject(i);
    ASSERT_NE(o, nullptr) << i;
    // Deleting a stock object reports success but does nothing, so callers may delete whatever
    // they hold without first asking whether it is a stock object.
    EXPECT_TRUE(DeleteObject(o));
    EXPECT_EQ(GetStockObject(i), o);
    EXPECT_NE(GetObjectType(o), 0u);
  }
  // Stock numbers have a gap at 9, between NULL_PEN (8) and the first font (10), so a range check
  // alone would let it through.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
}

TEST(Objects, GetObjectDescribesPensBrushesFontsAndBitmaps) {
  HPEN pen = CreatePen(PS_DASH, 7, RGB(1, 2, 3));
  LOGPEN lp{};
  // With a null buffer the call returns the size needed and writes nothing.
  EXPECT_EQ(GetObjectW(pen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(GetObjectW(pen, 2, &lp), 0);  // too small
  ASSERT_EQ(GetObjectW(pen, sizeof(lp), &lp), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 7);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  DeleteObject(pen);

  LOGFONTW lf{};
  lf.lfHeight = -27;
  lf.lfWeight = FW_BOLD;
  lf.lfEscapement = lf.lfOrientation = 900;
  // The literal is 16-bit text of nine characters and a terminator, 20 bytes, copied as bytes into
  // the face name.
  std::memcpy(lf.lfFaceName, u"Arial Cyr", sizeof(u"Arial Cyr"));
  HFONT font = CreateFontIndirectW(&lf);
  LOGFONTW back{};
  ASSERT_EQ(GetObjectW(font, sizeof(back), &back), static_cast<int>(sizeof(LOGFONTW)));
  // Comparing whole structures also covers the unused tail of the face name, which is zero because
  // lf was value-initialised.
  EXPECT_EQ(std::memcmp(&lf, &back, sizeof(lf)), 0);
  DeleteObject(font);

  HBITMAP bm = CreateBitmap(13, 5, 1, 32, nullptr);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(bm, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(info.bmWidth, 13);
  EXPECT_EQ(info.bmHeight, 5);
  EXPECT_EQ(info.bmBitsPixel, 32);
  // 13 pixels of 4 bytes each make 52 bytes a row.
  EXPECT_EQ(info.bmWidthBytes, 52);
  EXPECT_EQ(info.bmBits, nullptr);
  DeleteObject(bm);

  HBRUSH br = CreateSolidBrush(kRed);
  LOGBRUSH lb{};
  ASSERT_GT(GetObjectW(br, sizeof(lb), &lb), 0);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(lb.lbColor, kRed);
  DeleteObject(br);
}

// Each call breaks one rule: zero width, negative height, more than one plane, an unsupported
// depth, and a size of 10^10 pixels, whose count does not even fit in 32 bits.
TEST(Objects, BitmapsOfBadSizesAreRefused) {
  EXPECT_EQ(CreateBitmap(0, 5, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(5, -1, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(5, 5, 2, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(5, 5, 1, 7, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
}

TEST(Objects, CompatibleBitmapTakesTheFormatOfTheDC) {
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // A fresh memory DC holds a monochrome bitmap, so its compatible bitmaps are
  // monochrome; the screen's are colour.
  HBITMAP fromMem = CreateCompatibleBitmap(mem, 4, 4);
  HBITMAP fromScreen = CreateCompatibleBitmap(screen, 4, 4);
  BITMAP a{}, b{};
  GetObjectW(fromMem, sizeof(a), &a);
  GetObjectW(fromScreen, sizeof(b), &b);
  EXPECT_EQ(a.bmBitsPixel, 1);
  // The screen's depth follows the metrics in force, so it is read from the DC instead of being
  // written as a number.
  EXPECT_EQ(b.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL));
  DeleteObject(fromMem);
  DeleteObject(fromScreen);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

TEST(DeviceCaps, ScreenAndMemoryDCsReportTheScreen) {
  // The metrics are shared by the whole process, so they are saved here and put back at the end.
  // Otherwise later tests would measure this screen.
  const gdi::ScreenMetrics saved = gdi::GetScreenMetrics();
  gdi::SetScreenMetrics({480, 640, 192, 192, 16});
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  for (HDC dc : {screen, mem}) {
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 640);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
    // This holds for the memory DC too, although the bitmap selected in it has 1 bit per pixel:
    // capabilities describe the device, not the selected bitmap.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 64);  // 480 px at 192 dpi = 2.5 in
  }
  DeleteDC(mem);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  gdi::SetScreenMetrics(saved);
}

TEST(DeviceCaps, ScreenSettingsAreParsedStrictlyWithinTheirRanges) {
  struct Case {
    const char* screen;
    const char* dpi;
    int width, height, dpiValue;
  };
  // Size and DPI are judged apart, each falling back to its own default, 240x320 or 96. The size
  // stands or falls as a pair: "15x640" has a good height but yields 240x320. Sides may be 16 to
  // 16384 and DPI 24 to 1200, both ends included, and the rows sit on the limits and one step
  // outside them.
  const Case cases[] = {
      {nullptr, nullptr, 240, 320, 96},
      {"480x640", "192", 480, 640, 192},
      {"480X640", nullptr, 480, 640, 96},
      {"16x16384", "24", 16, 16384, 24},
      {"640x480", "1200", 640, 480, 1200},
      {"8x8", "96dpi", 240, 320, 96},
      {"15x640", "23", 240, 320, 96},
      {"480x16385", "1201", 240, 320, 96},
      {"abc", "0", 240, 320, 96},
      {"480x640 ", "192 ", 240, 320, 96},
      {"480x640x2", "+192", 240, 320, 96},
      {"480*640", "", 240, 320, 96},
      {"x640", "-96", 240, 320, 96},
      {"99999999999x640", "99999999999", 240, 320, 96},
  };
  for (const Case& k : cases) {
    const gdi::ScreenMetrics m = gdi::detail::ParseScreenSettings(k.screen, k.dpi);
    const char* screen = k.screen != nullptr ? k.screen : "(none)";
    const char* dpi = k.dpi != nullptr ? k.dpi : "(none)";
    EXPECT_EQ(m.width, k.width) << screen;
    EXPECT_EQ(m.height, k.height) << screen;
    EXPECT_EQ(m.dpiX, k.dpiValue) << dpi;
    EXPECT_EQ(m.dpiY, k.dpiValue) << dpi;
    EXPECT_EQ(m.bitsPixel, 32) << screen;
  }
}

TEST(DeviceCaps, ScreenDCDrawsOnTheRegisteredSurface) {
  std::vector<std::uint32_t> px(10 * 10, 0xFFFFFFu);
  // The surface points into px rather than owning pixels, so px has to outlive its registration.
  // That is why null is registered before the test returns.
  gdi::Surface s{px.data(), 10, 10, 10};
  gdi::SetScreenSurface(&s);
  HDC dc = GetDC(nullptr);
  SetPixel(dc, 3, 4, RGB(0x11, 0x22, 0x33));
  // Pixels are stored as 0xRRGGBB, while a COLORREF has red in its lowest byte, so the value
  // changes order on the way. Pixel (3, 4) is element 4 * 10 + 3 = 43.
  EXPECT_EQ(px[4 * 10 + 3], 0x112233u);
  ReleaseDC(nullptr, dc);
  gdi::SetScreenSurface(nullptr);
  // Without a surface the screen DC measures but draws nothing.
  dc = GetDC(nullptr);
  EXPECT_EQ(SetPixel(dc, 3, 4, kBlack), CLR_INVALID);
  // Shapes still report success without a surface, unlike SetPixel, which has no colour to return.
  // The next line shows that the buffer registered before is no longer touched.
  EXPECT_TRUE(Rectangle(dc, 0, 0, 5, 5));
  EXPECT_EQ(px[4 * 10 + 3], 0x112233u);
  ReleaseDC(nullptr, dc);
}

// Gives every window the same 20 x 20 buffer. The buffer is static because the surface keeps
// pointing to it after the return. Origin and clip are both in surface coordinates.
bool WindowProvider(HWND, gdi::WindowTarget* t) {
  static std::vector<std::uint32_t> px(20 * 20, 0u);
  t->surface = gdi::Surface{px.data(), 20, 20, 20};
  t->origin = POINT{5, 6};
  t->clip = RECT{5, 6, 15, 16};
  return true;
}

TEST(DeviceCaps, WindowDCsDrawAtTheWindowOriginInsideTheWindow) {
  gdi::SetWindowTargetProvider(&WindowProvider);
  // The provider ignores the handle, so any non-null value will do; null would ask for the screen
  // instead.
  HWND wnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x42));
  HDC dc = GetDC(wnd);
  gdi::Surface s{};
  ASSERT_TRUE(gdi::GetDCSurface(dc, &s));
  SetPixel(dc, 0, 0, kWhite);
  // Window pixel (0, 0) lands on the origin (5, 6), which is element 6 * 20 + 5 = 125.
  EXPECT_EQ(s.pixels[6 * 20 + 5], 0xFFFFFFu);
  // Clipped to the window.
  EXPECT_EQ(SetPixel(dc, 10, 0, kWhite), CLR_INVALID);
  // Column -1 is surface column 4, and column 10 above is surface column 15, the exclusive right
  // edge of the clip. Both exist in the buffer, so it is the clip and not the surface's size that
  // refuses them.
  EXPECT_EQ(SetPixel(dc, -1, 0, kWhite), CLR_INVALID);
  ReleaseDC(wnd, dc);
  // The provider is process-wide as well, so it is removed before the next test.
  gdi::SetWindowTargetProvider(nullptr);
}

}  // namespace
