// The display cache file: surface 0 with its window and zoom saved and
// restored, and damaged or foreign files rejected and deleted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/os/message_box.h"
#include "platform/os/tests/os_fixtures.h"
#include "render/display_cache.h"
#include "render/map_renderer.h"
#include "render/tests/render_test_util.h"

namespace {

using rtest::kWhite;

// Kept in a function-level static because the hook is a plain function that cannot reach the
// fixture; SetUp sets it back to 0 for each test.
int& BoxCount() {
  static int count = 0;
  return count;
}
// Answers IDOK at once, so a message box raised during a test is counted and nobody has to close
// it.
int CountBox(HWND, LPCWSTR, LPCWSTR, UINT) {
  ++BoxCount();
  return IDOK;
}

// Each channel depends on the position in its own way, so swapped channels or shifted rows show up
// as wrong colours. Pattern(5, 0) is red 35, green 0, blue 5.
COLORREF Pattern(int x, int y) { return RGB((x * 7) & 0xFF, (y * 3) & 0xFF, (x + y) & 0xFF); }

class DisplayCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageBoxHook(CountBox);
    BoxCount() = 0;
  }
  void TearDown() override { SetMessageBoxHook(previous_); }

  // A renderer with surfaces at the current screen size.
  static void Make(MapRenderer* r) { ASSERT_EQ(r->Init(1), 0); }
  static void Paint(MapRenderer* r) {
    CDC* dc = r->GetSurface(0);
    for (int y = 0; y < r->GetHeight(); ++y) {
      for (int x = 0; x < r->GetWidth(); ++x) dc->SetPixel(x, y, Pattern(x, y));
    }
  }
  std::u16string Path() const { return dir_.Sys("_td.dat"); }
  std::string Bytes() const { return dir_.Read("_td.dat"); }
  bool Exists() const { return dir_.Exists("_td.dat"); }

  ostest::TempDir dir_;
  MessageBoxHook previous_ = nullptr;
};

