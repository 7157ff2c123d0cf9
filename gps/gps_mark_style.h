// The look of the GPS position mark: a kind (2 the arrow, any other the car)
// and a fill and outline colour for each. 20 bytes, kept in the settings.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

#pragma pack(push, 1)
struct GpsMarkColours {
  COLORREF Fill;
  COLORREF Outline;
};

struct GpsMarkStyle {
  std::int32_t Kind;
  GpsMarkColours Car;
  GpsMarkColours Arrow;

  // Kind 1, both pairs fill red (0x0000FF), outline black.
  void SetDefaults() {
    Kind = 1;
    Car = {0x0000FF, 0x000000};
    Arrow = {0x0000FF, 0x000000};
  }
  // The pair of the current kind: the arrow's for kind 2, else the car's.
  const GpsMarkColours& GetColors() const { return Kind == 2 ? Arrow : Car; }
};
#pragma pack(pop)
static_assert(sizeof(GpsMarkStyle) == 20, "GpsMarkStyle is 20 bytes");
