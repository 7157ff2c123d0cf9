// The whole-map buffer as the map engine holds it: an interface whose
// defaults behave as a buffer that cannot be made. The working buffer is
// MapBuffer (render/map_buffer.h).
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

class CDC;

class MapBufferBase {
 public:
  MapBufferBase() = default;
  MapBufferBase(const MapBufferBase&) = delete;
  MapBufferBase& operator=(const MapBufferBase&) = delete;

  // Frees the bitmap and forgets what it held.
  virtual void Release() {}
  virtual ~MapBufferBase() = default;
  // Makes a bitmap with the proportions aspectX : aspectY of about
  // kilobytes x 1024 pixels at 8 bits per pixel, filled with the colour.
  virtual int Create(double /*aspectX*/, double /*aspectY*/, std::int32_t /*kilobytes*/, COLORREF /*background*/) {
    return -1;
  }
  // The device context the drawing pass draws into, or none.
  virtual CDC* GetDC() { return nullptr; }
  // Fills the whole bitmap with the background colour.
  virtual void Clear() {}
  // The background colour of the next Clear.
  virtual void SetBackground(COLORREF /*colour*/) {}
  virtual int Reserved1() { return -1; }
  virtual int Reserved2() { return -1; }
  // Copies (right - left + 1) x (bottom - top + 1) pixels of the buffer at
  // (sx, sy) to (left, top) of dst; -1 without dst.
  virtual int Blit(CDC* /*dst*/, int /*sx*/, int /*sy*/, int /*left*/, int /*top*/, int /*right*/,
                   int /*bottom*/) {
    return -1;
  }
  // Records the zoom the buffer was drawn at and the part of the bitmap the
  // map covers (left, top, right, bottom).
  virtual int SetState(double /*scale*/, const std::int32_t* /*window*/) { return -1; }
  // The recorded zoom; -1.0 while nothing is cached.
  virtual double GetScale() { return -1.0; }
  // 1 when the bitmap is at least width x height pixels.
  virtual int IsLargeEnough(int /*width*/, int /*height*/) { return 0; }
};
