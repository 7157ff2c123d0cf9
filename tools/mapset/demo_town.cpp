// The demo town of the navigator's demo: one unit is one metre; streets on
// a grid of blocks, the river Быстрая across the middle with four bridges.
#include "tools/mapset/demo_town.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "core/codepage.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/utf.h"
#include "tools/mapset/demo_drive.h"
#include "tools/mapset/desc_parts.h"

namespace mapset {

namespace {

constexpr std::int32_t kWidth = 6400;
constexpr std::int32_t kHeight = 5800;
// The grid: east-west streets (y) and north-south streets (x).
constexpr std::int32_t kRows[] = {500, 1200, 1900, 2600, 3900, 4600, 5300};
constexpr std::int32_t kColumns[] = {400, 1100, 1800, 2500, 3200, 3900, 4600, 5300, 6000};
// The river between the two embankments.
constexpr std::int32_t kRiverSouth = 3050;
constexpr std::int32_t kRiverNorth = 3450;
// The centre of the traffic data: Торговая at Центральная.
constexpr IntPoint kCentre{3200, 1900};

// A line from a to b with pieces no longer than 1000 units.
std::vector<IntPoint> StreetLine(IntPoint a, IntPoint b) {
  const std::int32_t length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  return Line(a, b, std::max(1, static_cast<int>((length + 999) / 1000)));
}

std::vector<IntPoint> Box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

// Blocks (column, row of their south-west corner) without houses.
bool IsOpenBlock(int column, int row) {
  const std::int32_t x = kColumns[column];
  const std::int32_t y = kRows[row];
  if (x == 1100 && y == 1200) return true;  // the park
  if (x >= 4600 && y == 500) return true;   // the industrial zone
  if (x == 5300 && y == 4600) return true;  // the forest
  if (x == 2500 && y == 4600) return true;  // the lake
  return false;
}

struct Sign {
  std::int16_t id;
  const char16_t* layer;
  const char16_t* stem;
  std::int16_t code;  // sign kind + 1021
  std::vector<std::pair<IntPoint, const char*>> places;
};

std::vector<Sign> Signs() {
  return {
      {20, u"Аптеки", u"pharmacy", 1025, {{{1450, 2250}, "Первая аптека"}, {{4250, 4250}, "Аптека на Липовой"}}},
      {21, u"Почта", u"post", 1032, {{{2850, 1550}, "Почта"}}},
      {22, u"Больницы", u"hospital", 1035, {{{4950, 2250}, "Городская больница"}}},
      {23, u"АЗС", u"fuel", 1036, {{{5650, 1550}, "АЗС Восточная"}, {{750, 4950}, "АЗС Северная"}}},
      {24, u"Школы", u"school", 1050, {{{2150, 1550}, "Первая школа"}, {{3550, 4250}, "Вторая школа"}}},
      {25, u"Кафе", u"cafe", 1067, {{{3550, 2250}, "Кафе «Берег»"}, {{1800, 3700}, "Кафе «Пляж»"}}},
      {26, u"Банки", u"bank", 1082, {{{2850, 850}, "Банк"}}},
      {27, u"Стоянки", u"parking", 1042, {{{4250, 1550}, "Стоянка у вокзала"}}},
      {28, u"Музеи", u"museum", 1060, {{{2150, 2250}, "Краеведческий музей"}}},
      {29, u"Церкви", u"church", 1048, {{{1450, 4250}, "Церковь"}}},
  };
}

}  // namespace

std::vector<DemoStreet> DemoStreets() {
  std::vector<DemoStreet> s;
  const char* rows[] = {"Южная улица",     "Садовая улица",  "Центральная улица", "Набережная улица",
                        "Заречная улица",  "Луговая улица",  "Северная улица"};
  for (int i = 0; i < 7; ++i) s.push_back({rows[i], {kColumns[0], kRows[i]}, {kColumns[8], kRows[i]}});
  // North-south: four cross the river on bridges, the others end at the
  // embankments and have a name on each bank.
  struct Column {
    const char* south;
    const char* north;  // null: one street over a bridge
    int oneWay;
  };
  const Column columns[] = {
      {"Западная улица", "Полевая улица", 0},   {"Лесная улица", nullptr, 0},
      {"Школьная улица", "Рябиновая улица", 0}, {"Мостовая улица", nullptr, 0},
      {"Торговая улица", "Берёзовая улица", 1}, {"Вокзальная улица", nullptr, 0},
      {"Кузнечная улица", "Липовая улица", 0},  {"Заводская улица", nullptr, 0},
      {"Восточная улица", "Озёрная улица", 0},
  };
  for (int i = 0; i < 9; ++i) {
    const std::int32_t x = kColumns[i];
    if (columns[i].north == nullptr) {
      s.push_back({columns[i].south, {x, kRows[0]}, {x, kRows[6]}, columns[i].oneWay});
    } else {
      s.push_back({columns[i].south, {x, kRows[0]}, {x, kRows[3]}, columns[i].oneWay});
      s.push_back({columns[i].north, {x, kRows[4]}, {x, kRows[6]}, 0});
    }
  }
  // Lanes in the middle of blocks, most of them one-way.
  s.push_back({"Почтовый переулок", {750, 1200}, {750, 1900}, 1, true});
  s.push_back({"Аптечный переулок", {2150, 500}, {2150, 1200}, -1, true});
  s.push_back({"Кривой переулок", {4250, 1900}, {4250, 2600}, 1, true});
  s.push_back({"Тихий переулок", {2850, 3900}, {2850, 4600}, -1, true});
  s.push_back({"Цветочный переулок", {5650, 3900}, {5650, 4600}, 0, true});
  s.push_back({"Банный переулок", {3200, 850}, {3900, 850}, 1, true});
  return s;
}

MapSetDesc DemoTown() {
  MapSetDesc d;
  MapConfig& c = d.config;
  SetTownFrame(&c, u"Демо-город Быстринск", kWidth, kHeight);
  // 1:25000: at zoom 1 a screen pixel is about 6.6 m, a small screen shows
  // two blocks.
  c.ScaleNumber = 25000;
  c.SizeUnit = 100;
  c.SizeX = static_cast<std::int16_t>(kWidth / 100);
  c.SizeY = static_cast<std::int16_t>(kHeight / 100);

  // Areas first: they lie below everything else.
  LayerDesc areas = MakeLayer(10, u"Зоны", u"zones");
  areas.record.FillColour = RGB(200, 190, 180);
  areas.record.FillStyle = -5;
  areas.objects = {
      MakeObject(kObjPolygon, Box(4620, 520, 5980, 1180), "Промзона"),
  };
  LayerDesc forest = MakeLayer(11, u"Лес", u"forest");
  forest.record.FillColour = RGB(120, 180, 110);
  forest.record.FillStyle = -4;
  forest.objects = {MakeObject(kObjArea16, RectRing(5320, 4620, 5980, 5280, 220), "Сосновый бор")};
  LayerDesc beach = MakeLayer(12, u"Пляж", u"beach");
  beach.record.FillColour = RGB(240, 220, 150);
  beach.record.FillStyle = -6;
  beach.objects = {MakeObject(kObjPolygon, Box(1200, kRiverNorth, 2400, 3650), "Городской пляж")};

  LayerDesc river = MakeLayer(3, u"Вода", u"water");
  river.record.FillColour = RGB(140, 180, 230);
  river.record.FillStyle = -1;
  std::vector<IntPoint> water;
  for (std::int32_t x = 0; x <= kWidth - 1; x += 400) water.push_back({x, kRiverSouth + ((x / 400) % 2) * 50});
  water.push_back({kWidth - 1, kRiverSouth});
  water.push_back({kWidth - 1, kRiverNorth});
  for (std::int32_t x = kWidth - 1 - (kWidth - 1) % 400; x >= 0; x -= 400) {
    water.push_back({x, kRiverNorth - ((x / 400) % 2) * 50});
  }
  river.objects = {
      MakeObject(kObjArea16, water, "Быстрая"),
      MakeObject(kObjPolygon, {{2620, 4700}, {3050, 4720}, {3100, 5050}, {2800, 5200}, {2600, 5000}},
                 "Озеро Круглое"),
  };

  LayerDesc park = MakeLayer(4, u"Парк", u"park");
  park.record.FillColour = RGB(150, 210, 140);
  park.record.FillStyle = -4;
  park.objects = {
      MakeObject(kObjCompound, RectRing(1120, 1220, 1780, 1880, 110), "Центральный парк"),
      MakeObject(kObjArea8, {{1350, 1450}, {1420, 1420}, {1500, 1450}, {1480, 1520}, {1380, 1530}}, "Пруд"),
      MakeObject(kObjLine16, {{1120, 1550}, {1240, 1600}, {1360, 1620}, {1480, 1600}, {1600, 1580}, {1780, 1550}},
                 "Аллея"),
  };

  const std::vector<DemoStreet> all = DemoStreets();
  LayerDesc streets = MakeLayer(1, u"Улицы", u"streets");
  streets.record.OutlineColour = RGB(150, 150, 150);
  streets.record.PenWidth = 5;
  streets.record.LabelColour = RGB(0, 0, 0);
  LayerDesc lanes = MakeLayer(2, u"Переулки", u"lanes");
  lanes.record.OutlineColour = RGB(190, 150, 110);
  lanes.record.PenWidth = 3;
  lanes.record.LabelColour = RGB(60, 40, 20);
  for (const DemoStreet& s : all) {
    (s.lane ? lanes : streets).objects.push_back(MakeObject(kObjLine16, StreetLine(s.a, s.b), s.name));
  }

  // Houses on both sides of the east-west streets, numbered along the
  // street: odd to the north, even to the south.
  LayerDesc houses = MakeLayer(5, u"Дома", u"houses");
  houses.record.FillColour = RGB(230, 200, 160);
  houses.record.OutlineColour = RGB(120, 80, 40);
  struct HouseRef {
    int street;
    std::string number;
  };
  std::vector<HouseRef> houseRefs;
  const std::int32_t offsets[] = {50, 190, 410, 550};
  for (int row = 0; row < 7; ++row) {
    int odd = 1;
    int even = 2;
    const std::int32_t y = kRows[row];
    for (int column = 0; column < 8; ++column) {
      for (std::int32_t offset : offsets) {
        const std::int32_t x = kColumns[column] + offset;
        // North side: the block whose south edge is this street.
        if (row < 6 && row != 3 && !IsOpenBlock(column, row)) {
          houses.objects.push_back(MakeObject(kObjQuad16, Box(x, y + 40, x + 100, y + 100), std::to_string(odd)));
          houseRefs.push_back({row, std::to_string(odd)});
        }
        odd += 2;
        // South side: the block below, or the edge of the town.
        const bool south = row == 0 || (row != 4 && !IsOpenBlock(column, row - 1));
        if (south) {
          houses.objects.push_back(MakeObject(kObjQuad16, Box(x, y - 100, x + 100, y - 40), std::to_string(even)));
          houseRefs.push_back({row, std::to_string(even)});
        }
        even += 2;
      }
    }
  }
  houses.objects.push_back(MakeObject(kObjPolygon, Box(4700, 620, 5100, 900), "Механический цех"));
  houses.objects.push_back(MakeObject(kObjPolygon, Box(5400, 650, 5850, 1050), "Склад"));
  houseRefs.push_back({0, "Механический цех"});
  houseRefs.push_back({0, "Склад"});
  // Лесная улица has houses of its own between Южная and Садовая, odd to
  // the west and even to the east.
  const auto named = std::find_if(all.begin(), all.end(), [](const DemoStreet& s) { return s.name == "Лесная улица"; });
  const int lesnaya = static_cast<int>(named - all.begin());
  const struct {
    std::int32_t x;
    std::int32_t y;
    const char* number;
  } forestHouses[] = {{1000, 740, "1"}, {1140, 740, "2"}, {1000, 900, "3"}, {1140, 900, "4"}};
  for (const auto& h : forestHouses) {
    houses.objects.push_back(MakeObject(kObjQuad16, Box(h.x, h.y, h.x + 60, h.y + 100), h.number));
    houseRefs.push_back({lesnaya, h.number});
  }

  LayerDesc bridges = MakeLayer(6, u"Мосты", u"bridges");
  bridges.record.OutlineColour = RGB(90, 90, 90);
  bridges.record.PenWidth = 7;
  bridges.objects = {
      MakeObject(kObjSegment, {{1100, 2980}, {1100, 3520}}, "Лесной мост"),
      MakeObject(kObjSegment, {{2500, 2980}, {2500, 3520}}, "Старый мост"),
      MakeObject(kObjSegment, {{3900, 2980}, {3900, 3520}}, "Вокзальный мост"),
      MakeObject(kObjSegment, {{5300, 2980}, {5300, 3520}}, "Заводской мост"),
  };

  // A layer whose folder lies in the map folder while the layer list leaves
  // it out: "Добавить слой" offers it.
  LayerDesc gardens = MakeLayer(13, u"Огороды", u"gardens");
  gardens.record.FillColour = RGB(190, 215, 120);
  gardens.record.FillStyle = -1;
  gardens.record.OutlineColour = RGB(110, 140, 60);
  gardens.objects = {MakeObject(kObjPolygon, Box(1150, 5360, 2450, 5700), "Огороды")};
  gardens.listed = false;

  d.layers = {areas, forest, beach, river, park, streets, lanes, houses, bridges};
  const int firstSignLayer = static_cast<int>(d.layers.size());
  const std::vector<Sign> signs = Signs();
  for (const Sign& sign : signs) {
    LayerDesc layer = MakeLayer(sign.id, sign.layer, sign.stem);
    layer.record.SignCode = sign.code;
    for (const auto& [point, name] : sign.places) layer.objects.push_back(MakeObject(kObjPoint, {point}, name));
    d.layers.push_back(layer);
  }
  d.layers.push_back(gardens);

  // Attribute tables: streets of both street layers, the houses with their
  // street, and the places of the sign layers.
  const int streetsLayer = 5;
  const int lanesLayer = 6;
  const int housesLayer = 7;
  std::vector<TableKey> streetKeys;
  int inStreets = 0;
  int inLanes = 0;
  for (const DemoStreet& s : all) {
    const TableKey key = s.lane ? TableKey{lanesLayer, inLanes++, 0} : TableKey{streetsLayer, inStreets++, 0};
    streetKeys.push_back(key);
    d.streets.push_back({key, s.name});
  }
  for (std::size_t i = 0; i < houseRefs.size(); ++i) {
    d.houses.push_back({{housesLayer, static_cast<int>(i), 0}, streetKeys[static_cast<std::size_t>(houseRefs[i].street)],
                        houseRefs[i].number});
  }
  ObjectTableDesc places;
  places.table = {"Объекты", "objects.tbl"};
  for (std::size_t s = 0; s < signs.size(); ++s) {
    for (std::size_t p = 0; p < signs[s].places.size(); ++p) {
      places.rows.push_back({{firstSignLayer + static_cast<int>(s), static_cast<int>(p), 0}, signs[s].places[p].second});
    }
    d.layerBases.push_back({signs[s].id, "objects.tbl"});
  }
  places.rows.push_back({{4, 0, 0}, "Центральный парк"});
  places.rows.push_back({{1, 0, 0}, "Сосновый бор"});
  ObjectTableDesc waters;
  waters.table = {"Водоёмы", "waters.tbl"};
  waters.rows.push_back({{3, 0, 0}, "Река Быстрая"});
  waters.rows.push_back({{3, 1, 0}, "Озеро Круглое"});
  waters.rows.push_back({{4, 1, 0}, "Пруд в парке"});
  d.objectTables = {places, waters};
  d.layerBases.push_back({4, "objects.tbl"});
  d.layerBases.push_back({11, "objects.tbl"});
  d.layerBases.push_back({3, "waters.tbl"});

  // The user's bookmarks, two of them where the map opens; the one on the
  // old bridge lies on the demo's drive, early, and speaks its voice note
  // when the car comes within 120 m.
  d.markForm = kMarkZk11;
  d.bookmarks = {
      {{4450, 2250}, 2, "Дом", 100, ""},
      {{3650, 1550}, 1098, "Вокзал", -1, ""},
      {{2500, 3250}, 1041, "Осторожно, мост", 120, "ksnd0001.wav"},
      {{5250, 1000}, 1073, "Работа", 100, ""},
      {{5650, 2800}, 1053, "Стадион", 100, ""},
  };
  d.sounds = {{"ksnd0001.wav", 800, 11025, 660}};
  // The page "Помощь" opens.
  d.helpFiles = {{"kestrom.htm",
                  "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Помощь</title></head>\n"
                  "<body><h1>Демо-город Быстринск</h1>\n"
                  "<p>Карту двигают стилусом или мышью; кнопки «+» и «−» меняют масштаб, меню «Масштаб» "
                  "задаёт его сразу.</p>\n"
                  "<p>Маршрут: «Путь» &gt; «Старт» и «Финиш» (по адресу, объекту, координатам или GPS); "
                  "длина маршрута видна в строке состояния.</p>\n"
                  "<p>GPS: «GPS» включает приёмник; знак машины показывает положение.</p>\n"
                  "<p>«Поиск по координатам...» показывает точку по широте и долготе.</p>\n"
                  "</body></html>\n"}};
  // The user's own drawn route along the north embankment past the beach,
  // and a ruler line measuring straight from Мостовая at Луговая past the
  // church to Лесная at Заречная, drawn three pixels wide.
  d.writeOwnRoutes = true;
  auto ownPoint = [](IntPoint at, const char* name) { return BookmarkDesc{at, 1, name, -1, ""}; };
  d.ownRoutes = {{"Прогулка у пляжа",
                  true,
                  {ownPoint({1100, 3900}, "Лесная"), ownPoint({1300, 3700}, "Пляж"),
                   ownPoint({1800, 3720}, "Кафе «Пляж»"), ownPoint({2300, 3700}, "Мост"),
                   ownPoint({2500, 3900}, "Мостовая")}}};
  d.currentOwnRoute = 0;
  d.ruler = {ownPoint({2500, 4600}, "N1"), ownPoint({1450, 4250}, "N2"), ownPoint({1100, 3900}, "N3")};
  d.ownRouteStyle.RulerWidth = 3;
  // The list of the user's objects: one with the GPS position it was
  // bound to, one not yet bound.
  d.baseObjectsHeader = "Объекты";
  d.baseObjects = {"Гараж", "Дача; широта:56°00'40.00\"  долгота:38°00'10.00\""};
  d.graphFile = GraphFile::kDevice;
  d.roadGraph = DemoRoadGraph();
  d.writeCurrentRoute = true;
  d.currentRoute = DemoRoute();
  d.writeSavedRoutes = true;
  d.savedRoutes = DemoSavedRoutes();
  return d;
}

bool TowardsDemoCentre(IntPoint from, IntPoint to) {
  auto distance = [](IntPoint p) {
    return std::abs(static_cast<long>(p.x) - kCentre.x) + std::abs(static_cast<long>(p.y) - kCentre.y);
  };
  const long a = distance(from);
  const long b = distance(to);
  // A piece whose two ends lie as far from the centre counts towards it
  // going east or north.
  return b != a ? b < a : to.x + to.y > from.x + from.y;
}

int DemoJamSlot(int street, int piece, bool towardsCentre) { return 32 * street + 2 * piece + (towardsCentre ? 0 : 1); }

RoadGraphDesc DemoRoadGraph() {
  const std::vector<DemoStreet> streets = DemoStreets();
  auto onStreet = [](const DemoStreet& s, IntPoint p) {
    return std::min(s.a.x, s.b.x) <= p.x && p.x <= std::max(s.a.x, s.b.x) && std::min(s.a.y, s.b.y) <= p.y &&
           p.y <= std::max(s.a.y, s.b.y);
  };
  // Nodes: the ends of every street and every crossing of two streets.
  std::vector<IntPoint> candidates;
  for (const DemoStreet& s : streets) {
    candidates.push_back(s.a);
    candidates.push_back(s.b);
  }
  for (const DemoStreet& h : streets) {
    if (h.a.y != h.b.y) continue;
    for (const DemoStreet& v : streets) {
      if (v.a.x != v.b.x) continue;
      const IntPoint p{v.a.x, h.a.y};
      if (onStreet(h, p) && onStreet(v, p)) candidates.push_back(p);
    }
  }
  std::map<std::pair<std::int32_t, std::int32_t>, int> index;
  std::vector<IntPoint> nodes;
  for (IntPoint p : candidates) {
    if (index.emplace(std::make_pair(p.x, p.y), static_cast<int>(nodes.size())).second) nodes.push_back(p);
  }

  RoadGraphDesc graph;
  graph.nodes = nodes;
  graph.colours[0] = 0x00808080u;
  graph.colours[1] = 0x000000FFu;
  graph.colours[2] = 0x0000C000u;
  // Traffic slots: 32 per street, two per piece between crossings (the
  // piece's place k along the street from its west or south end): 32 ×
  // street + 2 k towards the centre, one more away from it (DemoJamSlot).
  auto edge = [&nodes](int from, int to, int street, int k, std::uint16_t length, std::uint16_t day,
                       std::uint16_t night) {
    GraphEdgeDesc e;
    e.from = from;
    e.to = to;
    e.street = static_cast<std::uint32_t>(street);
    e.costs[0] = length;
    e.costs[1] = day;
    e.costs[2] = night;
    e.trafficSlot = static_cast<std::int16_t>(
        DemoJamSlot(street, k, TowardsDemoCentre(nodes[static_cast<std::size_t>(from)],
                                                 nodes[static_cast<std::size_t>(to)])));
    return e;
  };
  for (std::size_t si = 0; si < streets.size(); ++si) {
    const DemoStreet& s = streets[si];
    std::vector<int> on;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      if (onStreet(s, nodes[n])) on.push_back(static_cast<int>(n));
    }
    const bool horizontal = s.a.y == s.b.y;
    std::sort(on.begin(), on.end(), [&](int l, int r) {
      return horizontal ? nodes[static_cast<std::size_t>(l)].x < nodes[static_cast<std::size_t>(r)].x
                        : nodes[static_cast<std::size_t>(l)].y < nodes[static_cast<std::size_t>(r)].y;
    });
    // Travel from a to b runs up the sorted order when b lies beyond a.
    const bool forwardIsUp = horizontal ? s.b.x > s.a.x : s.b.y > s.a.y;
    for (std::size_t k = 0; k + 1 < on.size(); ++k) {
      const IntPoint p = nodes[static_cast<std::size_t>(on[k])];
      const IntPoint q = nodes[static_cast<std::size_t>(on[k + 1])];
      const auto length = static_cast<std::uint16_t>(std::abs(q.x - p.x) + std::abs(q.y - p.y));
      const std::uint16_t day = s.lane ? 20 : 40;
      const std::uint16_t night = s.lane ? 30 : 60;
      const bool up = s.oneWay == 0 || (s.oneWay > 0) == forwardIsUp;
      const bool down = s.oneWay == 0 || (s.oneWay > 0) != forwardIsUp;
      const int piece = static_cast<int>(k);
      if (up) graph.edges.push_back(edge(on[k], on[k + 1], static_cast<int>(si), piece, length, day, night));
      if (down) graph.edges.push_back(edge(on[k + 1], on[k], static_cast<int>(si), piece, length, day, night));
    }
  }
  for (const DemoStreet& s : streets) graph.names.push_back({s.name, 0, 0});
  return graph;
}

