// The sample town of the map-set command: streets with houses, a river with
// bridges, a park with a pond and a path, a school yard and signs. One unit
// is one metre; every object type of the layer files occurs.
#include "platform/gdi/gdi_types.h"
#include "tools/mapset/desc_parts.h"
#include "tools/mapset/mapset_writer.h"

namespace mapset {

MapSetDesc SampleTown() {
  MapSetDesc d;
  SetTownFrame(&d.config, u"Заречный", 4000, 4000);

  // Streets: lines with 16-bit steps, one lane as a plain polyline.
  LayerDesc streets = MakeLayer(1, u"Улицы", u"streets");
  streets.record.OutlineColour = RGB(128, 128, 128);
  streets.record.PenWidth = 3;
  streets.record.LabelColour = RGB(0, 0, 0);
  streets.objects = {
      MakeObject(kObjLine16, Line({200, 1000}, {3800, 1000}, 6), "Садовая улица"),
      MakeObject(kObjLine16, Line({200, 2000}, {3800, 2000}, 6), "Речная улица"),
      MakeObject(kObjLine16, Line({1000, 200}, {1000, 2800}, 4), "Лесная улица"),
      MakeObject(kObjLine16, Line({2500, 200}, {2500, 2800}, 4), "Школьная улица"),
      MakeObject(kObjPolyline, {{1000, 1500}, {1600, 1600}, {2500, 1500}}, "Полевой переулок"),
  };

  // Houses: 16-bit quadrilaterals along the two long streets, 8-bit kiosks.
  LayerDesc houses = MakeLayer(2, u"Дома", u"houses");
  houses.record.FillColour = RGB(230, 200, 160);
  houses.record.OutlineColour = RGB(120, 80, 40);
  struct HouseAt {
    int street;
    std::int32_t x, y;
    const char* number;
  };
  const HouseAt houseList[] = {
      {0, 300, 1030, "1"},  {0, 500, 1030, "3"},  {0, 1200, 1030, "5"}, {0, 1400, 1030, "7"},
      {0, 300, 930, "2"},   {0, 500, 930, "4"},   {1, 300, 2030, "1"},  {1, 1200, 2030, "3"},
      {1, 2700, 2030, "5"}, {1, 300, 1930, "2"},  {2, 1030, 300, "10"}, {2, 1030, 600, "12"},
      {3, 2530, 300, "1а"}, {3, 2530, 600, "3"},
  };
  for (const HouseAt& h : houseList) {
    houses.objects.push_back(
        MakeObject(kObjQuad16, {{h.x, h.y}, {h.x + 60, h.y}, {h.x + 60, h.y + 40}, {h.x, h.y + 40}}, h.number));
  }
  houses.objects.push_back(MakeObject(kObjQuad8, {{2600, 1040}, {2620, 1040}, {2620, 1055}, {2600, 1055}}, "Киоск"));

  // The river: a 16-bit stepped area across the town, bridges as segments.
  LayerDesc river = MakeLayer(3, u"Река", u"river");
  river.record.FillColour = RGB(140, 180, 230);
  river.record.FillStyle = -3;
  std::vector<IntPoint> water;
  for (std::int32_t x = 0; x <= 3999; x += 500) water.push_back({x, 2900 + ((x / 500) % 2) * 60});
  for (std::int32_t x = 3999; x >= 0; x -= 500) water.push_back({x, 3100 + ((x / 500) % 2) * 60});
  river.objects = {MakeObject(kObjArea16, water, "Быстрая")};
  LayerDesc bridges = MakeLayer(6, u"Мосты", u"bridges");
  bridges.record.PenWidth = 4;
  bridges.objects = {
      MakeObject(kObjSegment, {{1000, 2850}, {1000, 3250}}, "Лесной мост"),
      MakeObject(kObjSegment, {{2500, 2850}, {2500, 3250}}, "Школьный мост"),
  };

  // The park: a compound area with 8-bit steps, a pond and a path inside;
  // the school yard as a plain polygon.
  LayerDesc park = MakeLayer(4, u"Парк", u"park");
  park.record.FillColour = RGB(150, 210, 140);
  park.record.FillStyle = -4;
  park.objects = {
      MakeObject(kObjCompound, RectRing(1200, 1150, 1600, 1450, 100), "Городской парк"),
      MakeObject(kObjArea8, {{1300, 1250}, {1360, 1230}, {1420, 1260}, {1400, 1320}, {1320, 1330}}, "Пруд"),
      MakeObject(kObjLine8, {{1200, 1300}, {1300, 1350}, {1420, 1360}, {1510, 1330}, {1600, 1300}}, "Аллея"),
      MakeObject(kObjPolygon, {{2600, 1100}, {2900, 1100}, {2900, 1400}, {2600, 1400}}, "Школьный двор"),
  };

  // Signs: points.
  LayerDesc signs = MakeLayer(5, u"Знаки", u"signs");
  signs.record.SignCode = 1024;
  signs.objects = {
      MakeObject(kObjPoint, {{2750, 1250}}, "Школа"),
      MakeObject(kObjPoint, {{1100, 1060}}, "Аптека"),
      MakeObject(kObjPoint, {{2400, 2060}}, "Почта"),
      MakeObject(kObjPoint, {{3700, 960}}, "Автозаправка"),
  };

  d.layers = {streets, houses, river, park, signs, bridges};

  // Attribute tables keyed by the objects' ids.
  for (int i = 0; i < 5; ++i) d.streets.push_back({{0, i, 0}, d.layers[0].objects[static_cast<std::size_t>(i)].name});
  for (std::size_t i = 0; i < sizeof houseList / sizeof houseList[0]; ++i) {
    d.houses.push_back({{1, static_cast<int>(i), 0}, {0, houseList[i].street, 0}, houseList[i].number});
  }
  ObjectTableDesc places;
  places.table = {"Объекты", "objects.tbl"};
  for (int i = 0; i < 4; ++i) places.rows.push_back({{4, i, 0}, d.layers[4].objects[static_cast<std::size_t>(i)].name});
  places.rows.push_back({{3, 0, 0}, "Городской парк"});
  places.rows.push_back({{3, 3, 0}, "Школьный двор"});
  ObjectTableDesc waters;
  waters.table = {"Водоёмы", "waters.tbl"};
  waters.rows.push_back({{2, 0, 0}, "Река Быстрая"});
  waters.rows.push_back({{3, 1, 0}, "Пруд в парке"});
  d.objectTables = {places, waters};
  d.layerBases = {{5, "objects.tbl"}, {4, "objects.tbl"}, {3, "waters.tbl"}};
  return d;
}

}  // namespace mapset
