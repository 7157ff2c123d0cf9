// The shell's pictures, made from the program's own icons when the
// resources are registered: the image strips of the three toolbars, the
// about picture (546) and the start-up picture (547).
#include <cstdint>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/fw/templates.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/resources.h"
#include "res/command_ids.h"
#include "res/image_ids.h"
#include "res/shell_resources.h"

namespace {

// Transparent pixels of the toolbar strips (the toolbar's key colour).
constexpr std::uint32_t kKey = 0x00FF00FFu;

// The icon of each toolbar button, small and large, in button order; the
// last one is the exit button of toolbar 459.
struct ButtonIcon {
  int small;
  int large;
};
// The index is the cell's place in a strip and must match the command at the same index of
// kCommands459. Strips 128 and 464 use the first ten entries, strip 459 all eleven.
constexpr ButtonIcon kButtonIcons[11] = {
    {rid::kIconCutMapSmall, rid::kIconCutMapLarge},
    {rid::kIconEditRoadGraphSmall, rid::kIconEditRoadGraphLarge},
    {rid::kIconSetBookmarkSmall, rid::kIconSetBookmarkLarge},
    {rid::kIconZoomInSmall, rid::kIconZoomInLarge},
    {rid::kIconZoomOutSmall, rid::kIconZoomOutLarge},
    {rid::kIconGeneralSearchSmall, rid::kIconGeneralSearchLarge},
    {rid::kIconStartOnMapSmall, rid::kIconStartOnMapLarge},
    {rid::kIconFinishOnMapSmall, rid::kIconFinishOnMapLarge},
    {rid::kIconMyRoutesSmall, rid::kIconMyRoutesLarge},
    {rid::kIconInterfaceViewSmall, rid::kIconInterfaceViewLarge},
    {rid::kIconExitSmall, rid::kIconExitLarge},
};

// All three templates share this array; their button count decides whether the closing kAppExit is
// included.
constexpr UINT kCommands459[11] = {cmd::kToolbarButtons[0], cmd::kToolbarButtons[1], cmd::kToolbarButtons[2],
                                   cmd::kToolbarButtons[3], cmd::kToolbarButtons[4], cmd::kToolbarButtons[5],
                                   cmd::kToolbarButtons[6], cmd::kToolbarButtons[7], cmd::kToolbarButtons[8],
                                   cmd::kToolbarButtons[9], cmd::kAppExit};

// Cell size and button count must agree with the MakeStrip call for the same id, here 10 cells of
// 16 x 16, or the buttons would show the wrong parts of the strip.
constexpr ToolbarTemplate kToolbar128{128, 16, 16, kCommands459, 10};
constexpr ToolbarTemplate kToolbar464{464, 32, 32, kCommands459, 10};
constexpr ToolbarTemplate kToolbar459{459, 16, 16, kCommands459, 11};
constexpr ToolbarResource kToolbars[] = {{128, &kToolbar128}, {459, &kToolbar459}, {464, &kToolbar464}};

// Returns false both when the icon id is not found and when its bytes do not decode. The icons
// must be available before the first RegisterShellResources call, because the pictures are made
// once and a missing icon is not tried again.
bool DecodeIcon(int id, gdi::Image* image) {
  const ResourceItem* item = FindResourceItem(ResKind::Icon, id);
  return item != nullptr && gdi::DecodeImage(item->data, item->size, image);
}

// A strip of count cells of size x size, each the button's icon (a missing
// icon leaves its cell transparent).
std::vector<std::uint8_t> MakeStrip(int count, int size, bool large) {
  const int width = count * size;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(size), kKey);
  for (int i = 0; i < count; ++i) {
    gdi::Image icon;
    if (!DecodeIcon(large ? kButtonIcons[i].large : kButtonIcons[i].small, &icon)) continue;
    // A larger icon is cropped to its top left part; a smaller one leaves the key colour at the
    // right and bottom of its cell.
    for (int y = 0; y < size && y < icon.height; ++y) {
      for (int x = 0; x < size && x < icon.width; ++x) {
        const std::uint32_t v = icon.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.width) +
                                          static_cast<std::size_t>(x)];
        // The strip has only a key colour and no partial transparency, so alpha is cut at half:
        // 127 is left out, 128 is drawn solid.
        if (icon.hasAlpha && (v >> 24) < 128) continue;
        std::uint32_t rgb = v & 0x00FFFFFFu;
        // Flipping the lowest blue bit is invisible but keeps the pixel from matching: 0xFF00FF
        // becomes 0xFF00FE, and the grey 0xC0C0C0 becomes 0xC0C0C1.
        if (rgb == kKey || rgb == 0x00C0C0C0u) rgb ^= 0x000001u;  // never the key colour
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i * size + x)] =
            rgb;
      }
    }
  }
  gdi::Surface surface{pixels.data(), width, size, width};
  std::vector<std::uint8_t> png;
  gdi::EncodePng(surface, &png);
  return png;
}

