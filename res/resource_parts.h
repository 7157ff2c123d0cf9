// The resource script kept by subsystem: each subsystem's string table
// entries live in res/strings_<folder>.cpp and its dialog templates in
// res/dialogs_<folder>.cpp; GetStringTable and GetDialogTable join the parts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/text/resources.h"

// One subsystem's entries; empty while it has none.
struct ResourcePart {
  const ResourceItem* items = nullptr;
  std::size_t count = 0;
};

template <std::size_t N>
constexpr ResourcePart PartOf(const ResourceItem (&items)[N]) {
  return {items, N};
}

// A string table entry: (id, UTF-8 text without terminator).
// clang-format off
#define FWR_STRING(id, text) {ResKind::String, id, text, sizeof(text) - 1}
// clang-format on
// The entry of a named text, for FWR_<FOLDER>_TEXTS(FWR_TABLE_TEXT) (see
// res/text_entry.h).
#define FWR_TABLE_TEXT(name, id, text) FWR_STRING(id, text),

ResourcePart CoreStrings();     // strings_core.cpp
ResourcePart MapdataStrings();  // strings_mapdata.cpp
ResourcePart RenderStrings();   // strings_render.cpp
ResourcePart AppStrings();      // strings_app.cpp
ResourcePart SearchStrings();   // strings_search.cpp
ResourcePart RoutingStrings();  // strings_routing.cpp
ResourcePart GpsStrings();      // strings_gps.cpp
ResourcePart UiStrings();       // strings_ui.cpp

ResourcePart AppDialogs();      // dialogs_app.cpp
ResourcePart SearchDialogs();   // dialogs_search.cpp
ResourcePart RoutingDialogs();  // dialogs_routing.cpp
ResourcePart GpsDialogs();      // dialogs_gps.cpp
ResourcePart UiDialogs();       // dialogs_ui.cpp

// The parts' entries in one array in id order (the order of the parts for
// equal ids, which the tests reject).
inline std::vector<ResourceItem> JoinParts(std::initializer_list<ResourcePart> parts) {
  std::vector<ResourceItem> all;
  for (const ResourcePart& part : parts) all.insert(all.end(), part.items, part.items + part.count);
  std::stable_sort(all.begin(), all.end(), [](const ResourceItem& a, const ResourceItem& b) { return a.id < b.id; });
  return all;
}
