/*
 * Checks how the settings of three fonts are stored in a file, loaded again and turned into GDI
 * fonts. The storage tests work in a temporary folder: they write a file with SaveFontsFile,
 * inspect or damage its bytes, and read it with LoadFontsFile. FillFonts supplies values unlike
 * the defaults, so a default found after loading shows which part did not come from the file.
 * Loading returns 0 even for a missing or invalid file and then supplies defaults, so that result
 * does not tell a caller whether the file was used. A failed save returns -1 and must leave the
 * earlier file as it was.
 */
#include "mapdata/fonts_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/map_object_record.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/wstr.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using map_fixture::TempFolder;

// Heights 90, 91, 92 and the last digit of each word differ per font, so records stored or read in
// the wrong order are noticed.
void FillFonts(FrameFonts* fonts) {
  for (int i = 0; i < 3; ++i) {
    FontSpec& f = fonts->specs[i];
    // Zeroing first gives the fields not set below a known value.
    std::memset(&f, 0, sizeof f);
    f.lfHeight = 90 + i;
    f.lfWidth = -4;
    f.lfEscapement = 900;
    f.lfOrientation = 70000;  // written truncated to 16 bits
    f.lfWeight = 700;
    f.lfItalic = 1;
    f.lfCharSet = 204;
    f.lfQuality = 3;
    SetWideField(f.lfFaceName, LF_FACESIZE, u"Tahoma");
    fonts->words[i] = 0xA0B0C0D0u + static_cast<std::uint32_t>(i);
  }
}

TEST(FontsFile, SaveAndLoadRoundTrip) {
  TempFolder dir;
  FrameFonts out;
  FillFonts(&out);
  std::u16string path = dir.Path("fonts.cdf");
  ASSERT_EQ(SaveFontsFile(path.c_str(), &out), 0);
  std::vector<unsigned char> bytes = map_fixture::ReadFile(dir.Native("fonts.cdf"));
  // A head of 18 bytes and 3 records of 54 make 180. A record holds 18 bytes of numbers, 32 of
  // face name and a 4-byte word, which gives the offsets 18 and 50 used below and puts font 1 at
  // 18 + 54 = 72.
  ASSERT_EQ(bytes.size(), 180u);
  EXPECT_EQ(std::memcmp(bytes.data(), "fng\0", 4), 0);
  EXPECT_EQ(le::I16(bytes.data() + 4), 2);
  EXPECT_EQ(le::I16(bytes.data() + 18), 90);                       // font 0 height
  // 16 bits keep 70000 - 65536 = 4464, so a value outside the 16-bit range does not survive a
  // save.
  EXPECT_EQ(le::I16(bytes.data() + 18 + 6), static_cast<std::int16_t>(70000));
  // Seven bytes cover the six letters and the terminator: the file holds one byte per character,
  // while the field in memory is wide.
  EXPECT_EQ(std::memcmp(bytes.data() + 18 + 18, "Tahoma", 7), 0);  // face at 18 in the record
  EXPECT_EQ(le::U32(bytes.data() + 18 + 50), 0xA0B0C0D0u);
  EXPECT_EQ(le::I16(bytes.data() + 72), 91);                       // font 1 height

  FrameFonts in;
  EXPECT_EQ(LoadFontsFile(path.c_str(), &in), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(in.specs[i].lfHeight, 90 + i);
    EXPECT_EQ(in.specs[i].lfWidth, -4);
    EXPECT_EQ(in.specs[i].lfOrientation, static_cast<std::int16_t>(70000));  // sign-extended
    EXPECT_EQ(in.specs[i].lfCharSet, 204);
    EXPECT_EQ(in.specs[i].lfQuality, 3);
    EXPECT_EQ(std::u16string(in.specs[i].lfFaceName), u"Tahoma");
    EXPECT_EQ(in.words[i], 0xA0B0C0D0u + static_cast<std::uint32_t>(i));
  }
}

