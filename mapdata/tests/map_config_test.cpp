/*
 * Checks the 128-byte header in front of a config file, the tile grid worked out from an area and
 * its counts, and the way MapConfig is written and loaded. The header tests build their bytes in
 * memory and hand them to CdfHeader::Identify. The MapConfig tests go through a real file:
 * WriteConfig stores a config, optionally with another header or a shortened tail, and the test
 * loads it into a second MapConfig. Loading also fits the Grid member to the extents and counts,
 * so both the stored fields and the derived cells are compared.
 */
#include "mapdata/map_config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/map_object_record.h"
#include "mapdata/cdf_header.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"

namespace {

using map_fixture::TempFolder;
using mapset::MemoryStream;

std::vector<BYTE> HeaderBytes(int version) {
  std::vector<BYTE> h(kCdfHeaderSize);
  EXPECT_TRUE(CdfHeader::Fill(version, h.data()));
  return h;
}

TEST(CdfHeader, TextsAndLengths) {
  // Bytes of text per header version, without the padding. The loop below expects '_' from there
  // to the end of the header, so a text that grew or shrank fails in one of the two checks.
  const int lengths[] = {42, 29, 29, 29, 29, 53, 29};
  for (int v = 0; v < kCdfHeaderVersions; ++v) {
    int n = 0;
    const BYTE* text = CdfHeader::Text(v, &n);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(n, lengths[v]) << v;
    std::vector<BYTE> h = HeaderBytes(v);
    EXPECT_EQ(std::memcmp(h.data(), text, static_cast<std::size_t>(n)), 0);
    for (int i = n; i < kCdfHeaderSize; ++i) ASSERT_EQ(h[static_cast<std::size_t>(i)], '_') << v << " " << i;
  }
  // Windows Cyrillic bytes: "Список" and "Это".
  const BYTE* list = CdfHeader::Text(6, nullptr);
  const BYTE spisok[] = {0xD1, 0xEF, 0xE8, 0xF1, 0xEE, 0xEA};
  EXPECT_EQ(std::memcmp(list, spisok, sizeof spisok), 0);
  const BYTE eto[] = {0xDD, 0xF2, 0xEE};
  EXPECT_EQ(std::memcmp(CdfHeader::Text(0, nullptr), eto, sizeof eto), 0);
  // Versions run from 0 to 6; 7 is the first number without a text.
  EXPECT_EQ(CdfHeader::Text(7, nullptr), nullptr);
}

TEST(CdfHeader, Identify) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    int expected;
  };
  std::vector<Case> cases;
  for (int v = 0; v < kCdfHeaderVersions; ++v) cases.push_back({"exact text", HeaderBytes(v), v});
  // Byte 10 lies inside the 29-byte text of version 4, while byte 100 further down lies in the
  // padding of version 2, so both parts of the header have to match.
  std::vector<BYTE> oneByte = HeaderBytes(4);
  oneByte[10] ^= 1;
  cases.push_back({"one byte differs", oneByte, -1});
  std::vector<BYTE> notUnderscore = HeaderBytes(2);
  notUnderscore[100] = ' ';
  cases.push_back({"text followed by something else", notUnderscore, -1});
  std::vector<BYTE> shortHeader = HeaderBytes(1);
  shortHeader.resize(127);
  cases.push_back({"fewer than 128 bytes", shortHeader, -1});
  // The marker stands at 0, the check value at 4 and the two words it covers at 8 and 12. The
  // check value is their 32-bit sum XORed with the marker. The 0x77 fill puts arbitrary content in
  // the remaining bytes, and the header is still accepted.
  std::vector<BYTE> binary(kCdfHeaderSize, 0x77);
  le::PutU32(binary.data(), kCdfBinaryMarker);
  le::PutU32(binary.data() + 8, 0x80000000u);
  le::PutU32(binary.data() + 12, 0x80000005u);  // sum wraps to 5
  le::PutU32(binary.data() + 4, 5u ^ kCdfBinaryMarker);
  cases.push_back({"binary form", binary, 0});
  std::vector<BYTE> badSum = binary;
  badSum[4] ^= 1;
  cases.push_back({"binary form with a wrong sum", badSum, -1});
  std::vector<BYTE> badMarker = binary;
  badMarker[0] ^= 1;
  cases.push_back({"binary form with another marker", badMarker, -1});
  for (Case& c : cases) {
    MemoryStream s;
    s.bytes = c.bytes;
    EXPECT_EQ(CdfHeader::Identify(&s), c.expected) << c.name;
  }
}

