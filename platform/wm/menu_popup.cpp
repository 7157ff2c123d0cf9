// Layout and drawing of an open popup menu.
#include <algorithm>
#include <string>

#include "platform/wm/menu_internal.h"
#include "platform/wm/winuser.h"
#include "platform/wm/wm_internal.h"

namespace wm::detail {

namespace {

// Computes the size of a popup and the rectangles of its items, and draws them. MeasureLevel runs
// first and leaves the rectangles in the level; PaintLevel draws into those same rectangles, and
// pointer hits are tested against them. Both take their distances from MenuLayout and divide the
// text with SplitText, so a change to the columns must be made in both.
struct Layout {
  int itemHeight, separatorHeight, pad, check, arrow, gap;
};

Layout MenuLayout() {
  return Layout{ScaleToDpi(20), ScaleToDpi(7), ScaleToDpi(4), ScaleToDpi(14), ScaleToDpi(12), ScaleToDpi(12)};
}

// Text before the first tab is the label, the rest the accelerator: "Copy\tCtrl+C" gives "Copy"
// and "Ctrl+C".
void SplitText(const std::u16string& text, std::u16string* label, std::u16string* accel) {
  std::size_t tab = text.find(u'\t');
  if (tab == std::u16string::npos) {
    *label = text;
    accel->clear();
  } else {
    *label = text.substr(0, tab);
    *accel = text.substr(tab + 1);
  }
}

int TextWidth(HDC dc, const std::u16string& s) {
  SIZE ext{0, 0};
  GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &ext);
  return ext.cx;
}

}  // namespace

SIZE MeasureLevel(PopupLevel* level) {
  Layout l = MenuLayout();
  Menu* m = GetMenuObject(level->menu);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int labelW = 0, accelW = 0, height = 1;
  level->items.clear();
  if (m != nullptr) {
    for (const MenuItem& it : m->items) {
      std::u16string label, accel;
      SplitText(it.text, &label, &accel);
      labelW = std::max(labelW, TextWidth(dc, label));
      accelW = std::max(accelW, TextWidth(dc, accel));
    }
  }
  // The widest label and the widest accelerator each set a column for the whole popup. At a scale
  // of one, a label of 50 and an accelerator of 30 give 1+4+14+50+12+30+12+4+1 = 128; with no
  // accelerators the gap goes as well, giving 86.
  int width = 1 + l.pad + l.check + labelW + (accelW > 0 ? l.gap + accelW : 0) + l.arrow + l.pad + 1;
  width = std::max(width, ScaleToDpi(60));
  if (m != nullptr) {
    for (const MenuItem& it : m->items) {
      int h = (it.flags & MF_SEPARATOR) ? l.separatorHeight : l.itemHeight;
      // Rows are stacked from y = 1. Two items with a separator between them make 1+20+7+20+1 = 49
      // at a scale of one.
      level->items.push_back(RECT{1, height, width - 1, height + h});
      height += h;
    }
  }
  height += 1;
  SelectObject(dc, old);
  DeleteDC(dc);
  return SIZE{width, height};
}

void PaintLevel(HWND hwnd, HDC dc, const PopupLevel& level) {
  Menu* m = GetMenuObject(level.menu);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
  if (m == nullptr) return;
  Layout l = MenuLayout();
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  // Both sizes are checked, because the menu may have gained or lost items since it was measured.
  for (std::size_t i = 0; i < m->items.size() && i < level.items.size(); ++i) {
    const MenuItem& it = m->items[i];
    RECT ir = level.items[i];
    if (it.flags & MF_SEPARATOR) {
      RECT line{ir.left + l.pad, (ir.top + ir.bottom) / 2, ir.right - l.pad, (ir.top + ir.bottom) / 2 + 1};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      continue;
    }
    // A grayed or disabled item is never drawn highlighted, even when it is the hot one.
    bool hot = static_cast<int>(i) == level.hot && (it.flags & (MF_GRAYED | MF_DISABLED)) == 0;
    if (hot) FillRect(dc, &ir, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF textColour = (it.flags & (MF_GRAYED | MF_DISABLED)) ? GetSysColor(COLOR_GRAYTEXT)
                          : hot                                  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                 : GetSysColor(COLOR_MENUTEXT);
    SetTextColor(dc, textColour);
    std::u16string label, accel;
    SplitText(it.text, &label, &accel);
    SIZE ext{0, 0};
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &ext);
    int ty = ir.top + (ir.bottom - ir.top - ext.cy) / 2;
    TextOutW(dc, ir.left + l.pad + l.check, ty, label.c_str(), static_cast<int>(label.size()));
    if (!accel.empty()) {
      int aw = TextWidth(dc, accel);
      TextOutW(dc, ir.right - l.pad - l.arrow - aw, ty, accel.c_str(), static_cast<int>(accel.size()));
    }
    // The pen and brush take the text colour, so the check mark and arrow match the label.
    HPEN pen = CreatePen(PS_SOLID, 1, textColour);
    HBRUSH brush = CreateSolidBrush(textColour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    int cy = (ir.top + ir.bottom) / 2;
    if (it.flags & MF_CHECKED) {
      int x = ir.left + l.pad;
      int s = ScaleToDpi(3);
      // The tick is drawn twice, one pixel apart, to make it thicker. With s = 3 it runs from
      // (x+1, cy-1) down to (x+4, cy+2) and up to (x+10, cy-4).
      for (int k = 0; k < 2; ++k) {
        MoveToEx(dc, x + 1, cy - 1 + k, nullptr);
        LineTo(dc, x + 1 + s, cy - 1 + s + k);
        LineTo(dc, x + 1 + 3 * s, cy - 1 - s + k);
      }
    }
    if (it.sub != nullptr) {
      int x = ir.right - l.pad - l.arrow / 2;
      int s = ScaleToDpi(3);
      POINT tri[3] = {{x - s / 2, cy - s}, {x - s / 2, cy + s}, {x + s / 2 + 1, cy}};
      Polygon(dc, tri, 3);
    }
    // The old objects go back first, since GDI objects must not be deleted while selected into a
    // DC.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  SelectObject(dc, oldFont);
}

}  // namespace wm::detail