// A small town seen from above: land, a river, a park and two roads, with
// the program's name on a band; the zoom-in icon stands beside the name.
std::vector<std::uint8_t> MakePicture(int width, int height, int titlePoints) {
  gdi::Image image;
  image.width = width;
  image.height = height;
  image.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFF4EFD8u);
  HBITMAP bitmap = gdi::CreateBitmapFromImage(image);
  std::vector<std::uint8_t> png;
  // Nothing else has been created yet, so there is nothing to release; the empty result makes
  // RegisterShellResources skip the picture.
  if (bitmap == nullptr) return png;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);

  // The park.
  HBRUSH park = CreateSolidBrush(RGB(150, 200, 130));
  HPEN none = CreatePen(PS_NULL, 0, 0);
  // This pen and the brush below are the ones the context started with. The later pen changes do
  // not save the previous pen, since these two are what must be put back.
  HGDIOBJ oldPen = SelectObject(dc, none);
  HGDIOBJ oldBrush = SelectObject(dc, park);
  // Positions are percentages of the picture, rounded down: at 160 x 60 the park spans x 88 to 152
  // and y 4 to 27.
  Ellipse(dc, width * 55 / 100, height * 8 / 100, width * 95 / 100, height * 45 / 100);
  // The river across the picture.
  HPEN river = CreatePen(PS_SOLID, height / 10 + 1, RGB(110, 160, 220));
  SelectObject(dc, river);
  const POINT water[] = {{0, height * 70 / 100},
                         {width * 30 / 100, height * 55 / 100},
                         {width * 60 / 100, height * 75 / 100},
                         {width, height * 60 / 100}};
  Polyline(dc, water, static_cast<int>(std::size(water)));
  // Two roads.
  HPEN road = CreatePen(PS_SOLID, height / 20 + 1, RGB(250, 250, 250));
  SelectObject(dc, road);
  const POINT road1[] = {{width * 20 / 100, 0}, {width * 35 / 100, height}};
  const POINT road2[] = {{0, height * 30 / 100}, {width, height * 22 / 100}};
  Polyline(dc, road1, 2);
  Polyline(dc, road2, 2);

  // The name band.
  const int bandTop = height * 78 / 100;
  RECT band{0, bandTop, width, height};
  HBRUSH bandBrush = CreateSolidBrush(RGB(40, 70, 130));
  // Painted after the river and the roads, so it covers their lower ends. At height 60 the band
  // starts at 60 * 78 / 100 = 46.
  FillRect(dc, &band, bandBrush);
  LOGFONTW lf{};
  // A negative height asks for the character height rather than the cell height. Points become
  // pixels at 96 dpi: 12 gives 16, and 16 gives 21.
  lf.lfHeight = -(titlePoints * 96 / 72);
  lf.lfWeight = 700;
  const char16_t face[] = u"Tahoma";
  for (std::size_t i = 0; i < std::size(face); ++i) lf.lfFaceName[i] = face[i];
  HFONT font = CreateFontIndirectW(&lf);
  // Without a font the context keeps its default one, and the null oldFont skips the restoring
  // step below.
  HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const WCHAR title[] = u"Fellwayrover";
  const int titleLength = static_cast<int>(std::size(title)) - 1;
  SIZE extent{};
  GetTextExtentPoint32W(dc, title, titleLength, &extent);
  TextOutW(dc, (width - extent.cx) / 2, bandTop + (height - bandTop - extent.cy) / 2, title, titleLength);
  if (oldFont != nullptr) SelectObject(dc, oldFont);

  // A GDI object should not be deleted while selected into a context, so the original ones go back
  // before the deletions.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(park), static_cast<HGDIOBJ>(none), static_cast<HGDIOBJ>(river),
                    static_cast<HGDIOBJ>(road), static_cast<HGDIOBJ>(bandBrush), static_cast<HGDIOBJ>(font)}) {
    if (o != nullptr) DeleteObject(o);
  }

  // The marker icon over the park.
  gdi::Surface surface{};
  // The marker is written straight into the bitmap's pixels, once drawing through the context is
  // over. If the surface is not available, png stays empty.
  if (gdi::GetBitmapSurface(bitmap, &surface)) {
    gdi::Image marker;
    if (DecodeIcon(rid::kMarkerIcon, &marker)) {
      // The marker is centred at 75% and 26%, about the middle of the park. At 160 x 60 that is
      // (120, 15), so a 16 x 16 marker would start at (112, 7).
      const int ox = width * 75 / 100 - marker.width / 2;
      const int oy = height * 26 / 100 - marker.height / 2;
      for (int y = 0; y < marker.height; ++y) {
        for (int x = 0; x < marker.width; ++x) {
          const int tx = ox + x;
          const int ty = oy + y;
          if (tx < 0 || ty < 0 || tx >= surface.width || ty >= surface.height) continue;
          const std::uint32_t v = marker.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(marker.width) +
                                              static_cast<std::size_t>(x)];
          if (marker.hasAlpha && (v >> 24) < 128) continue;
          surface.pixels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(surface.stride) +
                         static_cast<std::size_t>(tx)] = v | 0xFF000000u;
        }
      }
    }
    gdi::EncodePng(surface, &png);
  }
  // The surface refers to the bitmap's pixels, so the bitmap has to outlive the encoding.
  DeleteObject(bitmap);
  return png;
}

