/*
 * Checks how road graph files are read, converted and written: the code page tables, the check of
 * device graph bytes, the import of both exchange layouts, the export and the in-place edge edits.
 * Many tests take the bytes of one small sound graph, overwrite a field at a computed offset, and
 * look at the return code and at the fields or file that result. The import tests share kdf.grf as
 * input and cdf.grf as output in one folder, and the output usually passes CheckDeviceGraph before
 * its fields are read. The expected bytes come from the mapset helpers, so a change of layout has
 * to be made there and in the offsets used here.
 */
#include "routing/graph_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "routing/tests/routing_fixture.h"
#include "routing/graph_codepage.h"
#include "routing/tests/graph_fixture.h"

namespace {

using routing_fixture::FileTest;
using routing_fixture::FullDisk;
using routing_fixture::Messages;
using graph_fixture::Edge;
using graph_fixture::MemoryGraph;

// Built from the iterator range and not from a C string, so the zero bytes inside a graph file
// survive.
std::string Str(const std::vector<BYTE>& b) { return std::string(b.begin(), b.end()); }
std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// Copies with memcpy because the fields need not be aligned: the first exchange node starts at
// byte 18. The type of value sets how many bytes are overwritten, so callers cast to the width of
// the field, and nothing checks that the field lies inside the vector.
template <class T>
void Poke(std::vector<BYTE>* b, std::size_t at, T value) {
  std::memcpy(b->data() + at, &value, sizeof(T));
}
// T cannot be deduced from the arguments, so each call names the width it reads; the bytes must
// reach at least to at + sizeof(T).
template <class T>
T Peek(const std::vector<BYTE>& b, std::size_t at) {
  T value;
  std::memcpy(&value, b.data() + at, sizeof(T));
  return value;
}

// Three nodes, four edges with every field set, two names.
mapset::RoadGraphDesc SmallGraph() {
  mapset::RoadGraphDesc d;
  d.valueA = 0x1234;
  d.valueB = 0xBEEF;
  // The nodes lie 200 and 400 units apart, which are the lengths given to the edges below.
  d.nodes = {{100, 200}, {300, 200}, {300, 600}};
  // The added edges are grouped by from-node (0, 1, 1, 2), so the edge numbers used in the tests
  // match the order here. The fields of this first edge get different non-zero values, so that a
  // dropped or swapped field shows up in a comparison.
  auto e = Edge(0, 1, 200, 40, 60, 0, 1);
  e.costs[3] = 3;
  e.costs[4] = 4;
  e.costs[5] = 5;
  e.costs[6] = 6;
  e.trafficSlot = 7;
  e.reserved8 = 0x01020304;
  e.reserved12 = 0x05060708;
  e.reserved37 = 9;
  e.reserved38 = 0x0A0B;
  d.edges.push_back(e);
  d.edges.push_back(Edge(1, 0, 200, 40, 60, 0, 1 | 4));
  d.edges.push_back(Edge(1, 2, 400, 20, 30, 1, 1 | 2));
  d.edges.push_back(Edge(2, 1, 400, 20, 30, 1, 1));
  d.names = {{"Лесная улица", 11, 12}, {"Мостовая", 13, 14}};
  d.colours[0] = 0x112233;
  return d;
}

// ---- Code pages

TEST(GraphCodepageTest, SharedCharactersRoundTripAndLookAlikesCoverTheRest) {
  // Every 866 byte has a 1251 byte and back; the characters of both code
  // pages come back unchanged.
  for (int c = 1; c < 256; ++c) {
    // Code 0 is left out of the loop because it ends a text; a 0 for any other code would cut a
    // name short.
    EXPECT_NE(Cp866To1251(static_cast<BYTE>(c)), 0) << "866 code " << c;
    EXPECT_NE(Cp1251To866(static_cast<BYTE>(c)), 0) << "1251 code " << c;
  }
  const int shared866[] = {65, 128, 159, 160, 175, 224, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 250, 252, 253,
                           255};
  for (int c : shared866) {
    EXPECT_EQ(Cp1251To866(Cp866To1251(static_cast<BYTE>(c))), c) << "866 code " << c;
  }
  struct Case {
    int from, to;
  };
  // Letters move in blocks: 128 to 175 go up by 64 (128 to 192, 175 to 239) and 224 to 239 by 16
  // (224 to 240). The pairs from 176 on in the second row map several codes to one, as 201 and 214
  // both give 227, so they cannot be undone.
  const Case to1251[] = {{128, 192}, {175, 239}, {224, 240}, {239, 255}, {240, 168}, {241, 184}, {252, 185},
                         {176, 45},  {179, 166}, {254, 166}, {197, 43},  {191, 172}, {192, 76},  {194, 84},
                         {205, 61},  {201, 227}, {214, 227}, {249, 149}, {251, 118}, {223, 45}};
  for (const Case& c : to1251) EXPECT_EQ(Cp866To1251(static_cast<BYTE>(c.from)), c.to) << "866 code " << c.from;
  // The 48 box-drawing codes all become one of the eight look-alikes.
  const std::string lookAlikes = {45, static_cast<char>(166), 43, static_cast<char>(172), 76, 84, 61,
                                  static_cast<char>(227)};
  for (int c = 176; c <= 223; ++c) {
    // Both sides are cast to char, so codes above 127 compare equal whether char is signed or not.
    EXPECT_NE(lookAlikes.find(static_cast<char>(Cp866To1251(static_cast<BYTE>(c)))), std::string::npos) << c;
  }
  // This direction loses information as well: 134 becomes 197, while 197 goes to 43 the other way,
  // so a name with such characters changes on a round trip.
  const Case to866[] = {{192, 128}, {255, 239}, {168, 240}, {128, '_'}, {136, '_'}, {190, '_'}, {130, '\''},
                        {147, '"'}, {133, ':'}, {137, '%'}, {171, '<'}, {187, '>'}, {151, '-'}, {153, 'T'},
                        {169, 'c'}, {174, 'R'}, {177, '+'}, {134, 197}, {135, 216}, {166, 179}, {172, 191},
                        {181, 231}, {149, 7},   {167, 21},  {182, 20},  {160, 255}};
  for (const Case& c : to866) EXPECT_EQ(Cp1251To866(static_cast<BYTE>(c.from)), c.to) << "1251 code " << c.from;
}

TEST(GraphCodepageTest, AFieldKeepsOneByteLessThanItsWidth) {
  const std::string name39(39, 'a');
  char out[39];
  // Filled with 'x' so that a terminator the conversion fails to write is not hidden by a zero
  // that happened to be there.
  std::memset(out, 'x', sizeof(out));
  ConvertField866To1251(name39.c_str(), out, 39);
  EXPECT_EQ(std::string(out), std::string(38, 'a'));
  // A zero ends the conversion; what follows is zero.
  const char withZero[8] = {'\x80', 0, 'b', 'c', 'd', 'e', 'f', 'g'};
  std::memset(out, 'x', sizeof(out));
  // Byte 0x80 is code 128 and becomes 192; the letters behind the zero must not reach the output,
  // though they lie inside the width.
  ConvertField866To1251(withZero, out, 8);
  EXPECT_EQ(static_cast<BYTE>(out[0]), 192);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(out[i], 0) << i;
}

// ---- The device graph check

TEST(CheckDeviceGraphTest, SoundGraphAndItsArrays) {
  const std::vector<BYTE> bytes = mapset::DeviceGraphBytes(SmallGraph());
  RoadGraph g;
  ASSERT_EQ(CheckDeviceGraph(bytes.data(), bytes.size(), &g), 0);
  EXPECT_EQ(g.nodeCount, 3);
  EXPECT_EQ(g.edgeCount, 4);
  EXPECT_EQ(g.nameCount, 2);
  EXPECT_EQ(g.valueA, 0x1234);
  EXPECT_EQ(g.edges[2].toNode, 2);
  EXPECT_EQ(g.edges[0].street, 0u);
  EXPECT_EQ(g.edges[0].trafficSlot, 7);
  EXPECT_STREQ(g.names[1].name, "\xCC\xEE\xF1\xF2\xEE\xE2\xE0\xFF");  // Мостовая in 1251
  EXPECT_EQ(StreetRecord(g, 1), g.names + 1);
  // Two names make 0 and 1 the valid indexes, so 2 is the first one past the end.
  EXPECT_EQ(StreetRecord(g, 2), nullptr);
  EXPECT_EQ(StreetRecord(g, -1), nullptr);
  // The trailer is not needed.
  EXPECT_EQ(CheckDeviceGraph(bytes.data(), bytes.size() - 12, &g), 0);
}

TEST(CheckDeviceGraphTest, DamagedGraphsAreRefused) {
  const std::vector<BYTE> sound = mapset::DeviceGraphBytes(SmallGraph());
  // Offsets in the device layout: a header of 20 bytes, nodes of 16, edges of 40 and names of 44.
  // For this graph the edges start at 68 and the names at 228; the names end at 316, followed by
  // the 12 byte trailer.
  const std::size_t nodes = 20, edges = 20 + 16 * 3, names = edges + 40 * 4;
  struct Case {
    const char* what;
    std::size_t cut;  // 0: keep the size
    std::size_t at;
    std::int64_t value;
    int width;
  };
  // Each range case breaks one rule with the smallest step. Node 1 starts at edge 1, so a count of
  // 4 ends at 5 with only 4 edges present; node 2 with first edge 4 and its one edge also ends at
  // 5.
  const Case cases[] = {
      {"empty", 1, 0, 0, 0},
      {"header cut", 19, 0, 0, 0},
      {"nodes cut", edges - 1, 0, 0, 0},
      {"edges cut", names - 1, 0, 0, 0},
      {"names cut", names + 44 * 2 - 1, 0, 0, 0},
      {"version 4", 0, 0, 4, 4},
      {"no nodes", 0, 8, 0, 4},
      {"no edges", 0, 12, 0, 4},
      {"no names", 0, 16, 0, 4},
      {"negative node count", 0, 8, -3, 4},
      {"node count far beyond the file", 0, 8, 0x7FFFFFFF, 4},
      {"edge count far beyond the file", 0, 12, 0x7FFFFFFF, 4},
      {"name count far beyond the file", 0, 16, 0x7FFFFFFF, 4},
      {"a node's edges beyond the edges", 0, nodes + 16 + 12, 4, 4},
      {"a node's first edge negative", 0, nodes + 16 + 8, -1, 4},
      {"a node's first edge past the end", 0, nodes + 16 * 2 + 8, 4, 4},
      {"a to-node beyond the nodes", 0, edges + 40 * 2 + 4, 3, 4},
      {"a to-node negative", 0, edges + 40 * 2 + 4, -1, 4},
      {"a from-node beyond the nodes", 0, edges + 40 * 3, 3, 4},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> b = sound;
    // Since 0 already means "keep the size", 1 stands for an empty file; any other cut is the new
    // size itself, so 19 leaves a header one byte short.
    if (c.cut > 0) b.resize(c.cut - (c.cut == 1 ? 1 : 0));
    if (c.width == 4) Poke(&b, c.at, static_cast<std::int32_t>(c.value));
    RoadGraph g;
    // A value that no sound or damaged case contains, so a partly filled result would be noticed.
    g.nodeCount = 77;
    EXPECT_EQ(CheckDeviceGraph(b.empty() ? nullptr : b.data(), b.size(), &g), -1) << c.what;
    EXPECT_EQ(g.nodeCount, 77) << c.what << ": the graph is left as it was";
  }
  // Counts whose low 16 bits are negative, or 0 with any first edge, mean
  // no edges and are sound.
  std::vector<BYTE> b = sound;
  // The low 16 bits are 0xFFFF, which read as a signed number are -1, so the loop over this node's
  // edges never runs and its first edge of -50 is not used.
  Poke(&b, nodes + 12, static_cast<std::int32_t>(0x0001FFFF));
  Poke(&b, nodes + 8, static_cast<std::int32_t>(-50));
  RoadGraph g;
  EXPECT_EQ(CheckDeviceGraph(b.data(), b.size(), &g), 0);
  // Unless the end of their range, first edge plus count, leaves 32 bits.
  Poke(&b, nodes + 8, static_cast<std::int32_t>(INT32_MIN));
  // The count is still -1 from above, and -2147483648 plus -1 does not fit into 32 bits.
  EXPECT_EQ(CheckDeviceGraph(b.data(), b.size(), &g), -1);
  // A street index beyond the names only means "no name".
  b = sound;
  // The street index lies 16 bytes into an edge record; 99 is far beyond the two names.
  Poke(&b, edges + 16, static_cast<std::uint32_t>(99));
  EXPECT_EQ(CheckDeviceGraph(b.data(), b.size(), &g), 0);
  EXPECT_EQ(StreetRecord(g, g.edges[0].street), nullptr);
}

// ---- Import

class GraphImportTest : public FileTest {
 protected:
  // Replaces kdf.grf on every call but does not remove an earlier cdf.grf, so after a failed
  // import Device could still return the result of a previous one.
  int Import(const std::vector<BYTE>& exchange, double factor) {
    dir_.Write("kdf.grf", Str(exchange));
    return ImportGraph(P("kdf.grf").c_str(), P("cdf.grf").c_str(), factor);
  }
  std::vector<BYTE> Device() const { return Bytes(dir_.Read("cdf.grf")); }
};

TEST_F(GraphImportTest, ExchangeLayoutRoundTripsEveryField) {
  const mapset::RoadGraphDesc d = SmallGraph();
  // Coordinates times 0.5 in the file, times 2 back.
  ASSERT_EQ(Import(mapset::ExchangeGraphBytes(d, 0.5, false), 2.0), 0);
  // Compares whole files, so header values, reserved fields, names and trailer are covered too.
  // Halving and doubling are exact in float, which is why no coordinate is off by one.
  EXPECT_EQ(Device(), mapset::DeviceGraphBytes(d));
}

TEST_F(GraphImportTest, OlderLayout) {
  mapset::RoadGraphDesc d = SmallGraph();
  d.edges[2].street = 0xFFFFFFFFu;  // -1 in the older file's 16 bits
  const std::vector<BYTE> exchange = mapset::ExchangeGraphBytes(d, 1.0, true);
  // The layout is recognised by how the file begins, so value A must differ from kExchangeMagic
  // for this file to count as the older one.
  ASSERT_EQ(Peek<std::uint16_t>(exchange, 0), 0x1234) << "no magic: header value A first";
  ASSERT_EQ(Import(exchange, 1.0), 0);
  const std::vector<BYTE> device = Device();
  RoadGraph g;
  ASSERT_EQ(CheckDeviceGraph(device.data(), device.size(), &g), 0);
  EXPECT_EQ(g.valueA, 0x1234);
  EXPECT_EQ(g.valueB, 0xBEEF);
  for (std::int32_t e = 0; e < g.edgeCount; ++e) {
    // Edge 0 of the description has 3 to 6 here and traffic slot 7; the older layout does not
    // carry them, so the import must fill in fixed values.
    for (int k = 3; k < 7; ++k) EXPECT_EQ(g.edges[e].costs[k], 0) << "weights of the older layout are 0";
    EXPECT_EQ(g.edges[e].trafficSlot, -1);
  }
  EXPECT_EQ(g.edges[0].costs[1], 40);
  EXPECT_EQ(g.edges[0].reserved8, 0x01020304u);
  EXPECT_EQ(g.edges[0].reserved12, 0x05060708u);
  EXPECT_EQ(g.edges[0].reserved37, 9);
  EXPECT_EQ(g.edges[0].reserved38, 0x0A0B);
  EXPECT_EQ(g.edges[2].street, 0xFFFFFFFFu);
  EXPECT_EQ(g.edges[1].flags, 1 | 4);
  EXPECT_STREQ(g.names[0].name, "\xCB\xE5\xF1\xED\xE0\xFF \xF3\xEB\xE8\xF6\xE0");  // Лесная улица
  // ImportGraphOld reads any file as the older layout.
  ASSERT_EQ(ImportGraphOld(P("kdf.grf").c_str(), P("cdf.grf").c_str(), 1.0), 0);
}

TEST_F(GraphImportTest, FlagsAndCoordinates) {
  mapset::RoadGraphDesc d = SmallGraph();
  d.edges[0].flags = 0xFF;
  std::vector<BYTE> exchange = mapset::ExchangeGraphBytes(d, 1.0, false);
  // Pokes x and y of node 0 and x of node 1. The factor is applied before the fraction is cut off:
  // 1234.9 times 10 gives 12349, while cutting first would give 12340.
  Poke(&exchange, 18, 1234.9f);
  Poke(&exchange, 18 + 4, -0.5f);
  Poke(&exchange, 18 + 16, -3.7f);
  ASSERT_EQ(Import(exchange, 10.0), 0);
  const std::vector<BYTE> device = Device();
  RoadGraph g;
  ASSERT_EQ(CheckDeviceGraph(device.data(), device.size(), &g), 0);
  EXPECT_EQ(g.nodes[0].x, 12349);
  EXPECT_EQ(g.nodes[0].y, -5);
  EXPECT_EQ(g.nodes[1].x, -37);
  EXPECT_EQ(g.edges[0].flags, 7) << "only bits 0 to 2 are taken over";
  exchange = mapset::ExchangeGraphBytes(d, 1.0, false);
  Poke(&exchange, 18 + 4, -0.5f);
  ASSERT_EQ(Import(exchange, 1.0), 0);
  // Byte 24 of the device file is y of the first node. Rounding down would give -1 here, so this
  // tells truncation toward zero from floor.
  EXPECT_EQ(Peek<std::int32_t>(Device(), 20 + 4), 0) << "-0.5 truncates to 0";
}

TEST_F(GraphImportTest, EdgeCountOfSeventyThousandSplitInHalves) {
  // One node with 4,464 edges to itself counted as 70,000.
  mapset::RoadGraphDesc d;
  d.nodes = {{0, 0}};
  d.names = {{"x", 0, 0}};
  // 70,000 is 65,536 + 4,464, so 4,464 is what remains in the low 16 bits of the count.
  for (int i = 0; i < 4464; ++i) d.edges.push_back(Edge(0, 0, 1));
  std::vector<BYTE> exchange = mapset::ExchangeGraphBytes(d, 1.0, false);
  ASSERT_EQ(Peek<std::uint16_t>(exchange, 18 + 8), 4464);
  // Sets the high half of the count, 14 bytes into the node record, to 1: 1 * 65,536 + 4,464 =
  // 70,000. The low half at offset 8 stays as written.
  Poke(&exchange, 18 + 14, static_cast<std::uint16_t>(1));
  ASSERT_EQ(Import(exchange, 1.0), 0);
  const std::vector<BYTE> device = Device();
  RoadGraph g;
  ASSERT_EQ(CheckDeviceGraph(device.data(), device.size(), &g), 0);
  EXPECT_EQ(g.nodes[0].edgeCount, 70000);
  // The device file keeps the full 32 bit count, but a walk over the edges uses NodeEdgeCount,
  // which takes the low half and so stays within the 4,464 edges that exist.
  EXPECT_EQ(NodeEdgeCount(g.nodes[0]), 4464);
}

TEST_F(GraphImportTest, DamagedExchangeFilesCreateNoDeviceFile) {
  const mapset::RoadGraphDesc d = SmallGraph();
  for (bool old : {false, true}) {
    const std::vector<BYTE> sound = mapset::ExchangeGraphBytes(d, 1.0, old);
    // The two layouts differ in header size, in the position of the counts and in edge size, while
    // nodes take 16 and names 44 bytes in both; the offsets of all cases below are derived from
    // these values.
    const std::size_t header = old ? 14 : 18;
    const std::size_t nodeCountAt = old ? 4 : 6;
    const std::size_t edges = header + 16 * 3;
    const std::size_t edgeSize = old ? 32 : 42;
    const std::size_t trailer = edges + edgeSize * 4 + 44 * 2;
    struct Case {
      const char* what;
      std::size_t cut;
      std::size_t at;
      int kind;  // 0 none, 1 i32, 2 f32, 3 i16
      // A double holds every 32 bit integer exactly, so 2147483647 survives the cast back; a float
      // would round it up to 2147483648.
      double value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"empty", 1, 0, 0, 0},
        {"one byte", 2, 0, 0, 0},
        {"header cut", header, 0, 0, 0},
        {"trailer cut", trailer + 11, 0, 0, 0},
        {"names cut", trailer - 1, 0, 0, 0},
        {"negative node count", 0, nodeCountAt, 1, -1},
        {"negative edge count", 0, nodeCountAt + 4, 1, -1},
        {"node count beyond the file", 0, nodeCountAt, 1, 1e9},
        {"edge count beyond the file", 0, nodeCountAt + 4, 1, 2147483647},
        {"NaN x", 0, header, 2, nan},
        {"infinite y", 0, header + 4, 2, inf},
        {"x beyond i32", 0, header, 2, 3e9},
        {"y below i32", 0, header + 16 + 4, 2, -2.2e9},
        {"a node's edges beyond the edges", 0, header + 16 + 8, 3, 4},
        {"a to-node beyond the nodes", 0, edges + 4, 1, 3},
        {"a from-node beyond the nodes", 0, edges + edgeSize * 3, 1, 7},
    };
    for (const Case& c : cases) {
      std::vector<BYTE> b = sound;
      // Unlike the device cases, the new size is one less than cut: 1 gives an empty file and the
      // header size gives a header one byte short.
      if (c.cut > 0) b.resize(c.cut - 1);
      if (c.kind == 1) Poke(&b, c.at, static_cast<std::int32_t>(c.value));
      if (c.kind == 2) Poke(&b, c.at, static_cast<float>(c.value));
      if (c.kind == 3) Poke(&b, c.at, static_cast<std::int16_t>(c.value));
      const std::string what = std::string(old ? "older layout: " : "magic layout: ") + c.what;
      EXPECT_EQ(Import(b, 1.0), -1) << what;
      // The cases share one folder, so a file left behind by one case makes the later ones fail
      // too; look at the first failure reported.
      EXPECT_FALSE(dir_.Exists("cdf.grf")) << what;
    }
  }
  EXPECT_TRUE(Messages().empty()) << "a damaged exchange file shows nothing itself";
  EXPECT_EQ(ImportGraph(P("missing.grf").c_str(), P("cdf.grf").c_str(), 1.0), -1);
}

