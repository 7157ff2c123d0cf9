/*
 * Checks the program's built-in bitmaps and icons from two sides. One test walks the raw image
 * table and decodes its PNG data directly, without registering anything. The tests on the Pictures
 * fixture register the resources first, then load pictures by id through the GDI calls and read
 * them back pixel by pixel into a Picture. Those pixel vectors also serve as keys of sets and
 * maps, which is how two ids with identical drawings are caught.
 */
#include "res/image_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/resources.h"
#include "res/app_resources.h"
#include "res/image_ids.h"
#include "res/action_table.h"

namespace {

constexpr COLORREF kTransparent = 0xFFFFFFFFu;  // never a COLORREF of a pixel

// A picture as the program sees it after loading: size and pixels, row by
// row (kTransparent where an icon's mask lets the ground through).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> px;

  // Pixels are stored row after row, so in a picture 82 wide, (81, 1) is element 82 + 81 = 163.
  // Nothing checks the range; callers keep x and y inside the picture.
  COLORREF At(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
  std::set<COLORREF> Colours() const { return {px.begin(), px.end()}; }
  int Opaque() const {
    int n = 0;
    for (COLORREF c : px) n += c != kTransparent ? 1 : 0;
    return n;
  }
};

// Reads a bitmap through a memory DC.
bool ReadBitmap(HBITMAP bitmap, Picture* out) {
  BITMAP bm{};
  if (GetObjectW(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth < 1 || bm.bmHeight < 1) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // A bitmap can be selected into only one DC at a time, so this fails while the caller still has
  // it selected elsewhere.
  if (old == nullptr) {
    DeleteDC(dc);
    return false;
  }
  out->width = bm.bmWidth;
  out->height = bm.bmHeight;
  out->px.clear();
  for (int y = 0; y < out->height; ++y) {
    for (int x = 0; x < out->width; ++x) out->px.push_back(GetPixel(dc, x, y));
  }
  // The bitmap has to leave the DC before the caller can delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return true;
}

// Goes through the module's resource lookup, so the id must already be registered. The bitmap is
// freed whether or not reading it worked; on false the test should not use the picture.
bool LoadBitmapPicture(int id, Picture* out) {
  HBITMAP b = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  if (b == nullptr) return false;
  const bool ok = ReadBitmap(b, out);
  DeleteObject(b);
  return ok;
}

// Draws the icon on a black and on a white ground: where the two differ the
// mask is transparent.
bool LoadIconPicture(int id, Picture* out) {
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  if (icon == nullptr) return false;
  ICONINFO info{};
  BITMAP bm{};
  // GetIconInfo hands out its own copies of the colour and mask bitmaps. Only the size of the
  // colour one is needed, and both must be deleted here.
  bool ok = GetIconInfo(icon, &info) != FALSE;
  if (ok) {
    ok = GetObjectW(info.hbmColor, sizeof bm, &bm) != 0 && bm.bmWidth > 0 && bm.bmHeight > 0;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  Picture grounds[2];
  // Pass 0 draws on black and pass 1 on white; a failure in the first pass skips the second.
  for (int g = 0; ok && g < 2; ++g) {
    HDC screen = GetDC(nullptr);
    HBITMAP surface = CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, surface);
    HBRUSH brush = CreateSolidBrush(g == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    RECT all{0, 0, bm.bmWidth, bm.bmHeight};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, so nothing is
    // stretched and the pixels can be compared exactly.
    ok = DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL) != FALSE;
    // The surface must be deselected first, because ReadBitmap selects it into a DC of its own.
    SelectObject(dc, old);
    DeleteDC(dc);
    ok = ok && ReadBitmap(surface, &grounds[g]);
    DeleteObject(surface);
  }
  DestroyIcon(icon);
  if (!ok) return false;
  *out = grounds[0];
  for (std::size_t i = 0; i < out->px.size(); ++i) {
    // An opaque red pixel reads red on both grounds and is kept. An untouched one reads black and
    // then white, so it becomes kTransparent; a partly transparent one differs too and counts the
    // same.
    if (grounds[0].px[i] != grounds[1].px[i]) out->px[i] = kTransparent;
  }
  return true;
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearResources();
    RegisterAppResources();
  }
  void TearDown() override { ClearResources(); }
};

TEST(ImageTable, EntriesArePngFilesAtNinetySixDpiWithUniqueIds) {
  std::size_t count = 0;
  const ResourceItem* items = GetImageTable(&count);
  ASSERT_NE(items, nullptr);
  ASSERT_GT(count, 0u);
  std::set<int> ids;
  for (std::size_t i = 0; i < count; ++i) {
    const ResourceItem& item = items[i];
    EXPECT_TRUE(item.kind == ResKind::Bitmap || item.kind == ResKind::Icon) << item.id;
    // One id names one picture, whatever its kind.
    EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id << " is used twice";
    ASSERT_NE(item.data, nullptr) << item.id;
    // More than eight bytes are required before the signature comparison below reads eight; the
    // ASSERT ends the test otherwise.
    ASSERT_GT(item.size, 8u) << item.id;
    EXPECT_EQ(std::memcmp(item.data, "\x89PNG\r\n\x1a\n", 8), 0) << item.id;
    gdi::Image image;
    ASSERT_TRUE(gdi::DecodeImage(item.data, item.size, &image)) << item.id;
    // Resources are drawn for 96 dpi; the scaling helpers read this.
    EXPECT_EQ(image.dpiX, 96) << item.id;
    EXPECT_EQ(image.dpiY, 96) << item.id;
    // Only icons have a mask.
    if (item.kind == ResKind::Bitmap) {
      EXPECT_FALSE(image.hasAlpha) << item.id;
    }
  }
}

TEST_F(Pictures, FillPatternsAreSixteenColourTiles) {
  struct Case {
    int id;
    const char* name;
  } cases[] = {
      {rid::kPatternWater, "water"},
      {rid::kPatternBricks, "bricks"},
      {rid::kPatternTrees, "trees"},
      {rid::kPatternSand, "sand"},
  };
  std::set<std::vector<COLORREF>> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(FindResourceItem(ResKind::Bitmap, c.id), nullptr);
    Picture p;
    ASSERT_TRUE(LoadBitmapPicture(c.id, &p));
    EXPECT_EQ(p.width, 8);
    EXPECT_EQ(p.height, 8);
    const std::size_t colours = p.Colours().size();
    EXPECT_GE(colours, 2u) << "a pattern, not a flat colour";
    EXPECT_LE(colours, 16u);
    // The whole pixel vector is the key, so a single differing pixel makes two tiles distinct.
    EXPECT_TRUE(seen.insert(p.px).second) << "same tile as another pattern";
  }
}

