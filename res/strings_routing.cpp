// The string table entries of routing and traffic: (id, UTF-8 text).
#include "res/strings_routing.h"

#include "res/resource_parts.h"

namespace {

constexpr ResourceItem kStrings[] = {FWR_ROUTING_TEXTS(FWR_TABLE_TEXT)};

}  // namespace

ResourcePart RoutingStrings() { return PartOf(kStrings); }