TEST_F(GraphImportTest, DeviceFileThatCannotBeCreated) {
  // Makes cdf.grf impossible to create while the exchange file is sound, so the one message
  // expected below must come from the output side.
  Block("cdf.grf");
  EXPECT_EQ(Import(mapset::ExchangeGraphBytes(SmallGraph(), 1.0, false), 1.0), -1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("для записи"), std::string::npos);
}

// ---- Export and the edge write-back

TEST_F(GraphImportTest, ExportWritesTheAttributesAndResetsTheReservedFields) {
  mapset::RoadGraphDesc d = SmallGraph();
  d.names[0].name = std::string(39, 'n');
  MemoryGraph g(d);
  ASSERT_TRUE(g.ok());
  // Changed only in the attribute array and not in the graph's own edges, so the values read back
  // below prove that the export takes costs and flags from the attributes.
  g.attrs()[2].costs[0] = 999;
  g.attrs()[2].flags = 0;
  const std::uint32_t colours[3] = {1, 2, 3};
  ASSERT_EQ(WriteExchangeGraph(P("kdf.grf").c_str(), g.graph(), g.attrs(), colours, 2.0), 0);
  const std::vector<BYTE> exchange = Bytes(dir_.Read("kdf.grf"));
  ASSERT_EQ(exchange.size(), 18u + 16 * 3 + 42 * 4 + 44 * 2 + 12);
  EXPECT_EQ(Peek<std::uint16_t>(exchange, 0), kExchangeMagic);
  EXPECT_EQ(Peek<float>(exchange, 18), 50.0f) << "100 world units times 1 / 2";
  // The last four bytes of the file are the third colour; the three 32 bit colours make up the 12
  // byte trailer.
  EXPECT_EQ(Peek<std::uint32_t>(exchange, exchange.size() - 4), 3u);
  ASSERT_EQ(ImportGraph(P("kdf.grf").c_str(), P("cdf.grf").c_str(), 2.0), 0);
  const std::vector<BYTE> device = Device();
  RoadGraph back;
  ASSERT_EQ(CheckDeviceGraph(device.data(), device.size(), &back), 0);
  EXPECT_EQ(back.nodes[2].y, 600);
  EXPECT_EQ(back.edges[2].costs[0], 999);
  EXPECT_EQ(back.edges[2].flags, 0);
  EXPECT_EQ(back.edges[0].trafficSlot, 7);
  EXPECT_EQ(back.edges[0].costs[6], 6);
  // SmallGraph gave edge 0 other values in these four fields; the export does not carry them over
  // but writes fixed ones.
  EXPECT_EQ(back.edges[0].reserved8, 0xFFFFFFFFu);
  EXPECT_EQ(back.edges[0].reserved12, 0u);
  EXPECT_EQ(back.edges[0].reserved37, 0);
  EXPECT_EQ(back.edges[0].reserved38, 0xFFFF);
  EXPECT_EQ(std::string(back.names[0].name), std::string(38, 'n')) << "38 characters survive";
  EXPECT_EQ(back.names[1].valueC, 13);
  EXPECT_EQ(back.names[1].valueD, 14);
  EXPECT_EQ(std::string(back.names[1].name), std::string(g.graph().names[1].name));
}