TEST_F(Pictures, EveryBitmapSignKindHasItsOwnPicture) {
  std::map<std::vector<COLORREF>, int> seen;
  for (int kind = 3; kind <= 85; ++kind) {
    const int id = kind + rid::kSignKindOffset;
    SCOPED_TRACE("sign kind " + std::to_string(kind) + ", bitmap " + std::to_string(id));
    EXPECT_NE(FindResourceItem(ResKind::Bitmap, id), nullptr);
    Picture p;
    ASSERT_TRUE(LoadBitmapPicture(id, &p));
    EXPECT_GE(p.width, 3);
    EXPECT_LE(p.width, 19);
    EXPECT_GE(p.height, 3);
    EXPECT_LE(p.height, 20);
    const std::size_t colours = p.Colours().size();
    EXPECT_GE(colours, 2u);
    EXPECT_LE(colours, 256u);
    // When the pixels are already present, emplace leaves the map alone and returns the earlier
    // entry, whose kind goes into the message.
    auto [it, fresh] = seen.emplace(p.px, kind);
    EXPECT_TRUE(fresh) << "looks exactly like sign kind " << it->second;
  }
  // Ties the id range to the loop above: the last sign bitmap must be that of kind 85.
  EXPECT_EQ(rid::kFirstSignBitmap + rid::kSignBitmapCount - 1, 85 + rid::kSignKindOffset);
}

// The white ink to the right of the arrow's stem minus the ink to its left:
// the stem is the white run across the bottom row.
int InkRightOfStem(const Picture& p) {
  const COLORREF white = RGB(255, 255, 255);
  int first = -1, last = -1;
  // In an 82-pixel picture this is row 76, five rows above the last one.
  const int row = p.height - 6;
  for (int x = 0; x < p.width; ++x) {
    if (p.At(x, row) == white) {
      if (first < 0) first = x;
      last = x;
    }
  }
  if (first < 0) return 0;
  int balance = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.At(x, y) != white) continue;
      // Two columns on either side of the stem are left out. With a stem from 38 to 44, ink counts
      // as right from 47 on and as left up to 35.
      if (x > last + 2) ++balance;
      if (x < first - 2) --balance;
    }
  }
  return balance;
}

