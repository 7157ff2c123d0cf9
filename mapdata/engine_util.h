// Small helpers shared by the map engine's operations: bounded path
// building in the engine's 260-character buffers and saturating
// conversions of world values.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "core/codepage.h"
#include "platform/text/wintypes.h"
#include "platform/text/wstr.h"

namespace engine_util {

// out (size characters) = the pieces one after the other, cut to fit.
inline WCHAR* JoinPieces(WCHAR* out, int size, const WCHAR* a, const WCHAR* b = nullptr, const WCHAR* c = nullptr,
                         const WCHAR* d = nullptr) {
  if (out == nullptr || size < 1) return out;
  out[0] = 0;
  for (const WCHAR* piece : {a, b, c, d}) {
    if (piece != nullptr) AppendWide(out, size, piece);
  }
  return out;
}

// A map-unit value: trunc(v) clamped to 0..2147483647; NaN gives 0.
inline std::int32_t ClampToMapUnit(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(std::trunc(v));
}

}  // namespace engine_util