TEST(CdfHeader, WriteVersions) {
  for (int v = 0; v < kCdfHeaderVersions; ++v) {
    MemoryStream s;
    ASSERT_EQ(CdfHeader::Write(&s, v), 0);
    ASSERT_EQ(s.bytes.size(), 128u);
    // Writing moved the stream position, so it goes back to the start before the header is read.
    s.position = 0;
    EXPECT_EQ(CdfHeader::Identify(&s), v);
  }
  MemoryStream none;
  // An unknown version is no error for Write: it answers 0 and writes nothing, so the result alone
  // does not tell whether a header was stored.
  EXPECT_EQ(CdfHeader::Write(&none, 7), 0);
  EXPECT_EQ(CdfHeader::Write(&none, -1), 0);
  EXPECT_TRUE(none.bytes.empty());
}

TEST(TileGrid, Cells) {
  // Both corners belong to the area, so from 0 to x2 the width is x2 + 1. The cell size is the
  // width divided by the count and rounded up: 101 over 10 gives 11, 101 over 3 gives 34, while
  // 100 over 10 stays 10.
  struct Case {
    std::int32_t columns, rows, x2, y2;
    std::int32_t width, cellWidth, cellHeight;
  } cases[] = {
      {64, 64, 65535, 65535, 65536, 1024, 1024},
      {10, 10, 99, 99, 100, 10, 10},
      {10, 3, 100, 100, 101, 11, 34},
      {0, -5, 10, 10, 11, 11, 11},       // non-positive counts become 1
      {1000, 1000, 9, 9, 10, 1, 1},      // cells never below 1
      {1, 1, 2147483647, 100, 2147483647, 2147483647, 101},  // width beyond 32 bits saturates
  };
  for (const auto& c : cases) {
    TileGrid g;
    g.Init(c.columns, c.rows, 0, 0, c.x2, c.y2);
    EXPECT_EQ(g.Width, c.width) << c.x2;
    EXPECT_EQ(g.CellWidth, c.cellWidth) << c.x2;
    EXPECT_EQ(g.CellHeight, c.cellHeight) << c.x2;
    EXPECT_GE(g.Columns, 1);
    EXPECT_GE(g.Rows, 1);
  }
  TileGrid g;
  g.Init(10, 10, 0, 0, 100, 100);  // cells of 11
  // Cell i ends at (i + 1) * 11 - 1, which makes 10 for the first and 43 for row 3. Cell 9 would
  // reach 109 without the cut to 100.
  EXPECT_EQ(g.CellRight(0), 10);
  EXPECT_EQ(g.CellRight(9), 100);    // the last cell ends at the area
  EXPECT_EQ(g.CellBottom(3), 43);
  // Coordinates outside the area fall into the nearest edge cell. Inside it the division decides:
  // 21 / 11 is column 1 and 22 / 11 is column 2.
  EXPECT_EQ(g.ColumnOf(-50), 0);
  EXPECT_EQ(g.ColumnOf(21), 1);
  EXPECT_EQ(g.ColumnOf(22), 2);
  EXPECT_EQ(g.ColumnOf(5000), 9);
  EXPECT_EQ(g.RowOf(100), 9);
}

class MapConfigFile : public ::testing::Test {
 protected:
  // Stores the config as config.cdf and returns its path in the form Load takes. headerVersion 0
  // keeps the header that MapConfig::Write produced. cut drops bytes from the end and must not
  // exceed the file size, because the unsigned subtraction would wrap.
  std::u16string WriteConfig(const MapConfig& config, std::size_t cut = 0, int headerVersion = 0) {
    MemoryStream s;
    EXPECT_EQ(config.Write(&s), 0);
    if (headerVersion != 0) CdfHeader::Fill(headerVersion, s.bytes.data());
    s.bytes.resize(s.bytes.size() - cut);
    map_fixture::WriteFile(dir.Native("config.cdf"), s.bytes);
    return dir.Path("config.cdf");
  }
  TempFolder dir;
};