TEST_F(Pictures, ManoeuvrePicturesSitOnTheBoxAndPointTheirWay) {
  // Picture index -> side of the turn: 0 straight, +1 right, -1 left.
  const int side[] = {0, +1, -1, +1, -1, +1, -1};
  const COLORREF boxFill = 0xC85418;
  std::set<std::vector<COLORREF>> seen;
  // The index also picks from side, which has seven entries, so kManoeuvreCount must not grow
  // without extending that array.
  for (int i = 0; i < rid::kManoeuvreCount; ++i) {
    const int id = rid::kFirstManoeuvreBitmap + i;
    SCOPED_TRACE("manoeuvre picture " + std::to_string(i));
    EXPECT_NE(FindResourceItem(ResKind::Bitmap, id), nullptr);
    Picture p;
    ASSERT_TRUE(LoadBitmapPicture(id, &p));
    EXPECT_EQ(p.width, 82);
    EXPECT_EQ(p.height, 82);
    EXPECT_LE(p.Colours().size(), 256u);
    // The ground is the box's own blue, so the picture joins the box.
    EXPECT_EQ(p.At(0, 0), boxFill);
    EXPECT_EQ(p.At(p.width - 1, 0), boxFill);
    EXPECT_EQ(p.At(0, p.height - 1), boxFill);
    EXPECT_EQ(p.At(p.width - 1, p.height - 1), boxFill);
    EXPECT_TRUE(seen.insert(p.px).second);
    const int balance = InkRightOfStem(p);
    if (side[i] == 0) {
      EXPECT_EQ(balance, 0);
    } else {
      // Multiplying by the side turns both directions into one check: a left arrow with balance
      // -120 gives -120 * -1 = 120, which passes, while an arrow pointing the wrong way goes
      // negative.
      EXPECT_GT(balance * side[i], 50) << "balance " << balance;
    }
  }
}

TEST_F(Pictures, MarkerIconIsAThirtyTwoPixelIcon) {
  EXPECT_NE(FindResourceItem(ResKind::Icon, rid::kMarkerIcon), nullptr);
  Picture p;
  ASSERT_TRUE(LoadIconPicture(rid::kMarkerIcon, &p));
  EXPECT_EQ(p.width, 32);
  EXPECT_EQ(p.height, 32);
  EXPECT_GT(p.Opaque(), 32 * 32 / 4);
  EXPECT_LT(p.Opaque(), 32 * 32) << "the car is cut out of its square";
}

TEST_F(Pictures, ActionIconsHaveBothSizesAndDifferentPictures) {
  std::map<std::vector<COLORREF>, int> seen;
  std::set<int> loaded;
  int withIcons = 0;
  for (int code = 0; code < res::kActionCount; ++code) {
    const res::ActionInfo& a = res::kActionTable[code];
    if (a.LargeIcon == 0) {
      EXPECT_EQ(a.SmallIcon, 0) << code;
      continue;
    }
    ++withIcons;
    const std::pair<int, int> sizes[] = {{a.LargeIcon, 32}, {a.SmallIcon, 16}};
    for (const auto& [id, side] : sizes) {
      SCOPED_TRACE("action " + std::to_string(code) + ", icon " + std::to_string(id));
      EXPECT_NE(FindResourceItem(ResKind::Icon, id), nullptr);
      // Without this skip, a shared icon would be found in seen under its own id and reported as a
      // duplicate drawing.
      if (!loaded.insert(id).second) continue;  // shared by two actions
      Picture p;
      ASSERT_TRUE(LoadIconPicture(id, &p));
      EXPECT_EQ(p.width, side);
      EXPECT_EQ(p.height, side);
      EXPECT_GT(p.Opaque(), side * side / 4);
      auto [it, fresh] = seen.emplace(p.px, id);
      EXPECT_TRUE(fresh) << "looks exactly like icon " << it->second;
    }
  }
  EXPECT_EQ(withIcons, 27);
  // 27 actions with two icons each give 54 references; 50 distinct ids mean four of them are
  // repeats. Adding or sharing an action icon changes these totals.
  EXPECT_EQ(loaded.size(), 50u);
}

}  // namespace