// The vectors own the PNG bytes and the items point into them, so a vector must not change once
// its item is filled.
struct Art {
  std::once_flag once;
  std::vector<std::uint8_t> strip128, strip459, strip464, about, splash;
  ResourceItem items[5];
};

Art& GetArt() {
  static Art art;
  return art;
}

}  // namespace

// Templates are registered first, then the pictures. A repeated call registers everything again
// but reuses the pictures made the first time.
void RegisterShellResources() {
  std::size_t count = 0;
  const ResourceItem* templates = GetShellTemplates(&count);
  RegisterResources(templates, count);
#if defined(FWR_RES_TOOLBARS)
  RegisterToolbarTemplates(kToolbars, std::size(kToolbars));
#endif

  Art& art = GetArt();
  // Concurrent callers wait here until the pictures are complete, so the loop below does not see
  // half-filled items.
  std::call_once(art.once, [&art] {
    art.strip128 = MakeStrip(10, 16, false);
    art.strip459 = MakeStrip(11, 16, false);
    art.strip464 = MakeStrip(10, 32, true);
    art.about = MakePicture(160, 60, 12);
    art.splash = MakePicture(168, 115, 16);
    art.items[0] = {ResKind::Bitmap, 128, art.strip128.data(), art.strip128.size()};
    art.items[1] = {ResKind::Bitmap, 459, art.strip459.data(), art.strip459.size()};
    art.items[2] = {ResKind::Bitmap, 464, art.strip464.data(), art.strip464.size()};
    art.items[3] = {ResKind::Bitmap, 546, art.about.data(), art.about.size()};
    art.items[4] = {ResKind::Bitmap, 547, art.splash.data(), art.splash.size()};
  });
  for (const ResourceItem& item : art.items) {
    // Registering one by one lets a picture that could not be made drop out without holding back
    // the others.
    if (item.data != nullptr && item.size != 0) RegisterResources(&item, 1);
  }
}
