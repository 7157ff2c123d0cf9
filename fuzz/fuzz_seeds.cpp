// fuzz_seeds DIR: writes seed inputs for the fuzz targets into DIR/<target>/
// from the sample town.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/path.h"
#include "tools/mapset/demo_town.h"
#include "tools/mapset/mapset_writer.h"

namespace {

std::vector<char> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// fuzz_layer_files reads an input one of three ways by its length: the seed
// as it is and with one and two bytes more, so that each way starts from it.
void WriteEachWay(const std::string& path, std::vector<char> bytes) {
  for (const char* suffix : {"", ".1", ".2"}) {
    Write(path + suffix, bytes);
    bytes.push_back(0);
  }
}

void Put(std::vector<char>* b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b->push_back(static_cast<char>(v >> (8 * i)));
}

// A PCM WAV file of frames of a rising ramp; formatSize 16, or 18 with the
// extra-size field.
std::vector<char> Wav(std::uint32_t rate, int channels, int bits, int formatSize, int frames) {
  const std::uint32_t align = static_cast<std::uint32_t>(channels * bits / 8);
  const std::uint32_t data = align * static_cast<std::uint32_t>(frames);
  const std::uint32_t fmt = formatSize == 18 ? 18 : 16;
  std::vector<char> b = {'R', 'I', 'F', 'F'};
  Put(&b, 4 + 8 + fmt + 8 + data, 4);
  for (char c : std::string("WAVEfmt ")) b.push_back(c);
  Put(&b, fmt, 4);
  Put(&b, 1, 2);
  Put(&b, static_cast<std::uint32_t>(channels), 2);
  Put(&b, rate, 4);
  Put(&b, rate * align, 4);
  Put(&b, align, 2);
  Put(&b, static_cast<std::uint32_t>(bits), 2);
  if (fmt == 18) Put(&b, 0, 2);
  for (char c : std::string("data")) b.push_back(c);
  Put(&b, data, 4);
  for (std::uint32_t i = 0; i < data; ++i) b.push_back(static_cast<char>(i * 7));
  return b;
}

// A traffic receiver's long frame: start byte, data, end byte 4 and the
// checksum's two hexadecimal digits.
std::string UpiFrame(char start, const std::string& data) {
  std::string f = std::string(1, start) + data + '\x04';
  unsigned sum = 0;
  for (unsigned char c : f) sum += c;
  static constexpr char kHex[] = "0123456789ABCDEF";
  return f + kHex[(sum >> 4) & 15] + kHex[sum & 15];
}

// A text message with its decimal sum (letters the table leaves alone).
std::string UpiMessage(const std::string& text) {
  unsigned sum = 0;
  for (unsigned char c : text) sum += c;
  return text + "=" + std::to_string(sum & 0xFFu);
}

std::vector<char> Bytes(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  std::string town = dir + "/town";
  ::mkdir(dir.c_str(), 0755);
  mapset::MapSetDesc desc = mapset::SampleTown();
  if (mapset::WriteMapSet(desc, (SystemPathFromNative(town) + u"\\").c_str()) != 0) return 1;
  for (const char* target : {"fuzz_layer_list", "fuzz_layer_files", "fuzz_layer_data", "fuzz_attr_table"}) {
    ::mkdir((dir + "/" + target).c_str(), 0755);
  }
  // The lists of two layers: every record of a list takes the same path, and
  // each one costs the same again on every input. One in the current
  // format, one older, which is upgraded as it is loaded.
  for (int version : {6, 4}) {
    mapset::MapSetDesc small = desc;
    // The streets and the signs, whose sign code takes a path of its own.
    small.layers = {desc.layers[0], desc.layers[4]};
    small.listVersion = version;
    const std::string folder = dir + "/list" + std::to_string(version);
    if (mapset::WriteMapSet(small, (SystemPathFromNative(folder) + u"\\").c_str()) != 0) return 1;
    const std::string name = "layers" + std::to_string(version) + ".cdf";
    Write(dir + "/fuzz_layer_list/" + name, Read(folder + "/layers.cdf"));
    WriteEachWay(dir + "/fuzz_layer_files/" + name, Read(folder + "/layers.cdf"));
  }
  Write(dir + "/fuzz_layer_list/mlay.cdf", Read(town + "/streets/mlay.cdf"));
  WriteEachWay(dir + "/fuzz_layer_files/mlay.cdf", Read(town + "/streets/mlay.cdf"));
  for (const char* stem : {"streets", "houses", "river", "park", "signs", "bridges"}) {
    std::vector<char> dom = Read(town + "/" + stem + "/mdom.cdf");
    std::vector<char> vect = Read(town + "/" + stem + "/mvect.cdf");
    std::vector<char> seed;
    for (int i = 0; i < 4; ++i) seed.push_back(static_cast<char>(dom.size() >> (8 * i)));
    seed.insert(seed.end(), dom.begin(), dom.end());
    seed.insert(seed.end(), vect.begin(), vect.end());
    Write(dir + "/fuzz_layer_data/" + stem, seed);
  }
  for (const char* table : {"houses.tbl", "streets.tbl", "objects.tbl"}) {
    Write(dir + "/fuzz_attr_table/" + table, Read(town + "/" + table));
  }
  ::mkdir((dir + "/fuzz_wave_image").c_str(), 0755);
  Write(dir + "/fuzz_wave_image/mono8.wav", Wav(11025, 1, 8, 0, 300));
  Write(dir + "/fuzz_wave_image/stereo16.wav", Wav(22050, 2, 16, 18, 200));
  // The receivers' logs of the parser's tests, in pieces of about 512 bytes
  // (a fix with its satellite table) cut at line ends: the parser's time is
  // in proportion to its bytes.
  ::mkdir((dir + "/fuzz_nmea").c_str(), 0755);
  for (const char* log : {"garmin48.log", "haicom-305N.log", "gp-320fw-2019-04-07-coldboot.log", "ch-4711.log"}) {
    std::vector<char> bytes = Read(std::string(FWR_NMEA_LOGS) + "/" + log);
    std::size_t at = 0;
    for (int piece = 0; at < bytes.size() && piece < 16; ++piece) {
      std::size_t end = at + 512 < bytes.size() ? at + 512 : bytes.size();
      while (end < bytes.size() && bytes[end - 1] != '\n') ++end;
      const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(at);
      Write(dir + "/fuzz_nmea/" + log + "." + std::to_string(piece),
            std::vector<char>(first, first + static_cast<std::ptrdiff_t>(end - at)));
      at = end;
    }
  }
  ::mkdir((dir + "/fuzz_mark_file").c_str(), 0755);
  const std::vector<mapset::BookmarkDesc> marks = {
      {{100, 200}, 1, "Home", 50, "a", 0}, {{-7, 9}, 1040, "Work", -1, "", 0}, {{0, 0}, 0, "", 100, "", 1}};
  for (int form : {mapset::kMarkZk11, mapset::kMarkZk10}) {
    const std::vector<BYTE> bytes = mapset::MarkFileBytes(marks, form);
    Write(dir + "/fuzz_mark_file/zk" + std::to_string(form), std::vector<char>(bytes.begin(), bytes.end()));
  }
  // The demo town's road graph as a device file and in both exchange
  // layouts, and a small one. (A corner of the town reaches less: the
  // importer's tables grow only with a graph of the town's size.)
  ::mkdir((dir + "/fuzz_road_graph").c_str(), 0755);
  auto bytes = [](const std::vector<BYTE>& b) { return std::vector<char>(b.begin(), b.end()); };
  const mapset::RoadGraphDesc demo = mapset::DemoRoadGraph();
  Write(dir + "/fuzz_road_graph/cdf.grf", bytes(mapset::DeviceGraphBytes(demo)));
  Write(dir + "/fuzz_road_graph/kdf.grf", bytes(mapset::ExchangeGraphBytes(demo, 1.0, false)));
  Write(dir + "/fuzz_road_graph/old-kdf.grf", bytes(mapset::ExchangeGraphBytes(demo, 1.0, true)));
  mapset::RoadGraphDesc small;
  small.nodes = {{0, 0}, {100, 0}, {100, 100}};
  small.names = {{"a", 0, 0}};
  for (int i = 0; i < 3; ++i) {
    mapset::GraphEdgeDesc e;
    e.from = i;
    e.to = (i + 1) % 3;
    e.costs[0] = 100;
    e.costs[1] = static_cast<std::uint16_t>(i * 10);
    small.edges.push_back(e);
  }
  Write(dir + "/fuzz_road_graph/small.grf", bytes(mapset::DeviceGraphBytes(small)));
  // The demo town's current route, and saved routes of one and two points.
  ::mkdir((dir + "/fuzz_route_files").c_str(), 0755);
  Write(dir + "/fuzz_route_files/marp.pmr", bytes(mapset::CurrentRouteBytes(mapset::DemoRoute())));
  mapset::RouteDesc one = mapset::DemoRoute();
  one.name = "one";
  one.points.resize(1);
  Write(dir + "/fuzz_route_files/cdf.pmr", bytes(mapset::SavedRoutesBytes({mapset::DemoRoute(), one})));
  // The traffic receiver: port bytes, frame bodies, a parameter file.
  const std::string d = dir + "/fuzz_traffic/";
  ::mkdir(d.c_str(), 0755);
  std::string hex(540, '0');
  hex[0] = '1';
  hex[17] = 'F';
  const std::string message = UpiMessage("#12NJ1JUNQ: ZZZ[]202403101100120");
  const std::string removal = UpiMessage("#12RJ1JUNQ: Z[]202403101100120");
  Write(d + "stream", Bytes(std::string(1, '\0') + "noise" + UpiFrame(2, "20AD00" + hex) + "\x05" "F0ABCDEFG1" +
                            UpiFrame(2, "20BD12" + message) + UpiFrame(2, "20AD12" + removal) + UpiFrame(1, "xyz")));
  Write(d + "bodies",
        Bytes(std::string(1, '\1') + "D12" + message + "\xFF" "D12" + UpiMessage("#5NR1") + "\xFF" "D00" + hex));
  // The header and the first two messages: the target pads a short file to
  // the whole block, so the rest of the table adds nothing but bytes.
  std::vector<char> params(1 + 924 + 2 * 172, 0);
  params[0] = 2;
  std::memcpy(params.data() + 1, "10pr", 4);
  const std::uint16_t time[8] = {2024, 3, 0, 10, 12, 0, 0, 0};
  std::memcpy(params.data() + 1 + 4, time, sizeof time);
  std::memset(params.data() + 1 + 20, '1', 864);
  params[1 + 920] = 1;  // one message
  params[1 + 924] = 40;
  std::memcpy(params.data() + 1 + 924 + 25, "WORKS", 5);
  Write(d + "params", params);
  return 0;
}
