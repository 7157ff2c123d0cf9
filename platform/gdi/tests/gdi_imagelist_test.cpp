// Image lists: strips cut into pictures with their masks, colour keys,
// icons stretched to the list's size, the drawing styles, and handles that
// stay dead once destroyed.
#include "platform/gdi/imagelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/resources.h"

namespace {

using namespace gdi::test;

constexpr COLORREF kYellow = RGB(255, 255, 0);

// '.' has no case of its own and falls to white. Letters depends on this when it looks up the
// letter for a white pixel.
COLORREF ColorOf(char c) {
  switch (c) {
    case 'r':
      return kRed;
    case 'g':
      return kGreen;
    case 'b':
      return kBlue;
    case 'y':
      return kYellow;
    case 'k':
      return kBlack;
    default:
      return kWhite;
  }
}

// A bitmap drawn from rows of letters (r, g, b, y, k, anything else white);
// mono makes a one-bit bitmap where '.' is white.
HBITMAP MakeBitmap(const std::vector<std::string>& rows, bool mono = false) {
  // The first row sets the width, so rows must not be empty and no row may be shorter than the
  // first. The caller owns the returned bitmap.
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  HDC screen = GetDC(nullptr);
  // The colour bitmap takes its format from the screen DC, because a new memory DC starts with a
  // one-bit bitmap and would pass that depth on.
  HBITMAP bm = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bm);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      // In a mask, black is the opaque value and white the transparent one, so '#' keeps a pixel
      // and '.' lets the background through.
      SetPixel(dc, x, y, mono ? (c == '.' ? kWhite : kBlack) : ColorOf(c));
    }
  }
  // The bitmap must leave the DC before the DC is deleted and the bitmap is handed on for use
  // elsewhere.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bm;
}

// The canvas as letters (r, g, b, y, k, '.' white, '?' other colours).
std::vector<std::string> Letters(const Canvas& c) {
  std::vector<std::string> rows;
  for (int y = 0; y < c.height(); ++y) {
    std::string row;
    for (int x = 0; x < c.width(); ++x) {
      const COLORREF v = c.At(x, y);
      char ch = '?';
      // Tries each known letter against the pixel; '?' survives only when none matches, so a
      // blended or wrong colour shows up in the failure text.
      for (char k : std::string("rgbyk.")) {
        if (ColorOf(k) == v) ch = k;
      }
      row.push_back(ch);
    }
    rows.push_back(row);
  }
  return rows;
}

// Three 3 x 2 pictures: red, green and blue, each with a transparent corner
// given by the mask.
class Strip : public testing::Test {
 protected:
  void SetUp() override {
    list = ImageList_Create(3, 2, ILC_COLOR16 | ILC_MASK, 3, 1);
    ASSERT_NE(list, nullptr);
    // The strip is 9 pixels wide and is cut every 3. The mask is cut alike: its first row
    // "#..###..#" gives "#..", "###" and "..#", so red keeps one pixel there, green three and blue
    // one.
    HBITMAP image = MakeBitmap({"rrrgggbbb", "rrrgggbbb"});
    HBITMAP mask = MakeBitmap({"#..###..#", "##.#.##.#"}, true);
    // The result is the index of the first picture added, 0 in an empty list. The list has its own
    // copy of the pixels, so both bitmaps can be deleted next.
    ASSERT_EQ(ImageList_Add(list, image, mask), 0);
    DeleteObject(image);
    DeleteObject(mask);
  }
  void TearDown() override { ImageList_Destroy(list); }
  HIMAGELIST list = nullptr;
};

TEST_F(Strip, StripIsCutIntoPicturesWithTheirMasks) {
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 3);
  EXPECT_EQ(cy, 2);
  // Three pictures of 3 pixels with a one-pixel gap between them: 3 x 3 + 2 = 11. The gaps stay
  // white and also read as '.'.
  Canvas canvas(11, 2);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ImageList_Draw(list, i, canvas.dc(), i * 4, 0, ILD_TRANSPARENT));
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{"r...ggg...b", "rr..g.g.b.b"}));
}

