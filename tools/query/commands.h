// The subcommands of fwr-query. Each takes the arguments after its name and
// writes plain lines to standard output; 0 on success, 1 when its input
// cannot be used, 2 for wrong arguments.
#pragma once

// nmea LOG: the log's bytes through the NMEA sentence assembler and parser.
int NmeaCommand(int argc, char** argv);
// route MAPSET X1 Y1 X2 Y2 [--cost N] [--vehicle K] [--jams]: the route
// between two map-unit points over the map set's road graph (1 also when
// there is no route).
int RouteCommand(int argc, char** argv);
// address MAPSET STREET [HOUSE] [--anywhere]: the streets (or the houses of
// them) that the address search finds, with their places.
int AddressCommand(int argc, char** argv);
// find MAPSET TEXT [--anywhere]: what the general search finds, with the
// places.
int FindCommand(int argc, char** argv);
