// The point items of the engine's two overlay lists: a sign with its own pen
// and brush and an optional text, drawn after the route and the marks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/arrays.h"
#include "platform/gdi/gdi_types.h"

#pragma pack(push, 1)
struct OverlayItem {
  std::int32_t x;  // world units
  std::int32_t y;
  std::int16_t sign;       // a sign code of DrawSign
  std::uint16_t penWidth;  // pixels
  std::int16_t width;      // box width, millimetres on the screen
  std::int16_t height;     // box height, millimetres on the screen
  COLORREF penColour;
  COLORREF brushColour;
  COLORREF signColour;  // handed to DrawSign with the sign code
  COLORREF textColour;
  char text[32];  // 8-bit, zero-terminated; empty for no text

  // Position 0, no sign, pen width 1, box 5 x 5 mm, colours 0, empty text.
  void Init() {
    x = 0;
    y = 0;
    sign = 0;
    penWidth = 1;
    width = 5;
    height = 5;
    penColour = 0;
    brushColour = 0;
    signColour = 0;
    textColour = 0;
    text[0] = '\0';
  }
};
#pragma pack(pop)
static_assert(sizeof(OverlayItem) == 64, "OverlayItem is 64 bytes");
static_assert(offsetof(OverlayItem, penColour) == 16);
static_assert(offsetof(OverlayItem, text) == 32);

// Items held by value: data, count, capacity and growth step.
class OverlayItemArray : public TypedArray<OverlayItem> {};
