// Route files from fuzzed bytes: read as the current route ("marp.pmr") and
// as the saved routes ("cdf.pmr"), written back and read again, which must
// give the same routes.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_common.h"
#include "routing/route_files.h"

namespace {

bool SameRoute(const SavedRoute& a, const SavedRoute& b) {
  return a.Count() == b.Count() && a.FirstIsStart == b.FirstIsStart && a.LastIsFinish == b.LastIsFinish &&
         std::strcmp(a.Name, b.Name) == 0 &&
         (a.Count() == 0 || std::memcmp(a.Data(), b.Data(), sizeof(RoutePoint) * static_cast<std::size_t>(a.Count())) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program's own writes are seen inside a scope; the input file is
  // written before it starts.
  fuzz::WriteFile("route.pmr", data, size);
  FolderListingScope listings;
  const std::u16string input = fuzz::SystemPath("route.pmr");
  const std::u16string output = fuzz::SystemPath("copy.pmr");

  SavedRoute current;
  if (current.Load(input.c_str()) == 0 && current.Save(output.c_str()) == 0) {
    SavedRoute again;
    if (again.Load(output.c_str()) != 0) __builtin_trap();
    // An empty route is written without its name and flags.
    if (current.Count() > 0 && !SameRoute(current, again)) __builtin_trap();
    if (current.Count() == 0 && again.Count() != 0) __builtin_trap();
  }

  // Every route kept has points, and the list written back (over the input,
  // its kept path) reads the same.
  SavedRouteList saved;
  saved.Load(input.c_str());
  for (int i = 0; i < saved.Routes().Count(); ++i) {
    if (saved.Routes().At(i)->Count() < 1) __builtin_trap();
    saved.FindByName(saved.Routes().At(i)->Name);
  }
  if (saved.Save() == 0) {
    SavedRouteList again;
    if (again.Load(input.c_str()) != 0 || again.Routes().Count() != saved.Routes().Count()) __builtin_trap();
    for (int i = 0; i < saved.Routes().Count(); ++i) {
      if (!SameRoute(*saved.Routes().At(i), *again.Routes().At(i))) __builtin_trap();
    }
  }
  return 0;
}