// Copies the bytes out because string data promises no int32 alignment. There is no bounds check,
// so the size has to be confirmed first.
std::int32_t Int32At(const std::string& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

TEST_F(DisplayCacheTest, SavedImageComesBackWithItsWindowAndZoom) {
  rtest::ScreenScope screen(240, 320, 96);
  MapRenderer saver;
  Make(&saver);
  Paint(&saver);
  const std::int32_t window[4] = {1000, 2000, 9000, 12000};
  saver.SetViewWindow(window, 2.5);
  ASSERT_EQ(saver.SaveDisplayCache(Path().c_str()), 0);

  // 80 bytes, then 320 rows of 720 bytes.
  const std::string b = Bytes();
  // 240 pixels of 3 bytes make 720, already a multiple of 4, so these rows need no padding.
  ASSERT_EQ(b.size(), 80u + 320u * 720u);
  EXPECT_EQ(b.substr(0, 4), "td01");
  double zoom;
  std::memcpy(&zoom, b.data() + 4, 8);
  EXPECT_EQ(zoom, 2.5);
  // The window's four values fill bytes 12 to 27; the screen width and height follow at 28 and 32.
  EXPECT_EQ(Int32At(b, 12), 1000);
  EXPECT_EQ(Int32At(b, 24), 12000);
  EXPECT_EQ(Int32At(b, 28), 240);
  EXPECT_EQ(Int32At(b, 32), 320);
  // A BITMAPINFO starts here: the 40-byte header and one 4-byte colour entry, so the pixels begin
  // at 36 + 44 = 80.
  EXPECT_EQ(Int32At(b, 36), 40);
  EXPECT_EQ(Int32At(b, 40), 240);
  // In a Windows bitmap header a negative height means that the rows run from the top down.
  EXPECT_EQ(Int32At(b, 44), -320);
  // One 32-bit read covers two 16-bit fields: the planes in the low half and the bits per pixel in
  // the high half.
  EXPECT_EQ(Int32At(b, 48) & 0xFFFF, 1);
  EXPECT_EQ(Int32At(b, 48) >> 16, 24);
  EXPECT_EQ(Int32At(b, 52), 0);
  EXPECT_EQ(Int32At(b, 56), 320 * 720);
  EXPECT_EQ(Int32At(b, 60), 100);
  EXPECT_EQ(Int32At(b, 64), 100);
  EXPECT_EQ(Int32At(b, 76), 0);
  // Top row first, blue, green, red.
  const COLORREF p = Pattern(5, 0);
  EXPECT_EQ(static_cast<unsigned char>(b[80 + 15]), GetBValue(p));
  EXPECT_EQ(static_cast<unsigned char>(b[80 + 16]), GetGValue(p));
  EXPECT_EQ(static_cast<unsigned char>(b[80 + 17]), GetRValue(p));

  MapRenderer loader;
  Make(&loader);
  ASSERT_EQ(loader.LoadDisplayCache(Path().c_str()), 0);
  CDC* dc = loader.GetSurface(0);
  // The steps stop at row 315 and column 235, so the last corner gets its own check below.
  for (int y = 0; y < 320; y += 7) {
    for (int x = 0; x < 240; x += 5) ASSERT_EQ(dc->GetPixel(x, y), Pattern(x, y)) << x << "," << y;
  }
  EXPECT_EQ(dc->GetPixel(239, 319), Pattern(239, 319));
  std::int32_t shown[4];
  double shownZoom = 0.0;
  loader.GetViewWindow(shown, &shownZoom);
  EXPECT_EQ(shownZoom, 2.5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shown[i], window[i]);
  EXPECT_TRUE(Exists());
  EXPECT_EQ(BoxCount(), 0);
}

TEST_F(DisplayCacheTest, RowsArePaddedToFourBytes) {
  rtest::ScreenScope screen(13, 5, 96);
  MapRenderer r;
  Make(&r);
  Paint(&r);
  ASSERT_EQ(r.SaveDisplayCache(Path().c_str()), 0);
  const std::string b = Bytes();
  ASSERT_EQ(b.size(), 80u + 5u * 40u);  // 39 bytes of pixels, 1 of padding
  EXPECT_EQ(b[80 + 39], '\0');
  MapRenderer loader;
  Make(&loader);
  ASSERT_EQ(loader.LoadDisplayCache(Path().c_str()), 0);
  // The last pixel of the last row shows a wrong row length best: a loader stepping 39 bytes
  // instead of 40 would be 4 bytes off by row 4.
  EXPECT_EQ(loader.GetSurface(0)->GetPixel(12, 4), Pattern(12, 4));
}

TEST_F(DisplayCacheTest, NothingToSaveLeavesNoFile) {
  MapRenderer r;  // no surfaces
  // An older file is in place so that the test can tell a failed save that removes it from one
  // that leaves a stale picture.
  dir_.Write("_td.dat", "old");
  EXPECT_EQ(r.SaveDisplayCache(Path().c_str()), -1);
  EXPECT_FALSE(Exists());
}

// A write that breaks off (a full card, a file-size limit) leaves neither a
// torn cache nor the temporary file, and no message: the cache is only an
// aid to the next start.
TEST_F(DisplayCacheTest, AFailedWriteLeavesNoTornFile) {
  MapRenderer r;
  Make(&r);
  Paint(&r);
  dir_.Write("_td.dat", "old");
  {
    // The limit holds for this block, so the checks after it run with normal writing restored.
    ostest::FullDisk full(1000);
    EXPECT_EQ(r.SaveDisplayCache(Path().c_str()), -1);
  }
  EXPECT_TRUE(dir_.List().empty());
  EXPECT_EQ(BoxCount(), 0);
}

// Saves one good file of 80 + 30 * 120 = 3680 bytes, from which the tests derive damaged copies
// that differ from it in one respect.
class RejectedCache : public DisplayCacheTest {
 protected:
  void SetUp() override {
    DisplayCacheTest::SetUp();
    MapRenderer saver;
    Make(&saver);
    Paint(&saver);
    const std::int32_t window[4] = {1, 2, 3, 4};
    saver.SetViewWindow(window, 7.0);
    ASSERT_EQ(saver.SaveDisplayCache(Path().c_str()), 0);
    good_ = Bytes();
  }
  // The loader's surface 0 and record stay as they were.
  void ExpectRejected(const std::string& bytes, const char* what) {
    dir_.Write("_td.dat", bytes);
    MapRenderer loader;
    Make(&loader);
    // The white patch, the window and the zoom all differ from those in the good file, so a load
    // that changes them before it fails would be noticed.
    loader.GetSurface(0)->FillSolidRect(0, 0, 40, 30, kWhite);
    const std::int32_t mine[4] = {9, 9, 9, 9};
    loader.SetViewWindow(mine, 3.0);
    EXPECT_EQ(loader.LoadDisplayCache(Path().c_str()), -1) << what;
    EXPECT_FALSE(Exists()) << what;
    EXPECT_EQ(loader.GetSurface(0)->GetPixel(10, 10), kWhite) << what;
    std::int32_t w[4];
    double z;
    loader.GetViewWindow(w, &z);
    EXPECT_EQ(z, 3.0) << what;
    EXPECT_EQ(w[0], 9) << what;
  }
  // The string is taken by value, so patching the copy leaves good_ intact for the next case.
  static std::string With32(std::string b, std::size_t at, std::int32_t v) {
    std::memcpy(&b[at], &v, 4);
    return b;
  }
  static std::string With16(std::string b, std::size_t at, std::int16_t v) {
    std::memcpy(&b[at], &v, 2);
    return b;
  }

  // As a member it exists before SetUp runs, so the saver's and the loaders' surfaces all get 40
  // by 30 pixels.
  rtest::ScreenScope screen_{40, 30, 96};
  std::string good_;
};

TEST_F(RejectedCache, DamagedOrForeignFilesAreDeleted) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cuts end inside the saved window (20 bytes) and inside the bitmap header (60). The huge
  // image size is still a positive int32, but adding the 80 bytes before the pixels would overflow
  // one. A row short means 3480 bytes instead of 3600.
  const Case cases[] = {
      {"empty", ""},
      {"magic", "td02" + good_.substr(4)},
      {"cut in the lead", good_.substr(0, 20)},
      {"other screen width", With32(good_, 28, 41)},
      {"other screen height", With32(good_, 32, 31)},
      {"cut in the header", good_.substr(0, 60)},
      {"header width", With32(good_, 40, 39)},
      {"bottom-up rows", With32(good_, 44, 30)},
      {"header size", With32(good_, 36, 108)},
      {"planes", With16(good_, 48, 2)},
      {"eight bits", With16(good_, 50, 8)},
      {"compressed", With32(good_, 52, 1)},
      {"huge image size", With32(good_, 56, 0x7FFFFFF0)},
      {"image size a row short", With32(good_, 56, 120 * 29)},
      {"one byte short", good_.substr(0, good_.size() - 1)},
  };
  for (const Case& c : cases) ExpectRejected(c.bytes, c.what);
}

