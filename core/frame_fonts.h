// The main frame's interface fonts as the map set keeps them ("fonts.cdf"):
// a holder of one font handle and the frame's three fonts with their
// descriptions.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/wingdi.h"

// A font description in the LOGFONTW layout whose height is in tenths of a
// point (converted to pixels only when the font is created).
using FontSpec = LOGFONTW;

// Holds one font handle or none; deletes a held font before attaching a new
// one and when it is destroyed.
class FontHolder {
 public:
  FontHolder() = default;
  FontHolder(const FontHolder&) = delete;
  FontHolder& operator=(const FontHolder&) = delete;
  ~FontHolder() { Delete(); }

  // Takes ownership of font (none allowed), deleting the one held before.
  void Attach(HFONT font) {
    if (font_ == font) return;
    Delete();
    font_ = font;
  }
  // Gives the font up without deleting it.
  HFONT Detach() {
    HFONT font = font_;
    font_ = nullptr;
    return font;
  }
  // Deletes the held font, if any.
  void Delete() {
    if (font_ != nullptr) DeleteObject(font_);
    font_ = nullptr;
  }
  HFONT Get() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

// The main frame's three interface fonts: 0 the dialog font, 1 the status-bar
// font, 2 the main window's font. Each has its description and a 32-bit word
// kept with it in "fonts.cdf". A new holder has no fonts and all
// descriptions and words zero.
class FrameFonts {
 public:
  static constexpr int kCount = 3;

  FrameFonts() {
    std::memset(specs, 0, sizeof specs);
    std::memset(words, 0, sizeof words);
  }
  FrameFonts(const FrameFonts&) = delete;
  FrameFonts& operator=(const FrameFonts&) = delete;
  virtual ~FrameFonts() = default;

  FontHolder fonts[kCount];
  FontSpec specs[kCount];
  std::uint32_t words[kCount];
};
