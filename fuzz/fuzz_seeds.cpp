// fuzz_seeds DIR: writes seed inputs for the fuzz targets into DIR/<target>/
// from the sample town.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/path.h"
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
  for (const char* target : {"fuzz_layer_list", "fuzz_layer_files"}) {
    Write(dir + "/" + target + "/layers.cdf", Read(town + "/layers.cdf"));
    Write(dir + "/" + target + "/mlay.cdf", Read(town + "/streets/mlay.cdf"));
  }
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
  return 0;
}