RouteDesc DemoRoute() {
  RouteDesc route;
  route.firstIsStart = 1;
  route.lastIsFinish = 1;
  route.points = {{{2150, kRows[1]}, "Старт: Первая школа", ""}, {{kColumns[6], kRows[5]}, "Финиш: Луговая улица", ""}};
  return route;
}

std::vector<RouteDesc> DemoSavedRoutes() {
  RouteDesc station;
  station.name = "Вокзал - Дом";
  station.firstIsStart = 1;
  station.lastIsFinish = 1;
  station.points = {{{kColumns[5], 1550}, "Старт: Вокзал", ""}, {{4450, kRows[2]}, "Финиш: Дом", ""}};
  RouteDesc work;
  work.name = "На работу";
  work.firstIsStart = 1;
  work.lastIsFinish = 1;
  work.points = {{{4450, kRows[2]}, "Старт: Дом", ""},
                 {{kColumns[7], kRows[1]}, "Заводская улица", ""},
                 {{5250, kRows[0]}, "Финиш: Работа", ""}};
  return {station, work};
}

int WriteDemoTown(const WCHAR* folder) {
  if (WriteMapSet(DemoTown(), folder) != 0) return -1;
  // Where the town lies, and a drive through it for the GPS.
  auto writeText = [folder](const char16_t* name, const std::string& text) {
    return WriteFileBytes((std::u16string(folder) + name).c_str(), std::vector<BYTE>(text.begin(), text.end()));
  };
  const ProjectionParams projection = DemoProjection();
  if (writeText(u"set.txt", DemoSettingsText(projection)) != 0) return -1;
  return writeText(u"playgps.log", DemoDriveLog(projection));
}

}  // namespace mapset
