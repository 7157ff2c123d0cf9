/*
 * Tests the layer list of a map set by writing real files into a temporary folder, reading them
 * back through the loader and comparing fields, counts and raw bytes. The fixture holds a
 * description of the set; a test changes it, has the writer produce the files, may then damage
 * bytes on disk, and loads. A layer is stored twice, as a record in layers.cdf and as mlay.cdf in
 * its own folder, so many cases check which copy wins and what remains when one cannot be read or
 * written. Plain tests without files cover record defaults, the check value, head comparison,
 * style editing and the raster list.
 */
#include "mapdata/layer_list.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/service_slot.h"
#include "core/stream.h"
#include "mapdata/cdf_header.h"
#include "mapdata/dialog_factories.h"
#include "mapdata/map_config.h"
#include "testkit/map_fixture.h"
#include "tools/mapset/mapset_writer.h"
#include "ui/layer_setup_dialog_base.h"

namespace {

using map_fixture::TempFolder;

// Fills fields that entered the record at different versions with values unlike their defaults:
// Flags is stored from version 1, KeptWords from 2, OnLevels and Extra from 3. A load of an older
// file then shows by the value whether a field was read or kept its default. The colour depends on
// the id, so layer 1 gets 0x102031 and mixed-up records are noticed.
mapset::LayerDesc Layer(std::int16_t id, const char16_t* stem, const char16_t* name) {
  mapset::LayerDesc layer;
  layer.record.Id = id;
  SetWideField(layer.record.FileStem, 9, stem);
  SetWideField(layer.record.Name, 30, name);
  layer.record.FillColour = 0x102030u + static_cast<COLORREF>(id);
  layer.record.Flags = 0xFE;
  layer.record.KeptWords[1] = 0xCAFEu;
  layer.record.OnLevels[3] = 3;
  layer.record.Extra[59] = 0x5A;
  layer.objects.push_back({kObjPoint, {{10, 10}}, "p", true});
  return layer;
}

// Collects the names of the records refused for their folder.
struct Names : RefusedLayerSink {
  // Copies the name into a string of its own, so the collected names stay usable after the loader
  // has dropped the refused record.
  void Refused(const LayerRecord& record) override { names.emplace_back(record.Name); }
  std::vector<std::u16string> names;
};

class LayerListFile : public ::testing::Test {
 protected:
  // Describes a bank with code 42 and three layers with the ids 1, 2 and 7. The gap in the ids
  // keeps an id from being mistaken for an index. Styles 0 and 3 are changed because style 0 is
  // stored from version 3 on and style 3 only in version 6.
  void SetUp() override {
    desc.config.ExtentX = 9999;
    desc.config.ExtentY = 9999;
    desc.config.GridColumns = 10;
    desc.config.GridRows = 10;
    desc.config.BankCode = 42;
    desc.layers = {Layer(1, u"roads", u"Roads"), Layer(2, u"homes", u"Homes"), Layer(7, u"water", u"Water")};
    desc.styles[0].FillColour = 0x0A0B0C;
    desc.styles[3].PenWidth = 9;
  }
  // Writes the set as desc stands at this moment, so changes to desc must come before the call and
  // damage to the files after it.
  int Write() { return mapset::WriteMapSet(desc, dir.Folder().c_str()); }
  // Opens the list the full way: an older list is read and then rewritten in version 6. The result
  // -2 keeps an unreadable config apart from the loader's own -1.
  int Load(LayerList* list) {
    MapConfig config;
    if (config.Load(dir.Path("config.cdf").c_str()) != 0) return -2;
    return LoadLayerList(list, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf", &config);
  }
  // Reads the list without the upgrade step and hands back the version found in the file. Tests
  // that ask about the stored version use this, since after Load the file would already be version
  // 6.
  int Read(LayerList* list, int* version) {
    MapConfig config;
    if (config.Load(dir.Path("config.cdf").c_str()) != 0) return -2;
    return ReadLayerList(list, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf", &config, version);
  }
  std::vector<unsigned char> ListBytes() { return map_fixture::ReadFile(dir.Native("layers.cdf")); }

  TempFolder dir;
  mapset::MapSetDesc desc;
};

TEST(LayerRecordDefaults, NewRecord) {
  // These defaults also matter for old files: a field that a version does not store keeps the
  // value set here, for example Flags 0xFF in a version 0 record.
  LayerRecord r;
  EXPECT_EQ(std::u16string(r.Name), u"Layer");
  EXPECT_EQ(std::u16string(r.FileStem), u"layer");
  EXPECT_EQ(std::u16string(r.TableName), u"layer_bd");
  EXPECT_EQ(std::u16string(r.CharFile), u"mak.chr");
  EXPECT_EQ(std::u16string(r.NoteA), u"___");
  EXPECT_EQ(r.OffLevels[0], 257);
  EXPECT_EQ(r.FillStyle, -1);
  EXPECT_EQ(r.SpareA, -1);
  EXPECT_EQ(r.PenWidth, 1);
  EXPECT_EQ(r.Flags, 0xFF);
  EXPECT_EQ(r.LabelFont.lfHeight, 100);
  EXPECT_EQ(std::u16string(r.LabelFont.lfFaceName), u"NTHelvetica/Cyrillic");
  EXPECT_EQ(r.MapBank.ScaleFactor, 1.0f);
  EXPECT_EQ(r.MapBank.ScaleNumber, 1);
  EXPECT_EQ(r.MapBank.CheckValue, 0);
  EXPECT_EQ(r.LabelFont.lfCharSet, 0);
  EXPECT_EQ(r.LabelFont.lfOutPrecision, 0);
  // Two new records have the same head.
  LayerRecord other;
  // Equal heads on two fresh records show that the constructor gives the compared fields fixed
  // values.
  EXPECT_TRUE(LayerRecord::SameHead(r, other));
}

TEST(LayerRecordFile, SizesByVersion) {
  LayerRecord r;
  r.Id = 3;
  // A Cyrillic name checks the conversion between the wide characters in memory and the narrower
  // text in the file in both directions.
  SetWideField(r.Name, 30, u"Озёра");
  r.OnLevels[0] = 12;
  r.MapBank.ExtentX = 77;
  r.Extra[0] = 9;
  for (int v = 0; v <= 6; ++v) {
    std::vector<BYTE> bytes = mapset::LayerRecordBytes(r, v);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kLayerRecordSize[v])) << v;
    mapset::MemoryStream s;
    s.bytes = bytes;
    // A new record in each pass, so a field missing from version v shows its default and not a
    // value left by the pass before.
    LayerRecord back;
    ASSERT_EQ(LayerRecord::Read(&back, &s, v), 0) << v;
    EXPECT_EQ(back.Id, 3);
    EXPECT_EQ(std::u16string(back.Name), u"Озёра");
    EXPECT_EQ(back.OnLevels[0], v >= 3 ? 12 : 0) << v;
    EXPECT_EQ(back.MapBank.ExtentX, v >= 4 ? 77 : 0) << v;
    EXPECT_EQ(back.Extra[0], v >= 3 ? 9 : 0) << v;
    // One byte short fails.
    s.bytes.pop_back();
    // The first read moved the position to the end. Without going back to 0 the second read would
    // fail for that reason and not because of the missing byte.
    s.position = 0;
    EXPECT_EQ(LayerRecord::Read(&back, &s, v), -1) << v;
  }
}

// Compares the written bytes with the packed image struct, so an error made alike in reading and
// writing, which a round trip would hide, is found here.
TEST(LayerRecordFile, FieldsLieAtTheirFileOffsets) {
  LayerRecord r;
  r.Id = 0x1234;
  SetWideField(r.Name, 30, u"Roads");
  SetWideField(r.FileStem, 9, u"ROADS");
  r.SignCode = 1050;
  r.PenWidth = 7;
  r.Flags = 0xA5;
  for (int i = 0; i < 4; ++i) r.OnLevels[i] = static_cast<std::int16_t>(10 + i);
  r.MapBank.ExtentX = 0x01020304;
  r.MapBank.BankCode = 9;
  r.MapBank.CheckValue = r.MapBank.Checksum();
  for (int i = 0; i < 60; ++i) r.Extra[i] = static_cast<BYTE>(i + 1);
  mapset::MemoryStream s;
  ASSERT_EQ(LayerRecord::Write(&r, &s), 0);
  ASSERT_EQ(s.bytes.size(), sizeof(LayerRecordImage));
  LayerRecordImage image;
  std::memcpy(&image, s.bytes.data(), sizeof image);
  // The braces make a temporary int, so the macro, which takes its arguments by reference, is not
  // bound to a member inside the packed image.
  EXPECT_EQ(int{image.Id}, 0x1234);
  EXPECT_EQ(std::string(image.Name, 5), "Roads");
  EXPECT_EQ(image.Name[5], 0);
  EXPECT_EQ(std::string(image.FileStem, 5), "ROADS");
  EXPECT_EQ(int{image.SignCode}, 1050);
  EXPECT_EQ(int{image.PenWidth}, 7);
  EXPECT_EQ(int{image.Flags}, 0xA5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(int{image.OnLevels[i]}, 10 + i) << i;
  // The block starts at offset 226, which is not a multiple of 4, although it holds 32-bit fields.
  // Copying it out gives an aligned object whose members can be passed by reference.
  const MapBankBlock bank = image.MapBank;
  EXPECT_EQ(bank.ExtentX, 0x01020304);
  EXPECT_EQ(bank.BankCode, 9);
  EXPECT_EQ(bank.CheckValue, r.MapBank.CheckValue);
  EXPECT_EQ(std::memcmp(image.Extra, r.Extra, sizeof r.Extra), 0);

  // Version 3 has no map-bank block: its extra bytes follow the levels.
  std::vector<BYTE> v3(s.bytes.begin(), s.bytes.begin() + offsetof(LayerRecordImage, MapBank));
  v3.insert(v3.end(), std::begin(image.Extra), std::end(image.Extra));
  ASSERT_EQ(v3.size(), static_cast<std::size_t>(kLayerRecordSize[3]));
  // Extra[0] was set to 1, so a 1 at offset 226 proves that the extra bytes begin where the
  // map-bank block would start in later versions. The sum is 226 + 60 = 286 bytes.
  ASSERT_EQ(v3[226], 1);
  mapset::MemoryStream old;
  old.bytes = v3;
  LayerRecord back;
  ASSERT_EQ(LayerRecord::Read(&back, &old, 3), 0);
  EXPECT_EQ(std::memcmp(back.Extra, r.Extra, sizeof r.Extra), 0);
  EXPECT_EQ(back.OnLevels[3], 13);
  EXPECT_EQ(back.MapBank.ExtentX, 0);
  // The writer for version 3 must give the same bytes as the record cut and joined by hand above,
  // so the two ways of building an old record confirm each other.
  EXPECT_EQ(mapset::LayerRecordBytes(r, 3), v3);
}

// A block matches only if its check value fits its fields and its fields fit the config. The cases
// break one condition at a time: a changed field with the old sum, a changed field with a new sum,
// and right fields with a wrong sum.
TEST(LayerRecordFile, CheckValueAndBankMatch) {
  MapConfig config;
  config.BankCode = 5;
  config.GridColumns = 20;
  MapBankBlock block;
  block.Init();
  block.FromConfig(config);
  EXPECT_TRUE(MatchesMapBank(config, block));
  EXPECT_EQ(block.CheckValue, block.Checksum());
  MapBankBlock altered = block;
  altered.ExtentX += 1;  // old check value
  EXPECT_FALSE(MatchesMapBank(config, altered));
  altered.CheckValue = altered.Checksum();
  EXPECT_FALSE(MatchesMapBank(config, altered));  // now another bank
  MapBankBlock wrongCheck = block;
  wrongCheck.CheckValue ^= 1;
  EXPECT_FALSE(MatchesMapBank(config, wrongCheck));
  // Every identity field takes part in the checksum.
  std::int32_t MapBankBlock::*words[] = {&MapBankBlock::ScaleNumber, &MapBankBlock::SizeUnit, &MapBankBlock::ExtentX,
                                         &MapBankBlock::ExtentY, &MapBankBlock::GridColumns, &MapBankBlock::GridRows};
  // Each pass starts from a fresh copy of the block, so exactly one field differs when the sums
  // are compared. BankCode and SizeY follow separately because they are 16-bit and do not fit this
  // array of 32-bit member pointers.
  for (auto field : words) {
    MapBankBlock b = block;
    b.*field += 1;
    EXPECT_NE(b.Checksum(), block.Checksum());
  }
  MapBankBlock b = block;
  b.BankCode += 1;
  EXPECT_NE(b.Checksum(), block.Checksum());
  // Takes back the change to BankCode, so the next difference comes from SizeY alone.
  b = block;
  b.SizeY += 1;
  EXPECT_NE(b.Checksum(), block.Checksum());
}

// The check value is stored in every layer file, so its formula must not
// drift: worked values, the second one with fields beyond 16 bits.
TEST(LayerRecordFile, CheckValueWorkedExamples) {
  struct Case {
    std::int32_t scaleNumber, sizeUnit;
    std::int16_t sizeX, sizeY;
    std::int32_t extentX, extentY, columns, rows;
    std::int16_t bankCode;
    std::uint16_t expected;
  } cases[] = {
      {1, 100, 40, 40, 4095, 4095, 4, 4, 7, 3176},
      {2000, 100000, -3, 12, 0x12345, 70000, 10, 5, -1, 34988},
  };
  for (const Case& c : cases) {
    MapBankBlock b;
    b.Init();
    b.ScaleFactor = 0.5f;  // not part of the sum
    b.ScaleNumber = c.scaleNumber;
    b.SizeUnit = c.sizeUnit;
    b.SizeX = c.sizeX;
    b.SizeY = c.sizeY;
    b.ExtentX = c.extentX;
    b.ExtentY = c.extentY;
    b.GridColumns = c.columns;
    b.GridRows = c.rows;
    b.BankCode = c.bankCode;
    EXPECT_EQ(b.Checksum(), c.expected) << c.scaleNumber;
    // The same sum with a factor of 0.5 and of 2.0 shows that ScaleFactor can change without
    // making stored check values invalid.
    b.ScaleFactor = 2.0f;
    EXPECT_EQ(b.Checksum(), c.expected) << c.scaleNumber;
  }
}

TEST_F(LayerListFile, EveryVersionLoadsAndIsRewrittenInVersion6) {
  for (int v = 0; v <= 6; ++v) {
    SCOPED_TRACE(v);
    desc.listVersion = v;
    // The list and the record files have separate versions. Both are set in each pass because the
    // load at the end of the pass before left version 6 files in the same folder.
    for (auto& layer : desc.layers) layer.recordFileVersion = v;
    ASSERT_EQ(Write(), 0);
    // A list is a 128-byte header, a 2-byte count, the layer records and then the style records:
    // none before version 3, three up to version 5 and four in version 6. Version 3 gives 130 + 6
    // * 286 = 1846 bytes, version 6 gives 130 + 7 * 322 = 2384.
    ASSERT_EQ(ListBytes().size(), 128u + 2 + 3u * kLayerRecordSize[v] +
                                      (v >= 6 ? 4u : (v >= 3 ? 3u : 0u)) * kLayerRecordSize[v]);
    LayerList list;
    ASSERT_EQ(Load(&list), 0);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(std::u16string(list[1]->Name), u"Homes");
    EXPECT_EQ(list[2]->Id, 7);
    EXPECT_EQ(list[0]->FillColour, 0x102031u);
    // From here the expected value changes at the version that first stores the field; below it
    // the default of a new record must appear.
    EXPECT_EQ(list[0]->Flags, v >= 1 ? 0xFE : 0xFF);
    EXPECT_EQ(list[0]->KeptWords[1], v >= 2 ? 0xCAFEu : 0u);
    EXPECT_EQ(list[0]->OnLevels[3], v >= 3 ? 3 : 0);
    EXPECT_EQ(list[0]->Extra[59], v >= 3 ? 0x5A : 0);
    // Expected for every version, although the block is stored only from version 4 on: for older
    // records the loader has to take the bank from the config.
    EXPECT_EQ(list[0]->MapBank.BankCode, 42);
    EXPECT_EQ(list.StyleRecords[0].FillColour, v >= 3 ? 0x0A0B0Cu : 0xFF00FFu);
    EXPECT_EQ(list.StyleRecords[3].PenWidth, v >= 6 ? 9 : 1);

    // Opened: the list and every record file are version 6 now.
    std::vector<unsigned char> bytes = ListBytes();
    ASSERT_EQ(bytes.size(), 128u + 2 + 7u * 322);
    mapset::MemoryStream s;
    s.bytes.assign(bytes.begin(), bytes.end());
    EXPECT_EQ(CdfHeader::Identify(&s), 6);
    for (const char* stem : {"roads", "homes", "water"}) {
      std::vector<unsigned char> own = map_fixture::ReadFile(dir.Native(std::string(stem) + "/mlay.cdf"));
      ASSERT_EQ(own.size(), 128u + 322) << stem;
      mapset::MemoryStream o;
      o.bytes.assign(own.begin(), own.end());
      LayerRecord r;
      ASSERT_EQ(LoadLayerRecord(&o, &r), 0);
      MapConfig config;
      config.Load(dir.Path("config.cdf").c_str());
      // The upgraded record files must carry a block that fits this bank, check value included, or
      // a later load could not accept them by it.
      EXPECT_TRUE(MatchesMapBank(config, r.MapBank)) << stem;
    }
    // A second opening reads version 6 and leaves the file alone.
    LayerList again;
    int version = -1;
    ASSERT_EQ(Read(&again, &version), 0);
    EXPECT_EQ(version, 6);
    EXPECT_EQ(again.Count(), 3);
  }
}

// Reading from memory must give the same list as reading from the path, so that both entry points
// can be used for the same data.
TEST_F(LayerListFile, TheListsBytesReadAsTheFile) {
  ASSERT_EQ(Write(), 0);
  LayerList fromFile;
  int fileVersion = -1;
  ASSERT_EQ(Read(&fromFile, &fileVersion), 0);
  MapConfig config;
  ASSERT_EQ(config.Load(dir.Path("config.cdf").c_str()), 0);
  const std::vector<unsigned char> bytes = ListBytes();
  LayerList fromBytes;
  int bytesVersion = -1;
  ASSERT_EQ(ReadLayerList(&fromBytes, bytes.data(), static_cast<std::int32_t>(bytes.size()), dir.Folder().c_str(),
                          u"mlay.cdf", &config, &bytesVersion),
            0);
  EXPECT_EQ(bytesVersion, fileVersion);
  ASSERT_EQ(fromBytes.Count(), fromFile.Count());
  for (int i = 0; i < fromFile.Count(); ++i) {
    EXPECT_EQ(fromBytes.At(i)->Id, fromFile.At(i)->Id) << i;
    EXPECT_EQ(std::u16string(fromBytes.At(i)->Name), std::u16string(fromFile.At(i)->Name)) << i;
    EXPECT_EQ(fromBytes.At(i)->FillColour, fromFile.At(i)->FillColour) << i;
  }
  EXPECT_EQ(fromBytes.StyleRecords[3].PenWidth, 9);
  LayerList none;
  // With a length of 0 there is no header to read. The call must fail with -1 even though the
  // folder, the record file name and the config are null.
  EXPECT_EQ(ReadLayerList(&none, bytes.data(), 0, nullptr, nullptr, nullptr, &bytesVersion), -1);
}

// A list with no layers is valid and returns 0. This differs from a list whose layers were all
// refused, which returns -1 with the same count of 0.
TEST_F(LayerListFile, EmptyListOpens) {
  desc.layers.clear();
  ASSERT_EQ(Write(), 0);
  LayerList list;
  EXPECT_EQ(Load(&list), 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(LayerListFile, AllLayersOfAnotherBankFail) {
  for (auto& layer : desc.layers) {
    // Makes the writer store the block as given here instead of filling in the one for this bank;
    // after Init alone it does not fit the config.
    layer.keepMapBank = true;
    layer.record.MapBank.Init();  // made for another bank
    layer.recordFileVersion = -1;
  }
  ASSERT_EQ(Write(), 0);
  LayerList list;
  EXPECT_EQ(Load(&list), -1);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(LayerListFile, AlteredBlockIsLeftOut) {
  ASSERT_EQ(Write(), 0);
  // Change ExtentX of the second record of the list without a new check
  // value, and drop its record file.
  std::vector<unsigned char> bytes = ListBytes();
  // The parts are header, count, the whole first record, the start of the block in the second
  // record and ExtentX inside the block: 128 + 2 + 322 + 226 + 16 = 694.
  std::size_t extentX = 128 + 2 + 322 + 226 + 16;
  bytes[extentX] ^= 1;
  map_fixture::WriteFile(dir.Native("layers.cdf"), bytes);
  // A readable record file takes precedence over the list's record, so an intact one could hide
  // the altered block.
  std::filesystem::remove(dir.Native("homes/mlay.cdf"));
  LayerList list;
  ASSERT_EQ(Load(&list), 0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0]->Id, 1);
  EXPECT_EQ(list[1]->Id, 7);
}

TEST_F(LayerListFile, DuplicatesAreLeftOut) {
  // The first extra layer repeats id 1 under a new folder. The second has a new id but the folder
  // ROADS, which counts as the same as roads because folder names are compared without regard to
  // case. The earlier record wins in both cases.
  desc.layers.push_back(Layer(1, u"other", u"Same id"));
  desc.layers.push_back(Layer(9, u"ROADS", u"Same folder"));
  desc.layers.back().writeData = false;
  desc.layers.back().recordFileVersion = -1;
  ASSERT_EQ(Write(), 0);
  LayerList list;
  ASSERT_EQ(Load(&list), 0);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(std::u16string(list[0]->Name), u"Roads");
  for (const LayerRecord* r : list) {
    EXPECT_NE(std::u16string(r->Name), u"Same id");
    EXPECT_NE(std::u16string(r->Name), u"Same folder");
  }
}

TEST_F(LayerListFile, RecordFileOverridesAllButTheFolder) {
  ASSERT_EQ(Write(), 0);
  // The layer folder's own record names the layer differently and even
  // another folder; the list's folder stays.
  LayerRecord own;
  LayerRecord::Copy(&own, &desc.layers[1].record);
  SetWideField(own.Name, 30, u"Own name");
  SetWideField(own.FileStem, 9, u"elsewhere");
  own.PenWidth = 6;
  MapConfig config;
  ASSERT_EQ(config.Load(dir.Path("config.cdf").c_str()), 0);
  // Gives the record the block of this bank with its check value, so that the bank is no reason to
  // turn the record file down.
  own.MapBank.FromConfig(config);
  mapset::MemoryStream s;
  CdfHeader::Write(&s, 6);
  LayerRecord::Write(&own, &s);
  map_fixture::WriteFile(dir.Native("homes/mlay.cdf"), std::vector<unsigned char>(s.bytes.begin(), s.bytes.end()));
  LayerList list;
  ASSERT_EQ(Load(&list), 0);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(std::u16string(list[1]->Name), u"Own name");
  // The folder must come from the list, because it is the place where this record file was found;
  // taking over "elsewhere" would part the layer from its files.
  EXPECT_EQ(std::u16string(list[1]->FileStem), u"homes");
  EXPECT_EQ(list[1]->PenWidth, 6);
}

// A record file that cannot be read costs nothing but its overrides: the layer stays and keeps the
// values from the list.
TEST_F(LayerListFile, DamagedRecordFileIsIgnored) {
  ASSERT_EQ(Write(), 0);
  map_fixture::WriteText(dir.Native("homes/mlay.cdf"), "not a header at all");
  LayerList list;
  ASSERT_EQ(Load(&list), 0);
  EXPECT_EQ(std::u16string(list[1]->Name), u"Homes");
}

TEST_F(LayerListFile, ShortListFails) {
  ASSERT_EQ(Write(), 0);
  std::vector<unsigned char> bytes = ListBytes();
  // Leaves the first record whole and 100 of the 322 bytes of the second, 552 bytes in all.
  bytes.resize(128 + 2 + 322 + 100);
  map_fixture::WriteFile(dir.Native("layers.cdf"), bytes);
  LayerList list;
  EXPECT_EQ(Load(&list), -1);
  EXPECT_EQ(list.Count(), 1);  // the records read before stay
  // 200 bytes are more than the 128-byte header needs, so the load fails because of the content
  // and not because of the length.
  map_fixture::WriteText(dir.Native("layers.cdf"), std::string(200, '_'));
  EXPECT_EQ(Load(&list), -1);
  std::filesystem::remove(dir.Native("layers.cdf"));
  EXPECT_EQ(Load(&list), -1);
}

TEST_F(LayerListFile, ShortStyleRecords) {
  // Version 3: three style records of 286 bytes. A list that ends inside
  // the third keeps the first two as read and gives the third its style
  // defaults back.
  desc.listVersion = 3;
  desc.styles[1].FillColour = 0x00ABCDEF;
  desc.styles[2].FillColour = 0x00123456;
  desc.styles[2].PenWidth = 7;
  ASSERT_EQ(Write(), 0);
  std::vector<unsigned char> bytes = ListBytes();
  ASSERT_EQ(bytes.size(), 128u + 2 + 6u * 286);
  // Leaves 1746 bytes. The third style record starts at 130 + 5 * 286 = 1560, so 186 of its 286
  // bytes remain. Layers are required, but a style record cut short does not fail the read.
  bytes.resize(bytes.size() - 100);
  map_fixture::WriteFile(dir.Native("layers.cdf"), bytes);
  LayerList list;
  int version = -1;
  ASSERT_EQ(Read(&list, &version), 0);
  EXPECT_EQ(version, 3);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.StyleRecords[0].FillColour, 0x0A0B0Cu);
  EXPECT_EQ(list.StyleRecords[1].FillColour, 0xABCDEFu);
  // The file had 0x123456 and pen width 7 here. White, width 1 and sign code 2 are the defaults of
  // style 2, so nothing of the partly read record may remain.
  EXPECT_EQ(list.StyleRecords[2].FillColour, 0xFFFFFFu);
  EXPECT_EQ(list.StyleRecords[2].PenWidth, 1);
  EXPECT_EQ(list.StyleRecords[2].SignCode, 2);
}

TEST_F(LayerListFile, FoldersOutsideTheMapFolderAreRefused) {
  // A hostile list names layer folders that would lead out of the map
  // folder; those layers are left out and nothing is written there.
  const char16_t* bad[] = {u"..", u"..\\up", u"a\\b", u"\\abs", u"c:x", u"."};
  for (const char16_t* stem : bad) {
    mapset::MapSetDesc d;
    d.config = desc.config;
    d.layers = {Layer(1, u"roads", u"Roads")};
    ASSERT_EQ(mapset::WriteMapSet(d, dir.Folder().c_str()), 0);
    // Patch the folder name in the list file.
    std::vector<unsigned char> bytes = ListBytes();
    std::size_t at = 128 + 2 + 49;
    // Clears the whole name field first. Otherwise ".." written over "roads" would leave "..ads",
    // which is a different name.
    std::memset(bytes.data() + at, 0, 9);
    std::u16string s(stem);
    for (std::size_t i = 0; i < s.size(); ++i) bytes[at + i] = static_cast<unsigned char>(s[i]);
    map_fixture::WriteFile(dir.Native("layers.cdf"), bytes);
    LayerList list;
    // The only layer is refused, so the load fails as it does when no layer fits the bank.
    EXPECT_EQ(Load(&list), -1) << Utf16ToUtf8(stem);
    EXPECT_EQ(list.Count(), 0);
    // The refused record is handed to the caller, who reports it.
    Names refused;
    LayerList again;
    int version = -1;
    // Works without folder, record file name and config, which shows that the check of the folder
    // name depends on none of them.
    EXPECT_EQ(ReadLayerList(&again, dir.Path("layers.cdf").c_str(), nullptr, nullptr, nullptr, &version, &refused), -1);
    EXPECT_EQ(refused.names, std::vector<std::u16string>{u"Roads"}) << Utf16ToUtf8(stem);
  }
  // Records refused for another reason are not handed over.
  desc.layers[1].record.Id = desc.layers[0].record.Id;
  desc.layers[2].record.MapBank.ExtentX = 1;
  desc.layers[2].keepMapBank = true;
  ASSERT_EQ(Write(), 0);
  Names refused;
  LayerList list;
  MapConfig config;
  ASSERT_EQ(config.Load(dir.Path("config.cdf").c_str()), 0);
  ASSERT_EQ(LoadLayerList(&list, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf", &config, nullptr,
                          &refused),
            0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(refused.names.empty());
  LayerList empty;
  LayerRecord r;
  SetWideField(r.FileStem, 9, u"..");
  // The same rule holds when a layer is added to a list in memory, so a bad folder name cannot get
  // in that way either.
  EXPECT_EQ(empty.CanAddLayer(&r, nullptr), 0);
}

TEST_F(LayerListFile, SaveWritesListAndRecordFiles) {
  ASSERT_EQ(Write(), 0);
  LayerList list;
  ASSERT_EQ(Load(&list), 0);
  list[0]->PenWidth = 17;
  ASSERT_EQ(SaveLayerList(&list, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf"), 0);
  LayerList again;
  ASSERT_EQ(Load(&again), 0);
  EXPECT_EQ(again[0]->PenWidth, 17);
  std::vector<unsigned char> own = map_fixture::ReadFile(dir.Native("roads/mlay.cdf"));
  ASSERT_EQ(own.size(), 128u + 322);
  // PenWidth lies at offset 208 of the record, so its low byte is at 128 + 208 = 336 in a record
  // file and, for the first layer, at 128 + 2 + 208 = 338 in the list.
  EXPECT_EQ(own[128 + 208], 17);
  // Without folder and record file name only the list is written.
  list[0]->PenWidth = 18;
  ASSERT_EQ(SaveLayerList(&list, dir.Path("layers.cdf").c_str(), nullptr, nullptr), 0);
  // The list now holds 18 while the record file still has 17, so the two copies differ after such
  // a save.
  EXPECT_EQ(map_fixture::ReadFile(dir.Native("roads/mlay.cdf"))[128 + 208], 17);
}

// The list and the record files are built in memory and written at once:
// saving what was read gives back the bytes written field by field.
TEST_F(LayerListFile, SaveWritesTheBytesItRead) {
  ASSERT_EQ(Write(), 0);
  const char* const files[] = {"layers.cdf", "roads/mlay.cdf", "homes/mlay.cdf", "water/mlay.cdf"};
  std::vector<std::vector<unsigned char>> before;
  for (const char* file : files) before.push_back(map_fixture::ReadFile(dir.Native(file)));
  LayerList list;
  ASSERT_EQ(Load(&list), 0);
  ASSERT_EQ(SaveLayerList(&list, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf"), 0);
  for (std::size_t i = 0; i < std::size(files); ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(map_fixture::ReadFile(dir.Native(files[i])), before[i]);
  }
  EXPECT_EQ(before[0].size(), 128u + 2 + 7u * 322);
  // The list is first written under its name with an underscore added and then put in place of the
  // old one; after a good save that temporary file must be gone.
  EXPECT_FALSE(std::filesystem::exists(dir.Native("layers.cdf_")));
}

TEST_F(LayerListFile, FailedSaveKeepsTheOldList) {
  ASSERT_EQ(Write(), 0);
  LayerList list;
  ASSERT_EQ(Load(&list), 0);
  std::vector<unsigned char> before = ListBytes();
  list[0]->PenWidth = 99;
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored the write returns an error that the code under test can handle.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again later. At 1000 bytes a record file
  // would still fit, so an unchanged one proves that it was not attempted after the list failed.
  small.rlim_cur = 1000;  // the list needs 2384 bytes, a record file 450
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::vector<unsigned char> own = map_fixture::ReadFile(dir.Native("roads/mlay.cdf"));
  int result = SaveLayerList(&list, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf");
  // The limit and the signal handler are put back before the checks, since they apply to the whole
  // process and would also affect later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ListBytes(), before);
  EXPECT_FALSE(std::filesystem::exists(dir.Native("layers.cdf_")));
  // The record files follow only a list that was written.
  EXPECT_EQ(map_fixture::ReadFile(dir.Native("roads/mlay.cdf")), own);
  EXPECT_FALSE(std::filesystem::exists(dir.Native("roads/mlay.cdf_")));
  EXPECT_EQ(SaveLayerList(&list, dir.Path("no/such/layers.cdf").c_str(), nullptr, nullptr), -1);
}

TEST_F(LayerListFile, FailedRecordFileKeepsTheOldOne) {
  ASSERT_EQ(Write(), 0);
  LayerList list;
  ASSERT_EQ(Load(&list), 0);
  std::vector<unsigned char> own = map_fixture::ReadFile(dir.Native("roads/mlay.cdf"));
  ASSERT_EQ(own.size(), 450u);
  // The temporary file of one layer's record file cannot be made: a folder
  // that cannot be removed stands at its name.
  std::filesystem::create_directories(dir.Native("roads/mlay.cdf_/inside"));
  list[0]->PenWidth = 33;
  list[1]->PenWidth = 34;
  // The result speaks for the list alone: it is 0 although one record file failed. The layers
  // after the failed one are still written, and the list has the new width 33 that the old record
  // file of roads lacks.
  EXPECT_EQ(SaveLayerList(&list, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf"), 0);
  EXPECT_EQ(map_fixture::ReadFile(dir.Native("roads/mlay.cdf")), own);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Native("roads/mlay.cdf_")));
  EXPECT_EQ(map_fixture::ReadFile(dir.Native("homes/mlay.cdf"))[128 + 208], 34);
  EXPECT_EQ(ListBytes()[128 + 2 + 208], 33);
}

TEST_F(LayerListFile, RecordFileThatCannotBeReplacedFailsAloneAndLeavesNoTemporaryFile) {
  ASSERT_EQ(Write(), 0);
  LayerList list;
  ASSERT_EQ(Load(&list), 0);
  // A non-empty folder where the record file should be: written, but the
  // replace at the close is refused.
  std::filesystem::remove(dir.Native("roads/mlay.cdf"));
  std::filesystem::create_directories(dir.Native("roads/mlay.cdf/inner"));
  list[0]->PenWidth = 33;
  list[1]->PenWidth = 34;
  EXPECT_EQ(SaveLayerList(&list, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Native("roads/mlay.cdf/inner")));
  // Here the temporary file could be written and only the replacement failed, so the save has to
  // remove it itself.
  EXPECT_FALSE(std::filesystem::exists(dir.Native("roads/mlay.cdf_")));
  EXPECT_EQ(map_fixture::ReadFile(dir.Native("homes/mlay.cdf"))[128 + 208], 34);
  EXPECT_EQ(ListBytes()[128 + 2 + 208], 33);
}

TEST_F(LayerListFile, FailedUpgradeKeepsTheOldFilesAndTheList) {
  // An old version makes the load rewrite the list, which is the step that has to fail here.
  desc.listVersion = 2;
  for (auto& layer : desc.layers) layer.recordFileVersion = -1;
  ASSERT_EQ(Write(), 0);
  std::vector<unsigned char> before = ListBytes();
  MapConfig config;
  ASSERT_EQ(config.Load(dir.Path("config.cdf").c_str()), 0);
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  LayerList list;
  int saved = 0;
  int result = LoadLayerList(&list, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf", &config, &saved);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  // Reading and saving are reported apart: the load returns 0 and the list is usable, while saved
  // tells that the upgrade did not reach the disk. The old file stays, so a later load can try
  // again.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(saved, -1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(ListBytes(), before);
  // Without the limit the upgrade goes through.
  LayerList again;
  ASSERT_EQ(LoadLayerList(&again, dir.Path("layers.cdf").c_str(), dir.Folder().c_str(), u"mlay.cdf", &config, &saved), 0);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(ListBytes().size(), 128u + 2 + 7u * 322);
}

TEST(LayerListStyles, Defaults) {
  LayerList list;
  // The first three style records have defaults of their own; the fourth keeps those of a new
  // layer record. Files older than the style records leave these values in place.
  EXPECT_EQ(list.StyleRecords[0].FillColour, 0xFF00FFu);
  EXPECT_EQ(list.StyleRecords[0].PenWidth, 2);
  EXPECT_EQ(list.StyleRecords[0].FillStyle, 0);
  EXPECT_EQ(list.StyleRecords[1].FillColour, 0x0000FFu);
  EXPECT_EQ(list.StyleRecords[1].SignCode, 2);
  EXPECT_EQ(list.StyleRecords[2].FillColour, 0xFFFFFFu);
  EXPECT_EQ(list.StyleRecords[3].FillStyle, -1);  // record defaults
}

// Only the first six characters of the table name count, so "abcdefXY" equals "abcdefZZ" but not
// "abcdeQ", which differs at the sixth.
TEST(LayerRecordHead, SameHeadComparesUpToLabelColourAndSixTableCharacters) {
  LayerRecord a, b;
  SetWideField(a.TableName, 9, u"abcdefXY");
  SetWideField(b.TableName, 9, u"abcdefZZ");
  EXPECT_TRUE(LayerRecord::SameHead(a, b));
  b.PenWidth = 9;  // after LabelColour
  EXPECT_TRUE(LayerRecord::SameHead(a, b));
  b.LabelColour = 1;
  EXPECT_FALSE(LayerRecord::SameHead(a, b));
  b.LabelColour = 0;
  SetWideField(b.TableName, 9, u"abcdeQ");
  EXPECT_FALSE(LayerRecord::SameHead(a, b));
}

// The layer setup dialog is reached through the factory the application
// installs.
struct FakeLayerDialog : DlgLayerSetupBase {
  // Static because the factory creates the dialog inside EditLayerStyle, where the test has no
  // object to set the answer on.
  static inline int answer = 0;
  explicit FakeLayerDialog(LayerRecord* r) : record(r) {}
  int DoModal() override {
    // Changes the record before answering, whatever the answer is, so a cancelled dialog shows
    // whether the caller's record was protected by a copy.
    record->PenWidth = 42;
    return answer;
  }
  LayerRecord* record;
};

std::unique_ptr<DlgLayerSetupBase> MakeFakeDialog(MapEngine*, LayerRecord* record, CWnd*) {
  return std::make_unique<FakeLayerDialog>(record);
}

TEST(EditLayerStyle, CopiesBackOnlyOnOk) {
  LayerRecord record;
  // Must run before a factory is installed, since it checks the result when no dialog is
  // available.
  EXPECT_EQ(EditLayerStyle(nullptr, &record, nullptr), -1);  // no dialog
  EXPECT_EQ(EditLayerStyle(nullptr, nullptr, nullptr), -1);
  DialogFactories dialogs;
  dialogs.layerSetup = &MakeFakeDialog;
  ScopedService<DialogFactories> installed(&dialogs);
  // In Windows 2 is IDCANCEL and 1 is IDOK. Cancelling is no error, so both calls return 0 and
  // only the pen width tells them apart: 1 after the cancel, 42 after OK.
  FakeLayerDialog::answer = 2;
  EXPECT_EQ(EditLayerStyle(nullptr, &record, nullptr), 0);
  EXPECT_EQ(record.PenWidth, 1);
  FakeLayerDialog::answer = 1;
  EXPECT_EQ(EditLayerStyle(nullptr, &record, nullptr), 0);
  EXPECT_EQ(record.PenWidth, 42);
}

TEST(RasterList, ResetGivesRoomAndClearEmpties) {
  PtrArray<LayerRecord> raster;
  // Puts an entry in first, so the count of 0 after the reset shows that old entries are dropped
  // and not merely that the array was new.
  raster.Add(nullptr);
  ASSERT_EQ(ResetRasterList(&raster, u"\\map\\raster"), 0);
  EXPECT_EQ(raster.Count(), 0);
  EXPECT_EQ(raster.Capacity(), 256);
  EXPECT_EQ(raster.GrowStep(), 1024);
  EXPECT_EQ(raster.Owns(), 1);
  // The array owns its entries after the reset, so the test hands over the new record and does not
  // delete it.
  raster.Add(new LayerRecord());
  ClearRasterList(&raster);
  EXPECT_EQ(raster.Count(), 0);
}

}  // namespace