TEST_F(MapConfigFile, Defaults) {
  MapConfig c;
  EXPECT_EQ(c.ScaleNumber, 1);
  EXPECT_EQ(c.ScaleFactor, 1.0f);
  EXPECT_EQ(c.SizeUnit, 100);
  EXPECT_EQ(c.SizeX, 800);
  EXPECT_EQ(c.ExtentX, 65535);
  EXPECT_EQ(c.GridColumns, 64);
  EXPECT_EQ(std::memcmp(c.Domains[0].Name, "domens", 6), 0);
  EXPECT_EQ(c.Domains[0].Value, 1);
  // A new config has not fitted its grid yet: GridColumns is 64, but the grid still has a single
  // column.
  EXPECT_EQ(c.Grid.Columns, 1);
  EXPECT_EQ(c.Grid.CellWidth, 2);
  const BYTE kartograf[] = {0xCA, 0xE0, 0xF0, 0xF2};  // "Карт" in Windows Cyrillic
  EXPECT_EQ(std::memcmp(c.Title, kartograf, sizeof kartograf), 0);
  EXPECT_EQ(static_cast<BYTE>(c.UnitName[0]), 0xEC);  // "м"
}

TEST_F(MapConfigFile, RoundTripKeepsEveryField) {
  MapConfig c;
  // The ten bytes include the terminating zero, which ends the title before the rest of the
  // default one.
  std::memcpy(c.Title, "Test town", 10);
  c.ScaleNumber = 2000;
  c.ScaleFactor = 0.25f;
  c.SizeUnit = 7;
  // Load does not check the range of the sizes, so the negative value has to come back as it is.
  c.SizeX = -3;
  c.SizeY = 12;
  c.Reserved[1] = 0x11223344;
  c.Domains[3].Value = -9;
  std::memcpy(c.Domains[3].Name, "abcdefgh", 8);  // not terminated
  c.BankCode = 321;
  c.ExtentX = 99;
  c.ExtentY = 4999;
  c.GridColumns = 10;
  c.GridRows = 5;
  c.Reserved2[0] = 0xAB;
  std::u16string path = WriteConfig(c);
  ASSERT_EQ(map_fixture::ReadFile(dir.Native("config.cdf")).size(), static_cast<std::size_t>(kConfigFileSize));
  MapConfig r;
  ASSERT_EQ(r.Load(path.c_str()), 0);
  EXPECT_EQ(std::memcmp(r.Title, "Test town", 10), 0);
  EXPECT_EQ(r.ScaleNumber, 2000);
  EXPECT_EQ(r.ScaleFactor, 0.25f);
  EXPECT_EQ(r.SizeX, -3);
  EXPECT_EQ(r.Reserved[1], 0x11223344);
  // The eight bytes hold no terminator, so a string comparison could run past them.
  EXPECT_EQ(std::memcmp(r.Domains[3].Name, "abcdefgh", 8), 0);
  EXPECT_EQ(r.Domains[3].Value, -9);
  EXPECT_EQ(r.BankCode, 321);
  EXPECT_EQ(r.Reserved2[0], 0xAB);
  EXPECT_EQ(r.Grid.Columns, 10);
  // The extents are the last coordinates: 99 + 1 over 10 columns gives cells of 10, and 4999 + 1
  // over 5 rows gives 1000.
  EXPECT_EQ(r.Grid.Width, 100);
  EXPECT_EQ(r.Grid.CellWidth, 10);
  EXPECT_EQ(r.Grid.CellHeight, 1000);
  // The file form matches the stored layout.
  std::vector<unsigned char> bytes = map_fixture::ReadFile(dir.Native("config.cdf"));
  ConfigFileImage image;
  std::memcpy(&image, bytes.data(), sizeof image);
  EXPECT_EQ(std::int16_t{image.BankCode}, 321);  // packed: copy, never bind a reference
  EXPECT_EQ(std::int32_t{image.GridRows}, 5);
  // BankCode takes bytes 291 and 292 and this field follows directly at the odd offset 293. Fixed
  // offsets catch a padding byte that would shift the image and the file alike.
  EXPECT_EQ(le::I32(bytes.data() + 293), 99);
  EXPECT_EQ(le::I16(bytes.data() + 291), 321);
}