TEST_F(Strip, StylesDecideWhatTransparentPixelsBecome) {
  struct Case {
    const char* name;
    COLORREF listBackground;
    UINT style;
    std::vector<std::string> picture;
  } cases[] = {
      {"normal without background", CLR_NONE, ILD_NORMAL, {"ggg", "g.g"}},
      {"normal with background", kYellow, ILD_NORMAL, {"ggg", "gyg"}},
      {"transparent beats background", kYellow, ILD_TRANSPARENT, {"ggg", "g.g"}},
      {"mask", CLR_NONE, ILD_MASK, {"kkk", "k.k"}},
      {"image", kYellow, ILD_IMAGE, {"ggg", "ggg"}},
  };
  for (const Case& c : cases) {
    // The background belongs to the list and outlives the drawing call, so each case sets its own.
    // The drawings use picture 1, whose only transparent pixel is (1, 1).
    ImageList_SetBkColor(list, c.listBackground);
    Canvas canvas(3, 2);
    ASSERT_TRUE(ImageList_Draw(list, 1, canvas.dc(), 0, 0, c.style)) << c.name;
    EXPECT_EQ(Letters(canvas), c.picture) << c.name;
  }
  // The call returns the previous colour, here the yellow set by the last case.
  EXPECT_EQ(ImageList_SetBkColor(list, CLR_NONE), kYellow);
}

TEST_F(Strip, SelectedAndFocusedBlendWithTheHighlightOrTheGivenColour) {
  struct Case {
    UINT style;
    COLORREF blend;
    COLORREF expect;
  } cases[] = {
      {ILD_SELECTED, CLR_DEFAULT, RGB(128, 0, 64)},  // half of RGB(0, 0, 128)
      {ILD_FOCUS, CLR_DEFAULT, RGB(191, 0, 32)},     // a quarter
      {ILD_BLEND50, RGB(0, 255, 0), RGB(128, 128, 0)},
      {ILD_BLEND50, CLR_NONE, RGB(255, 128, 128)},  // with the white under it
      {ILD_NORMAL, CLR_DEFAULT, kRed},
  };
  // Red mixed half and half with RGB(0, 0, 128) gives 255 / 2, rounded to 128, and 128 / 2 = 64.
  // For the focus style, three quarters of 255 is 191 and a quarter of 128 is 32. CLR_NONE mixes
  // with the canvas instead, so white lifts green and blue to 128.
  for (const Case& c : cases) {
    Canvas canvas(3, 2);
    // A width and height of 0 mean the whole picture.
    ASSERT_TRUE(ImageList_DrawEx(list, 0, canvas.dc(), 0, 0, 0, 0, CLR_NONE, c.blend, c.style | ILD_TRANSPARENT));
    EXPECT_EQ(canvas.At(0, 0), c.expect) << c.style << " " << c.blend;
    EXPECT_EQ(canvas.At(1, 0), kWhite) << "transparent pixels stay untouched";
  }
}

TEST_F(Strip, DrawExDrawsAPartAndDrawingIsClippedToTheDc) {
  Canvas canvas(4, 3);
  // Takes a 2 x 1 part from the picture's top-left corner and puts it at (1, 1). Its second pixel
  // is transparent, so the yellow passed as background fills it.
  ASSERT_TRUE(ImageList_DrawEx(list, 0, canvas.dc(), 1, 1, 2, 1, kYellow, CLR_DEFAULT, ILD_NORMAL));
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{"....", ".ry.", "...."}));
  Canvas small(2, 2);
  // At x = -1 the first column falls off the left edge, and at y = 1 the second row falls off the
  // bottom, which leaves two pixels of the row "ggg".
  ASSERT_TRUE(ImageList_Draw(list, 1, small.dc(), -1, 1, ILD_TRANSPARENT));
  EXPECT_EQ(Letters(small), (std::vector<std::string>{"..", "gg"}));
}