TEST_F(GraphImportTest, ExportFailures) {
  MemoryGraph g(SmallGraph());
  ASSERT_TRUE(g.ok());
  // Only the struct is copied, so setting a pointer to null in the copy leaves the arrays of g in
  // place for the cases that follow.
  RoadGraph missing = g.graph();
  missing.nodes = nullptr;
  EXPECT_EQ(WriteExchangeGraph(P("a.grf").c_str(), missing, nullptr, nullptr, 1.0), kGraphWriteNodes);
  missing = g.graph();
  missing.names = nullptr;
  EXPECT_EQ(WriteExchangeGraph(P("b.grf").c_str(), missing, nullptr, nullptr, 1.0), kGraphWriteNames);
  {
    // The storage fills up inside the edges: every kind from there fails.
    FullDisk full(18 + 16 * 3 + 50);
    EXPECT_EQ(WriteExchangeGraph(P("c.grf").c_str(), g.graph(), nullptr, nullptr, 1.0), kGraphWriteTrailer);
  }
  {
    FullDisk full(10);
    // Ten bytes do not hold the 18 byte header; that failure gives -1, not one of the codes for a
    // kind of record.
    EXPECT_EQ(WriteExchangeGraph(P("d.grf").c_str(), g.graph(), nullptr, nullptr, 1.0), -1) << "header";
  }
  Block("e.grf");
  EXPECT_EQ(WriteExchangeGraph(P("e.grf").c_str(), g.graph(), nullptr, nullptr, 1.0), -1);
}