TEST_F(RejectedCache, AMissingFileOrScreenFails) {
  dir_.Write("_td.dat", "");
  ::remove(dir_.Native("_td.dat").c_str());
  MapRenderer loader;
  Make(&loader);
  EXPECT_EQ(loader.LoadDisplayCache(Path().c_str()), -1);
  EXPECT_EQ(BoxCount(), 0);  // a missing file is not an error to show

  // Surfaces never made: the file cannot be used and goes.
  dir_.Write("_td.dat", good_);
  MapRenderer bare;
  // Without Init there is no surface to load into, so even an intact file is refused.
  EXPECT_EQ(bare.LoadDisplayCache(Path().c_str()), -1);
  EXPECT_FALSE(Exists());
}

// The file length is a lower bound: one byte too few is rejected, while bytes after the last row
// are ignored.
TEST_F(RejectedCache, ExtraBytesAfterThePixelsDoNoHarm) {
  dir_.Write("_td.dat", good_ + "tail");
  MapRenderer loader;
  Make(&loader);
  EXPECT_EQ(loader.LoadDisplayCache(Path().c_str()), 0);
  EXPECT_EQ(loader.GetSurface(0)->GetPixel(10, 10), Pattern(10, 10));
  double zoom = 0;
  loader.GetViewWindow(nullptr, &zoom);
  EXPECT_EQ(zoom, 7.0);
}

}  // namespace
