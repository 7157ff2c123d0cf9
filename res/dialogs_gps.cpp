// The dialog templates of GPS and voice guidance. None yet; the first one, as in
// res/dialogs_app.cpp, is a DialogTemplate over its DialogItemTemplate list,
// listed in
//   constexpr ResourceItem kDialogs[] = {{ResKind::Dialog, id, &kTemplate, sizeof kTemplate}};
// with the part returning PartOf(kDialogs).
#include "res/resource_parts.h"

ResourcePart GpsDialogs() { return {}; }
