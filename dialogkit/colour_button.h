// A colour swatch: an owner-drawn button that shows one colour inside a
// three-dimensional frame (white top and left, black bottom and right).
#pragma once

#include "platform/fw/controls.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"

class ColourButton : public CButton {
 public:
  ColourButton() = default;

  // The button, made with BS_OWNERDRAW whatever its type in style.
  using CWnd::Create;
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Stores the colour; a non-zero redraw invalidates the button. 0.
  int SetColour(COLORREF colour, int redraw);
  COLORREF GetColour() const { return colour_; }

  // The frame around the item's rectangle, the colour 1 pixel inside it.
  void DrawItem(DRAWITEMSTRUCT* dis) override;

 private:
  COLORREF colour_ = 0;
};