TEST_F(MapConfigFile, ShortFileKeepsFieldsReadAndDerivesTheGrid) {
  MapConfig c;
  c.ScaleNumber = 500;
  c.ExtentX = 999;
  c.GridColumns = 10;
  c.GridRows = 10;
  std::u16string path = WriteConfig(c, 1);  // the reserved bytes are short
  MapConfig r;
  // A result of -1 does not mean an untouched record: the fields that were read stay, and the grid
  // is fitted to them, 1000 over 10 columns giving 100.
  EXPECT_EQ(r.Load(path.c_str()), -1);
  EXPECT_EQ(r.ScaleNumber, 500);
  EXPECT_EQ(r.ExtentX, 999);
  EXPECT_EQ(r.Grid.Columns, 10);
  EXPECT_EQ(r.Grid.CellWidth, 100);
  // Cut inside ExtentY: that field and the ones after it keep their defaults.
  path = WriteConfig(c, 311 - 299);
  EXPECT_EQ(r.Load(path.c_str()), -1);
  EXPECT_EQ(r.ExtentX, 999);
  EXPECT_EQ(r.ExtentY, 65535);
  EXPECT_EQ(r.GridColumns, 64);
  EXPECT_EQ(r.Grid.Columns, 64);
}

TEST_F(MapConfigFile, Rejected) {
  MapConfig r;
  EXPECT_EQ(r.Load(dir.Path("missing.cdf").c_str()), -1);
  EXPECT_EQ(r.ScaleNumber, 1);
  MapConfig c;
  // Starts at 1 because version 0 is the header a config file carries.
  for (int v = 1; v < kCdfHeaderVersions; ++v) {
    std::u16string path = WriteConfig(c, 0, v);
    EXPECT_EQ(r.Load(path.c_str()), -1) << "layer-list header " << v;
  }
  // The factor must be positive and finite. NaN needs its own case, since a plain "<= 0"
  // comparison is false for it and would let it through.
  const float factors[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  for (float f : factors) {
    c.ScaleFactor = f;
    std::u16string path = WriteConfig(c);
    EXPECT_EQ(r.Load(path.c_str()), -1) << f;
  }
}

TEST_F(MapConfigFile, NonPositiveGridBecomes128) {
  MapConfig c;
  // One bad count replaces both, so the valid 10 rows become 128 as well. The default extent then
  // gives 65536 / 128 = 512 for a cell.
  c.GridColumns = 0;
  c.GridRows = 10;
  std::u16string path = WriteConfig(c);
  MapConfig r;
  ASSERT_EQ(r.Load(path.c_str()), 0);
  EXPECT_EQ(r.GridColumns, 128);
  EXPECT_EQ(r.GridRows, 128);
  EXPECT_EQ(r.Grid.Columns, 128);
  EXPECT_EQ(r.Grid.CellWidth, 512);
}

TEST_F(MapConfigFile, BinaryHeaderAndUpperCasePath) {
  mapset::MapSetDesc desc;
  // Load has to accept the binary header just like the text one.
  desc.binaryHeader = true;
  desc.config.ExtentX = 1234;
  ASSERT_EQ(mapset::WriteMapSet(desc, dir.Folder().c_str()), 0);
  MapConfig r;
  // The loader upper-cases paths; the file on disk is lower case.
  std::u16string upper = dir.Folder() + u"CONFIG.CDF";
  ASSERT_EQ(r.Load(upper.c_str()), 0);
  EXPECT_EQ(r.ExtentX, 1234);
}

}  // namespace