TEST_F(Strip, RemoveReplaceAndCountKeepIndexesInStep) {
  ASSERT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  Canvas canvas(3, 2);
  ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(Letters(canvas)[0], "ggg");  // green moved down to 0

  HBITMAP yellow = MakeBitmap({"yyyrrr", "yyyrrr"});
  // Index 1 is the blue picture at this point. Only the first 3 columns of the 6-pixel bitmap are
  // used, and without a mask bitmap the whole picture becomes opaque, so it covers what the canvas
  // already held.
  ASSERT_TRUE(ImageList_Replace(list, 1, yellow, nullptr));  // its first picture, opaque
  ImageList_Draw(list, 1, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{"yyy", "yyy"}));

  // Grown pictures are blank and transparent; shrinking drops the last.
  ASSERT_TRUE(ImageList_SetImageCount(list, 4));
  // The canvas still shows the yellow picture; without this fill the ink count could not tell that
  // nothing was drawn.
  canvas.Fill(kWhite);
  ImageList_Draw(list, 3, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.Ink(), 0);
  ASSERT_TRUE(ImageList_SetImageCount(list, 1));
  EXPECT_EQ(ImageList_GetImageCount(list), 1);

  // The calls run in order while the array is being built, against a list with one picture, so
  // index 1 is just past the end. Removal is tried with -2 because -1 means remove all.
  struct Bad {
    const char* name;
    BOOL result;
  } bad[] = {
      {"remove past the end", ImageList_Remove(list, 1)},
      {"remove below -1", ImageList_Remove(list, -2)},
      {"replace past the end", ImageList_Replace(list, 1, yellow, nullptr)},
      {"draw past the end", ImageList_Draw(list, 1, canvas.dc(), 0, 0, ILD_NORMAL)},
      {"draw -1", ImageList_Draw(list, -1, canvas.dc(), 0, 0, ILD_NORMAL)},
      {"replace with no bitmap", ImageList_Replace(list, 0, nullptr, nullptr)},
  };
  for (const Bad& b : bad) EXPECT_FALSE(b.result) << b.name;
  EXPECT_EQ(ImageList_ReplaceIcon(list, 5, nullptr), -1);
  // The refused calls must not have changed the list either.
  EXPECT_EQ(ImageList_GetImageCount(list), 1);

  ASSERT_TRUE(ImageList_RemoveAll(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  DeleteObject(yellow);
}

TEST(ImageList, ColourKeyMakesTransparentPixelsOnlyInMaskedLists) {
  HBITMAP image = MakeBitmap({"ryr", "yry"});
  // The key acts through the mask, so in the list made without ILC_MASK the yellow pixels are
  // stored and drawn like the others.
  for (UINT flags : {ILC_MASK, ILC_COLOR}) {
    HIMAGELIST list = ImageList_Create(3, 2, flags, 1, 1);
    ASSERT_EQ(ImageList_AddMasked(list, image, kYellow), 0);
    Canvas canvas(3, 2);
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    const std::vector<std::string> expect =
        flags == ILC_MASK ? std::vector<std::string>{"r.r", ".r."} : std::vector<std::string>{"ryr", "yry"};
    EXPECT_EQ(Letters(canvas), expect) << flags;
    ImageList_Destroy(list);
  }
  // The source bitmap is left as it was.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, image);
  EXPECT_EQ(GetPixel(dc, 1, 0), kYellow);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(image);
}

TEST(ImageList, NarrowOrShortBitmapGivesOnePictureTransparentBeyondIt) {
  HIMAGELIST list = ImageList_Create(4, 3, ILC_MASK, 1, 1);
  HBITMAP image = MakeBitmap({"rr", "rr"});
  // 2 / 4 is 0 whole pictures, yet the bitmap must still add one. Its 2 x 2 pixels are opaque
  // without a mask; columns 2 and 3 and row 2, which it does not reach, have to be masked out.
  ASSERT_EQ(ImageList_Add(list, image, nullptr), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  Canvas canvas(4, 3);
  ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{"rr..", "rr..", "...."}));
  DeleteObject(image);
  ImageList_Destroy(list);
}

TEST(ImageList, IconsAreStretchedToTheListSizeWithTheirMask) {
  // A 2 x 2 icon: red, transparent / transparent, blue.
  HBITMAP color = MakeBitmap({"rk", "kb"});
  // The transparent pixels are the black ones in the colour bitmap, so the image adds nothing
  // where the mask lets the background through.
  HBITMAP mask = MakeBitmap({"#.", ".#"}, true);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 2);
  ASSERT_EQ(ImageList_AddIcon(list, icon), 0);
  // Adding the same icon again makes a second picture. The drawing below uses index 1, so it also
  // checks that pictures after the first are stretched and stored in the right place.
  ASSERT_EQ(ImageList_AddIcon(list, icon), 1);
  Canvas canvas(4, 4);
  ImageList_Draw(list, 1, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{"rr..", "rr..", "..bb", "..bb"}));

  // Replacing keeps the index; an icon in a list without a mask is opaque.
  HIMAGELIST plain = ImageList_Create(2, 2, ILC_COLOR, 1, 1);
  ASSERT_EQ(ImageList_AddIcon(plain, icon), 0);
  ASSERT_EQ(ImageList_ReplaceIcon(plain, 0, icon), 0);
  Canvas small(2, 2);
  ImageList_Draw(plain, 0, small.dc(), 0, 0, ILD_TRANSPARENT);
  // With no mask to hide them, the black pixels under the icon's transparent parts show up.
  EXPECT_EQ(Letters(small), (std::vector<std::string>{"rk", "kb"}));
  DestroyIcon(icon);
  DeleteObject(color);
  DeleteObject(mask);
  ImageList_Destroy(plain);
  ImageList_Destroy(list);
}

