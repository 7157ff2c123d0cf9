// fwr-query SUBCOMMAND ARGUMENTS...: runs one piece of the system's work
// through its own classes and prints plain lines.
#include <cstdio>
#include <cstring>

#include "tools/query/commands.h"

namespace {

// run receives only the arguments after the subcommand's name, and its result becomes the exit
// code of the program.
struct Subcommand {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* usage;
};

// Both the dispatch and the usage text go through this table, so a new subcommand needs just one
// more row.
const Subcommand kSubcommands[] = {
    {"nmea", &NmeaCommand, "nmea LOG        the fixes the NMEA parser takes from a receiver's log"},
    {"route", &RouteCommand, "route MAPSET X1 Y1 X2 Y2 [--cost N] [--vehicle K] [--jams]   the planned route"},
    {"address", &AddressCommand, "address MAPSET STREET [HOUSE] [--anywhere]   the streets or houses found"},
    {"find", &FindCommand, "find MAPSET TEXT [--anywhere]   the streets and objects the general search finds"},
};

int Usage() {
  // Usage goes to standard error, which keeps standard output for results.
  std::fprintf(stderr, "usage: fwr-query SUBCOMMAND ARGUMENTS...\n");
  for (const Subcommand& s : kSubcommands) std::fprintf(stderr, "  %s\n", s.usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  for (const Subcommand& s : kSubcommands) {
    // For "fwr-query find town Lake" argc is 4, and the subcommand gets 2 arguments, "town" and
    // "Lake".
    if (std::strcmp(argv[1], s.name) == 0) return s.run(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "fwr-query: no subcommand %s\n", argv[1]);
  return Usage();
}
