// The system-wide name of a map object: the layer number in bits 24-31 and
// the byte offset of the object's record in the layer's object file in bits
// 0-23 (a multiple of 4).
#pragma once

#include <cstdint>

using ObjectId = std::uint32_t;

inline constexpr ObjectId MakeObjectId(std::int32_t layer, std::uint32_t offset) {
  return (static_cast<ObjectId>(layer & 0xFF) << 24) | (offset & 0x00FFFFFFu);
}
inline constexpr std::int32_t ObjectLayer(ObjectId id) { return static_cast<std::int32_t>(id >> 24); }
inline constexpr std::uint32_t ObjectOffset(ObjectId id) { return id & 0x00FFFFFFu; }
