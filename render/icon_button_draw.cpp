// The round icon buttons of the on-screen panels.
#include "render/guidance_draw.h"

#include "platform/gdi/afxgdi.h"
#include "render/guidance_draw_internal.h"
#include "render/map_renderer.h"

using guidance_draw::kBlack;
using guidance_draw::kWhite;
using guidance_draw::PenBrush;
using guidance_draw::Usable;

// An index outside the icon list draws nothing yet still returns 0; only an unusable DC gives -1.
// The released button's ring goes under the icon, the pressed button's shade over it.
int MapRenderer::DrawIconButton(CDC* dc, int index, int pressed, int left, int top, int right, int bottom, int grey) {
  if (!Usable(dc)) return -1;
  if (index < 0 || index >= icons_.Count) return 0;
  HDC hdc = dc->GetSafeHdc();
  if (pressed == 0) {
    PenBrush objects(hdc, CreatePen(PS_SOLID, 2, kWhite), nullptr);
    Ellipse(hdc, left, top, right, bottom);
  }
  const IconEntry& entry = icons_.Entries[index];
  if (entry.Large != nullptr) DrawIconEx(hdc, left, top, entry.Large, 0, 0, 0, nullptr, DI_NORMAL);
  if (pressed != 0) {
    const BYTE level = static_cast<BYTE>(grey);
    // R2_MASKPEN ANDs the grey disc with the pixels below, so the icon shows through: grey 192
    // turns white to 192 and leaves black as it is.
    const int oldRop = SetROP2(hdc, R2_MASKPEN);
    {
      PenBrush objects(hdc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(RGB(level, level, level)));
      Ellipse(hdc, left, top, right, bottom);
    }
    if (oldRop != 0) SetROP2(hdc, oldRop);
  }
  return 0;
}