TEST_F(GraphImportTest, EditedEdgesAreWrittenInPlace) {
  const std::vector<BYTE> original = mapset::DeviceGraphBytes(SmallGraph());
  dir_.Write("cdf.grf", Str(original));
  MemoryGraph g(SmallGraph());
  ASSERT_TRUE(g.ok());
  RouteEdgeAttr* attrs = g.attrs();
  for (int k = 0; k < 7; ++k) attrs[3].costs[k] = static_cast<std::uint16_t>(100 + k);
  attrs[3].flags = 6;
  attrs[3].trafficSlot = 55;
  attrs[3].trafficLevel = 3;
  attrs[3].changed = 1;
  attrs[1].costs[0] = 1;  // not marked: not written
  ASSERT_EQ(WriteEdgeEdits(P("cdf.grf").c_str(), 3, 4, attrs), 0);
  // The mark is cleared once the edge is on disk, so the next call does not write it again.
  EXPECT_EQ(attrs[3].changed, 0);
  std::vector<BYTE> expected = original;
  // Edge 3 starts at 20 + 48 + 120 = 188; its costs follow at +20 and its flags at +36. The slot
  // at +34 lies between them and must keep its old bytes.
  const std::size_t at = 20 + 16 * 3 + 40 * 3;
  for (int k = 0; k < 7; ++k) Poke(&expected, at + 20 + 2 * static_cast<std::size_t>(k), std::uint16_t(100 + k));
  expected[at + 36] = 6;
  EXPECT_EQ(Bytes(dir_.Read("cdf.grf")), expected) << "the traffic slot and level are never written";
  attrs[0].changed = 1;
  EXPECT_EQ(WriteEdgeEdits(P("gone.grf").c_str(), 3, 4, attrs), -1);
  // The mark survives a failed write, so the edit is not lost and can be written later.
  EXPECT_EQ(attrs[0].changed, 1);
}

}  // namespace