TEST(FontsFile, InvalidFilesGiveFrameDefaults) {
  TempFolder dir;
  FrameFonts good;
  FillFonts(&good);
  std::u16string path = dir.Path("fonts.cdf");
  ASSERT_EQ(SaveFontsFile(path.c_str(), &good), 0);
  std::vector<unsigned char> valid = map_fixture::ReadFile(dir.Native("fonts.cdf"));

  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases;
  std::vector<unsigned char> v3 = valid;
  // Byte 4 is the low byte of the little-endian version, so this turns 2 into 3.
  v3[4] = 3;
  cases.push_back({"version 3", v3});
  std::vector<unsigned char> magic = valid;
  magic[2] = 'x';
  cases.push_back({"other magic", magic});
  // Magic and version are intact in these 10 bytes; only the length, below the 18 of a full head,
  // makes the file invalid.
  cases.push_back({"short head", std::vector<unsigned char>(valid.begin(), valid.begin() + 10)});
  for (Case& c : cases) {
    map_fixture::WriteFile(dir.Native("fonts.cdf"), c.bytes);
    FrameFonts in;
    // The valid file stores 204 here, so 77 survives only if neither the file nor the defaults
    // write the field.
    in.specs[1].lfCharSet = 77;  // kept by the defaults
    EXPECT_EQ(LoadFontsFile(path.c_str(), &in), 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(in.specs[i].lfHeight, 80) << c.name;
      EXPECT_EQ(in.specs[i].lfWeight, 400) << c.name;
      EXPECT_EQ(std::u16string(in.specs[i].lfFaceName), u"MS Sans Serif") << c.name;
      EXPECT_EQ(in.words[i], 0u) << c.name;
    }
    EXPECT_EQ(in.specs[1].lfCharSet, 77) << c.name;
  }
  FrameFonts missing;
  EXPECT_EQ(LoadFontsFile(dir.Path("none.cdf").c_str(), &missing), 0);
  EXPECT_EQ(missing.specs[2].lfHeight, 80);
}

TEST(FontsFile, TruncatedBodyKeepsDefaultsForTheMissingFields) {
  TempFolder dir;
  FrameFonts good;
  FillFonts(&good);
  std::u16string path = dir.Path("fonts.cdf");
  ASSERT_EQ(SaveFontsFile(path.c_str(), &good), 0);
  std::vector<unsigned char> bytes = map_fixture::ReadFile(dir.Native("fonts.cdf"));
  // 92 bytes leave font 1 its 18 bytes of numbers and 2 of its face name. The numbers are used,
  // but the partial name "Ta" must not replace the default face.
  bytes.resize(18 + 54 + 20);  // font 1 cut inside its face name
  map_fixture::WriteFile(dir.Native("fonts.cdf"), bytes);
  FrameFonts in;
  LoadFontsFile(path.c_str(), &in);
  EXPECT_EQ(in.specs[0].lfHeight, 90);
  EXPECT_EQ(in.specs[1].lfHeight, 91);
  EXPECT_EQ(std::u16string(in.specs[1].lfFaceName), u"MS Sans Serif");
  EXPECT_EQ(in.words[1], 0u);
  EXPECT_EQ(in.specs[2].lfHeight, 80);
}

// The field has 32 characters and all are filled, so a reader that looks for a terminator would
// run past it. Saving has to stop by itself after 31 characters, here A to Z and a to e, and drop
// the Z in the last place.
TEST(FontsFile, LongFaceNameIsCutTo31) {
  TempFolder dir;
  FrameFonts out;
  FillFonts(&out);
  const char16_t* longName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";  // 36 characters
  std::memcpy(out.specs[0].lfFaceName, longName, 31 * sizeof(WCHAR));
  out.specs[0].lfFaceName[31] = u'Z';  // no terminator inside the field
  std::u16string path = dir.Path("fonts.cdf");
  ASSERT_EQ(SaveFontsFile(path.c_str(), &out), 0);
  FrameFonts in;
  LoadFontsFile(path.c_str(), &in);
  EXPECT_EQ(std::u16string(in.specs[0].lfFaceName), std::u16string(longName, 31));
}

