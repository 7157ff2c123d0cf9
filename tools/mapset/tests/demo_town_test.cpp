/*
 * Checks the demo town from two sides. The first half writes the town to a temporary folder, opens
 * the files with the program's own readers and compares what comes back with the description it
 * was written from; a further test sends the town's texts through the 8-bit code page and back.
 * The second half turns the demo road graph into its device bytes, decodes them with a small
 * parser kept here, and checks blocks, directions, reachability and traffic slots against the
 * street list. The parser spells out the byte offsets itself, so a change of the device layout has
 * to be repeated in it.
 */
#include "tools/mapset/demo_town.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "core/codepage.h"
#include "core/linefile.h"
#include "mapdata/layer_list.h"
#include "mapdata/map_config.h"
#include "platform/text/utf.h"
#include "routing/my_routes.h"
#include "routing/route_files.h"
#include "tools/mapset/temp_folder.h"

namespace {

// 8-bit text of the language set as UTF-8.
std::string Text8(const char* text) {
  // At most 1023 bytes are converted into 1024 zeroed units, so the last unit stays zero and ends
  // the string for Utf16ToUtf8.
  WCHAR wide[1024] = {};
  ToWide(text, static_cast<int>(strnlen(text, 1023)), wide, 1024);
  return Utf16ToUtf8(wide);
}

// Puts four bytes together lowest first, so 05 00 00 00 gives 5. Each byte is widened before its
// shift, which keeps a top byte of 0x80 or more out of the sign bit of an int. The caller must
// keep at + 3 inside the vector, because operator[] does not check.
std::uint32_t U32(const std::vector<BYTE>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
// The bytes are promoted to int for the shift, and the cast brings the result back to 16 bits: 82
// 00 gives 130.
std::uint16_t U16(const std::vector<BYTE>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The device graph read back.
struct Graph {
  // The edges that leave a node are edges[first] up to edges[first + count - 1].
  struct Node {
    std::int32_t x, y;
    std::uint32_t first, count;
  };
  // from and to index nodes, and street indexes names. The order of the fields is not the order of
  // the bytes: slot is stored at 34, before flags at 36.
  struct Edge {
    std::uint32_t from, to, street;
    std::uint16_t length;
    BYTE flags;
    std::uint16_t slot;
  };
  std::vector<Node> nodes;
  std::vector<Edge> edges;
  std::vector<std::string> names;
};

// The layout is a 20-byte head with the three counts at 8, 12 and 16, then 16 bytes per node, 40
// per edge, 44 per street name, and 12 closing bytes that are not decoded. Two nodes, two edges
// and one street make 20 + 32 + 80 + 44 + 12 = 188 bytes.
Graph Read(const std::vector<BYTE>& b) {
  Graph g;
  const std::uint32_t n = U32(b, 8), e = U32(b, 12), s = U32(b, 16);
  EXPECT_EQ(U32(b, 0), 5u);
  EXPECT_EQ(b.size(), 20u + 16u * n + 40u * e + 44u * s + 12u);
  // An ASSERT cannot be used in a function that returns a value, so the size is tested again here.
  // On a mismatch the graph comes back empty, which stops the offsets below from running past the
  // data and trips the caller's ASSERT on the nodes.
  if (b.size() != 20u + 16u * n + 40u * e + 44u * s + 12u) return g;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t at = 20 + 16 * i;
    g.nodes.push_back({static_cast<std::int32_t>(U32(b, at)), static_cast<std::int32_t>(U32(b, at + 4)), U32(b, at + 8),
                       U32(b, at + 12)});
  }
  for (std::uint32_t i = 0; i < e; ++i) {
    const std::size_t at = 20 + 16 * n + 40 * i;
    // Only the fields the tests need are taken; bytes 8 to 15 and 22 to 33 of an edge are skipped.
    g.edges.push_back({U32(b, at), U32(b, at + 4), U32(b, at + 16), U16(b, at + 20), b[at + 36], U16(b, at + 34)});
  }
  for (std::uint32_t i = 0; i < s; ++i) {
    const std::size_t at = 20 + 16 * n + 40 * e + 44 * i;
    const char* text = reinterpret_cast<const char*>(b.data() + at);
    WCHAR wide[64] = {};
    // No more than 39 bytes of the 44-byte record count as the name, so a name that fills its
    // field still ends there.
    ToWide(text, static_cast<int>(strnlen(text, 39)), wide, 64);
    g.names.push_back(Utf16ToUtf8(wide));
  }
  return g;
}

// Nodes reachable from node 0 along the edges (or against them).
std::set<std::uint32_t> Reach(const Graph& g, bool reverse) {
  // Node 0 counts as reached from the start, so the result has at least one element even for a
  // graph without edges.
  std::set<std::uint32_t> seen{0};
  std::vector<std::uint32_t> todo{0};
  while (!todo.empty()) {
    const std::uint32_t at = todo.back();
    todo.pop_back();
    for (const Graph::Edge& e : g.edges) {
      // Swapping the ends walks the edges backwards: the result is then the nodes from which node
      // 0 can be reached.
      const std::uint32_t from = reverse ? e.to : e.from;
      const std::uint32_t to = reverse ? e.from : e.to;
      // insert reports true only the first time a node is met, so each node enters the list once
      // and the walk ends in spite of loops in the streets.
      if (from == at && seen.insert(to).second) todo.push_back(to);
    }
  }
  return seen;
}

// Steps that later ones depend on use ASSERT, so a file that fails to load ends the test instead
// of letting it read an empty store; plain comparisons use EXPECT and carry on.
TEST(DemoTown, WritesAMapSetThatTheReadersOpen) {
  const mapset::MapSetDesc town = mapset::DemoTown();
  // Every object fits its record type.
  for (std::size_t l = 0; l < town.layers.size(); ++l) {
    for (std::size_t o = 0; o < town.layers[l].objects.size(); ++o) {
      std::vector<BYTE> record;
      // A result other than 0 means the object cannot be written as its type, for instance because
      // two points lie too far apart. Checking this before the write names the guilty layer and
      // object, where the writer gives just one result for the whole town.
      EXPECT_EQ(mapset::EncodeObjectRecord(town.layers[l].objects[o], &record), 0)
          << "layer " << l << " object " << o << " " << town.layers[l].objects[o].name;
    }
  }
  const mapset::TempFolder dir("fwr_demo_");
  ASSERT_EQ(mapset::WriteDemoTown(dir.Folder().c_str()), 0);
  // File names are appended to this path directly, so it has to end with a separator; the native
  // form of the path is joined with a slash instead.
  const std::u16string folder = dir.Folder();
  MapConfig config;
  ASSERT_EQ(config.Load((folder + u"config.cdf").c_str()), 0);
  WCHAR title[81] = {};
  ToWide(config.Title, static_cast<int>(strnlen(config.Title, 80)), title, 81);
  EXPECT_EQ(std::u16string(title), u"Демо-город Быстринск");
  LayerList list;
  ASSERT_EQ(LoadLayerList(&list, (folder + u"layers.cdf").c_str(), folder.c_str(), u"mlay.cdf", &config), 0);
  // Every layer but the one left out for "Добавить слой", whose folder is
  // there all the same.
  int listed = 0;
  for (const mapset::LayerDesc& layer : town.layers) {
    if (layer.listed) {
      ++listed;
    } else {
      const std::string stem = Utf16ToUtf8(layer.record.FileStem);
      for (const char* file : {"mlay.cdf", "mvect.cdf", "mdom.cdf"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.Native() + "/" + stem + "/" + file)) << stem << "/" << file;
      }
      // The layer's id must be missing from the loaded list, not just its name, so a listed layer
      // that used the same id would fail here as well.
      for (int i = 0; i < list.Count(); ++i) EXPECT_NE(list.At(i)->Id, layer.record.Id) << stem;
    }
  }
  // At least one layer has to be unlisted, or the branch above would have checked nothing.
  EXPECT_LT(listed, static_cast<int>(town.layers.size()));
  EXPECT_EQ(list.Count(), listed);
  EXPECT_TRUE(std::filesystem::exists(dir.Native() + "/cdf.grf"));
  // Its bookmarks, and the voice note of each that has one.
  EXPECT_EQ(std::filesystem::file_size(dir.Native() + "/mark.cdf"), 8u + 332u * town.bookmarks.size());
  for (const mapset::BookmarkDesc& mark : town.bookmarks) {
    if (!mark.sound.empty()) {
      EXPECT_TRUE(std::filesystem::exists(dir.Native() + "/soundz/" + mark.sound)) << mark.name;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(dir.Native() + "/marp.pmr"));
  // The two saved routes.
  SavedRouteList saved;
  ASSERT_EQ(saved.Load((folder + u"cdf.pmr").c_str()), 0);
  // The count is an ASSERT because the loop below takes both routes by index, in the order of the
  // description.
  ASSERT_EQ(saved.Routes().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const mapset::RouteDesc& want = town.savedRoutes[static_cast<std::size_t>(i)];
    const SavedRoute* route = saved.Routes().At(i);
    EXPECT_EQ(route->Count(), static_cast<int>(want.points.size())) << want.name;
    EXPECT_EQ(Text8(route->Name), want.name);
  }
  // The own route, current, and the ruler line shown with its points.
  MyRoutesStore own;
  ASSERT_EQ(own.Load((folder + u"gmar.cdf").c_str(), nullptr), 0);
  ASSERT_EQ(own.Groups.Count(), 1);
  EXPECT_EQ(own.Current, 0);
  EXPECT_EQ(Text8(own.Groups.At(0)->Name), town.ownRoutes[0].name);
  EXPECT_EQ(own.Groups.At(0)->Points.Count(), static_cast<int>(town.ownRoutes[0].points.size()));
  EXPECT_EQ(own.Groups.At(0)->Points.At(2)->x, town.ownRoutes[0].points[2].at.x);
  EXPECT_EQ(own.RulerMode, 1);
  EXPECT_EQ(own.Ruler.Points.Count(), static_cast<int>(town.ruler.size()));
  EXPECT_EQ(own.Style.ActiveColour, 0x0000FFu) << "the store's default colour";
  EXPECT_EQ(own.Style.RulerWidth, town.ownRouteStyle.RulerWidth);
  // The user's object list: its header and both lines.
  LineFile objects;
  ASSERT_EQ(objects.Load((folder + u"baseobj.txt").c_str()), 0);
  EXPECT_EQ(Text8(objects.Header()), town.baseObjectsHeader);
  // The header is not counted among the lines, and the sizes must agree before the loop uses one
  // index for both lists.
  ASSERT_EQ(objects.Count(), static_cast<int>(town.baseObjects.size()));
  for (int i = 0; i < objects.Count(); ++i) EXPECT_EQ(Text8(objects.At(i)), town.baseObjects[static_cast<std::size_t>(i)]);
  // A few dozen streets, and houses with their streets in the table.
  EXPECT_GE(town.streets.size(), 24u);
  EXPECT_GE(town.houses.size(), 200u);
}

// Every text of the town is stored in the 8-bit code page of language set 1
// and must come back as written: a character outside its table would be
// stored as some control byte.
TEST(DemoTown, TextsKeepToTheCodePageOfTheLanguageSet) {
  // The language set is chosen first because the conversions below go through its code page.
  SetLangSet(1);
  const mapset::MapSetDesc town = mapset::DemoTown();
  // Texts from all the tables, routes and lists are gathered into one vector, so one loop checks
  // them alike. A new kind of text in the town is covered only once it is added here.
  std::vector<std::string> texts;
  for (const mapset::LayerDesc& layer : town.layers) {
    for (const mapset::ObjectDesc& object : layer.objects) texts.push_back(object.name);
  }
  for (const mapset::NamedRow& row : town.streets) texts.push_back(row.name);
  for (const mapset::HouseRow& row : town.houses) texts.push_back(row.number);
  for (const mapset::ObjectTableDesc& table : town.objectTables) {
    texts.push_back(table.table.displayName);
    for (const mapset::NamedRow& row : table.rows) texts.push_back(row.name);
  }
  for (const mapset::DemoStreet& street : mapset::DemoStreets()) texts.push_back(street.name);
  for (const mapset::RoutePointDesc& point : town.currentRoute.points) texts.push_back(point.name);
  for (const mapset::BookmarkDesc& mark : town.bookmarks) texts.push_back(mark.name);
  for (const mapset::RouteDesc& route : town.savedRoutes) {
    texts.push_back(route.name);
    for (const mapset::RoutePointDesc& point : route.points) texts.push_back(point.name);
  }
  for (const mapset::OwnRouteDesc& route : town.ownRoutes) {
    texts.push_back(route.name);
    for (const mapset::BookmarkDesc& point : route.points) texts.push_back(point.name);
  }
  texts.push_back(town.baseObjectsHeader);
  for (const std::string& line : town.baseObjects) texts.push_back(line);
  for (const std::string& text : texts) {
    const std::u16string wide = Utf8ToUtf16(text);
    // The spare zero byte ends the 8-bit string; the code page holds one byte per character, so
    // the wide length is also the narrow one.
    std::string narrow(wide.size() + 1, '\0');
    FromWide(wide.c_str(), static_cast<int>(wide.size()), narrow.data(), static_cast<int>(narrow.size()));
    // The zeroed buffer holds texts of up to 255 units with their terminator; a longer one would
    // need a larger buffer.
    WCHAR back[256] = {};
    ToWide(narrow.c_str(), static_cast<int>(wide.size()), back, 256);
    EXPECT_EQ(std::u16string(back), wide) << text;
  }
}

TEST(DemoTown, RoadGraphFollowsTheStreetsAndTheirDirections) {
  const std::vector<mapset::DemoStreet> streets = mapset::DemoStreets();
  const Graph g = Read(mapset::DeviceGraphBytes(mapset::DemoRoadGraph()));
  // Reach and the index lookups below need a node 0, and an empty graph is also what Read returns
  // for a wrong size.
  ASSERT_FALSE(g.nodes.empty());
  ASSERT_EQ(g.names.size(), streets.size());
  // Names and streets share their order, which is what lets an edge's street number index the
  // street list further down.
  for (std::size_t i = 0; i < streets.size(); ++i) EXPECT_EQ(g.names[i], streets[i].name);

  // Each node's edges are its own block of the edge array.
  std::uint32_t expectFirst = 0;
  for (std::uint32_t n = 0; n < g.nodes.size(); ++n) {
    // The blocks must follow one another without gaps: counts of 2 and 3 give first values of 0
    // and 2, and a total of 5.
    EXPECT_EQ(g.nodes[n].first, expectFirst) << n;
    for (std::uint32_t k = 0; k < g.nodes[n].count; ++k) EXPECT_EQ(g.edges[g.nodes[n].first + k].from, n);
    expectFirst += g.nodes[n].count;
  }
  // Together with the checks in the loop this shows that no edge lies outside the blocks.
  EXPECT_EQ(expectFirst, g.edges.size());

  std::set<std::pair<std::uint32_t, std::uint32_t>> directed;
  // Keeping the pairs in a set makes the question whether an edge has a counterpart a lookup
  // instead of another pass over the edges.
  for (const Graph::Edge& e : g.edges) directed.insert({e.from, e.to});
  int oneWayEdges = 0;
  for (const Graph::Edge& e : g.edges) {
    ASSERT_LT(e.street, streets.size());
    const mapset::DemoStreet& s = streets[e.street];
    const Graph::Node& a = g.nodes[e.from];
    const Graph::Node& b = g.nodes[e.to];
    // The sum of the two differences is the true length only along an axis: from (100, 200) to
    // (100, 350) it is 150.
    EXPECT_EQ(e.length, std::abs(b.x - a.x) + std::abs(b.y - a.y));
    EXPECT_EQ(e.flags & 1, 1);
    const bool reverse = directed.count({e.to, e.from}) != 0;
    if (s.oneWay == 0) {
      // A two-way street needs an edge each way between the same two nodes, while a one-way street
      // must have no edge back.
      EXPECT_TRUE(reverse) << s.name;
    } else {
      ++oneWayEdges;
      EXPECT_FALSE(reverse) << s.name;
      // Travel goes towards b for +1 and towards a for -1.
      const IntPoint towards = s.oneWay > 0 ? s.b : s.a;
      const IntPoint away = s.oneWay > 0 ? s.a : s.b;
      // Distances are taken to the end the traffic heads for, and each edge must shorten them: a
      // piece that starts 300 units away and ends 100 away passes, and the same piece turned round
      // fails.
      const long before = std::abs(a.x - towards.x) + std::abs(a.y - towards.y);
      const long after = std::abs(b.x - towards.x) + std::abs(b.y - towards.y);
      EXPECT_LT(after, before) << s.name;
      (void)away;
    }
  }
  // Without a one-way street in the town the direction checks above would pass without having run.
  EXPECT_GT(oneWayEdges, 0);
  // Every crossing can be reached from every other.
  EXPECT_EQ(Reach(g, false).size(), g.nodes.size());
  EXPECT_EQ(Reach(g, true).size(), g.nodes.size());
}

TEST(DemoTown, EveryPieceOfStreetHasATrafficSlotEachWay) {
  const Graph g = Read(mapset::DeviceGraphBytes(mapset::DemoRoadGraph()));
  std::map<std::uint16_t, std::pair<std::uint32_t, std::uint32_t>> seen;
  for (const Graph::Edge& e : g.edges) {
    // With 32 slots to a street, 864 slots are enough for 27 streets, numbers 0 to 26.
    EXPECT_LT(e.slot, 864) << "within the jam text";
    EXPECT_EQ(e.slot / 32, e.street);
    // The map keeps the ends of the edge under its slot for the pairing check below; insert fails
    // when two edges claim one slot.
    EXPECT_TRUE(seen.insert({e.slot, {e.from, e.to}}).second) << "slot " << e.slot << " twice";
    const Graph::Node& a = g.nodes[e.from];
    const Graph::Node& b = g.nodes[e.to];
    // Even slots belong to the way towards the centre and odd ones to the way out.
    EXPECT_EQ(e.slot % 2 == 0, mapset::TowardsDemoCentre({a.x, a.y}, {b.x, b.y})) << e.slot;
  }
  // The two ways of a piece share their pair of slots.
  for (const auto& [slot, ends] : seen) {
    // Flipping the lowest bit leads from one way to the other, 130 to 131 and back. The cast is
    // there because ^ yields an int while the keys have 16 bits.
    const auto back = seen.find(static_cast<std::uint16_t>(slot ^ 1));
    // A piece of a one-way street has an edge in one direction only, so a missing partner is no
    // error.
    if (back != seen.end()) {
      EXPECT_EQ(back->second, std::make_pair(ends.second, ends.first)) << slot;
    }
  }
  // The opening view's piece of Заречная, between Лесная and Рябиновая.
  EXPECT_EQ(mapset::DemoJamSlot(4, 1, true), 130);
}

}  // namespace