TEST(ImageList, StripsLoadFromTheResourcesWithAColourKey) {
  // Bitmap 132: two 3 x 2 pictures, magenta (the key) around a red and a
  // green middle.
  std::vector<std::uint32_t> px = {0xFF00FF, 0xFF0000, 0xFF00FF, 0xFF00FF, 0x00FF00, 0xFF00FF,
                                   0xFF00FF, 0xFF0000, 0xFF00FF, 0xFF00FF, 0x00FF00, 0xFF00FF};
  gdi::Surface s{px.data(), 6, 2, 6};
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(gdi::EncodePng(s, &png));
  const ResourceItem items[] = {{ResKind::Bitmap, 132, png.data(), png.size()}};
  RegisterResources(items, 1);
  // The strip is 6 pixels wide, so a picture width of 3 gives two. With magenta keyed out, only
  // the middle column of each remains.
  HIMAGELIST keyed = ImageList_LoadBitmapW(nullptr, MAKEINTRESOURCEW(132), 3, 1, RGB(255, 0, 255));
  ASSERT_NE(keyed, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(keyed), 2);
  Canvas canvas(3, 2);
  ImageList_Draw(keyed, 1, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(Letters(canvas), (std::vector<std::string>{".g.", ".g."}));
  // Without a key every pixel shows; square pictures when no width is given.
  HIMAGELIST plain = ImageList_LoadBitmapW(nullptr, MAKEINTRESOURCEW(132), 0, 1, CLR_NONE);
  ASSERT_NE(plain, nullptr);
  // A width of 0 takes the bitmap's height, 2, as the picture width: 6 / 2 = 3 pictures.
  EXPECT_EQ(ImageList_GetImageCount(plain), 3);
  ImageList_Draw(plain, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 255));
  // Id 133 is not registered, and the next call asks for an icon where a bitmap strip is needed;
  // both give null.
  EXPECT_EQ(ImageList_LoadBitmapW(nullptr, MAKEINTRESOURCEW(133), 3, 1, CLR_NONE), nullptr);
  EXPECT_EQ(ImageList_LoadImageW(nullptr, MAKEINTRESOURCEW(132), 3, 1, CLR_NONE, IMAGE_ICON, 0), nullptr);
  ImageList_Destroy(keyed);
  ImageList_Destroy(plain);
  ClearResources();
}

TEST(ImageList, DestroyedHandlesStayDeadAndBadSizesAreRefused) {
  EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
  EXPECT_EQ(ImageList_Create(16, 2000, ILC_MASK, 1, 1), nullptr);
  HIMAGELIST a = ImageList_Create(16, 16, ILC_MASK, 1, 1);
  ASSERT_TRUE(ImageList_Destroy(a));
  HIMAGELIST b = ImageList_Create(16, 16, ILC_MASK, 1, 1);
  // The first list is already gone, so this shows that its handle value was not given out again
  // straight away. Otherwise the late destroy below would hit the new list.
  EXPECT_NE(a, b);
  // A second destroy (the control and the dialog both letting go) fails and
  // leaves the new list alone.
  EXPECT_FALSE(ImageList_Destroy(a));
  EXPECT_EQ(ImageList_GetImageCount(a), 0);
  EXPECT_FALSE(ImageList_SetImageCount(a, 3));
  EXPECT_TRUE(ImageList_SetImageCount(b, 3));
  EXPECT_EQ(ImageList_GetImageCount(b), 3);
  // More pictures than memory allows is refused and changes nothing.
  EXPECT_FALSE(ImageList_SetImageCount(b, 0x7FFFFFFFu));
  EXPECT_EQ(ImageList_GetImageCount(b), 3);
  // Stored pictures have the old size, so changing it empties the list; a caller must add its
  // pictures again afterwards.
  ASSERT_TRUE(ImageList_SetIconSize(b, 8, 8));
  EXPECT_EQ(ImageList_GetImageCount(b), 0);
  ImageList_Destroy(b);
}

}  // namespace