// "fonts.cdf" is rewritten at every open: a link that a map set brought at
// its temporary name is removed, never written through.
TEST(FontsFile, SaveDoesNotFollowALinkAtTheTemporaryName) {
  TempFolder dir;
  TempFolder outside;
  std::ofstream(outside.Native("victim")) << "outside";
  // The link sits where the save puts its temporary file. Opening that name without removing the
  // link first would overwrite "victim", whose 7 bytes are checked below.
  ASSERT_EQ(::symlink(outside.Native("victim").c_str(), dir.Native("fonts.cdf_").c_str()), 0);
  FrameFonts out;
  FillFonts(&out);
  ASSERT_EQ(SaveFontsFile(dir.Path("fonts.cdf").c_str(), &out), 0);
  EXPECT_EQ(map_fixture::ReadFile(outside.Native("victim")).size(), 7u);
  EXPECT_EQ(map_fixture::ReadFile(dir.Native("fonts.cdf")).size(), 180u);
  // symlink_status looks at the link itself; a plain exists would follow it and report on the
  // target.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.Native("fonts.cdf_"))));
}

TEST(FontsFile, FailedSaveKeepsTheOldFile) {
  TempFolder dir;
  FrameFonts out;
  FillFonts(&out);
  EXPECT_EQ(SaveFontsFile(dir.Path("no/such/folder/fonts.cdf").c_str(), &out), -1);

  std::u16string path = dir.Path("fonts.cdf");
  ASSERT_EQ(SaveFontsFile(path.c_str(), &out), 0);
  std::vector<unsigned char> before = map_fixture::ReadFile(dir.Native("fonts.cdf"));
  // A file-size limit makes the writes past 100 bytes fail, as a full card.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with an error that SaveFontsFile can return.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered; the hard one is copied from old, so the process may raise the
  // soft limit again afterwards.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // With a changed height, a save that reached the real file would differ from the bytes in
  // before.
  out.specs[0].lfHeight = 120;
  int result = SaveFontsFile(path.c_str(), &out);
  // Limit and signal handler are restored before the result is checked, so a failed check cannot
  // leave them in force for later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(map_fixture::ReadFile(dir.Native("fonts.cdf")), before);
  EXPECT_FALSE(std::filesystem::exists(dir.Native("fonts.cdf_")));
}

TEST(FontsFile, CreateFontsConvertsTenthsOfAPoint) {
  FrameFonts fonts;
  SetFrameFontDefaults(&fonts.specs[0]);
  SetFrameFontDefaults(&fonts.specs[1]);
  SetFrameFontDefaults(&fonts.specs[2]);
  fonts.specs[1].lfHeight = 1;
  fonts.specs[2].lfHeight = 200;
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  ASSERT_GT(dpi, 0);
  ASSERT_EQ(CreateFrameFonts(&fonts), 0);
  // Heights are tenths of a point and an inch has 72 points, hence the 720. At 96 dpi 80 gives
  // 10.67, cut to 10, and 200 gives 26. Height 1 gives 0.13, which would become 0 and is raised to
  // 1, since GDI takes height 0 as a request for its default size.
  const LONG expected[] = {static_cast<LONG>(80.0 * dpi / 720.0), 1, static_cast<LONG>(200.0 * dpi / 720.0)};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(fonts.fonts[i].Get(), nullptr) << i;
    LOGFONTW made;
    ASSERT_EQ(GetObjectW(fonts.fonts[i].Get(), sizeof made, &made), static_cast<int>(sizeof made));
    EXPECT_EQ(made.lfHeight, expected[i] < 1 ? 1 : expected[i]) << i;
  }
  // The specs keep their heights in tenths of a point.
  EXPECT_EQ(fonts.specs[0].lfHeight, 80);
  EXPECT_EQ(fonts.specs[1].lfHeight, 1);
  if (dpi == 96) {
    LOGFONTW made;
    GetObjectW(fonts.fonts[0].Get(), sizeof made, &made);
    EXPECT_EQ(made.lfHeight, 10);
  }
}

}  // namespace
