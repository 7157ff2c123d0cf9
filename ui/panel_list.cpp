/*
 * Orders, places, hit-tests and draws the on-screen panels, with entry 0 as the topmost. HitTest
 * walks the list forwards and Draw walks it backwards, so the panel hit is the one seen on top.
 * The list order and the stored IndZ are separate: RenumberZ copies the order into IndZ before
 * saving, and SortByZ restores it after loading. ExchangeLayout does the work of both LoadLayout
 * and StoreLayout.
 */
#include "ui/panel_list.h"

#include <cstdint>

#include "core/settings.h"
#include "ui/panel_settings.h"
#include "ui/panels.h"

namespace {

// Both edges count, so X1 = 10 with DX = 5 is hit from 10 to 15. The sums are 64-bit because
// position plus size may exceed 32 bits.
bool Hits(const ScreenPanelBase& p, int x, int y) {
  return p.X1 <= x && x <= std::int64_t{p.X1} + p.DX && p.Y1 <= y && y <= std::int64_t{p.Y1} + p.DY;
}

std::int32_t Clamp32(std::int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
}

}  // namespace

int ClampPanelInto(ScreenPanelBase* panel, int left, int top, int right, int bottom) {
  if (panel == nullptr) return 0;
  const std::int32_t x = panel->X1;
  const std::int32_t y = panel->Y1;
  // The order decides what happens to oversized panels. Between 0 and 240, a panel at 200 of width
  // 50 moves to 190; one of width 300 first goes to -60 and the left check then brings it to 0.
  if (panel->X1 > std::int64_t{right} - panel->DX) panel->X1 = Clamp32(std::int64_t{right} - panel->DX);
  if (panel->Y1 > std::int64_t{bottom} - panel->DY) panel->Y1 = Clamp32(std::int64_t{bottom} - panel->DY);
  if (panel->X1 < left) panel->X1 = left;
  if (panel->Y1 < top) panel->Y1 = top;
  return panel->X1 != x || panel->Y1 != y ? 1 : 0;
}

ScreenPanelBase* PanelList::HitTest(int x, int y) {
  if (ShowAllPanel == 0) return nullptr;
  for (ScreenPanelBase* panel : *this) {
    if (panel == nullptr || panel->Show == 0) continue;
    if (panel->Type == kPanelButton && ShowButPanel == 0) continue;
    if (Hits(*panel, x, y)) return panel;
  }
  return nullptr;
}

// Shifts the entries before the panel down by one, so bringing C forward in A, B, C gives C, A, B.
// The IndZ values stay as they were until RenumberZ runs.
void PanelList::BringToFront(ScreenPanelBase* panel) {
  const int p = IndexOf(panel);
  if (p <= 0) return;
  for (int i = p; i > 0; --i) data_[i] = data_[i - 1];
  data_[0] = panel;
}

int PanelList::Settings(SettingsPair* settings, int load) {
  if (settings == nullptr) return -1;
  struct Switch {
    const char* key;
    std::int32_t* value;
  } switches[] = {{"ShowButPanel", &ShowButPanel}, {"ShowAllPanel", &ShowAllPanel}, {"AutoMovePanel", &AutoMovePanel}};
  for (const Switch& s : switches) {
    if (load != 0) {
      int v = *s.value;
      ReadIntKey(settings, s.key, &v, *s.value, kSettingsGlobal);
      *s.value = v;
    } else {
      SetSettingInt(settings, s.key, *s.value, kSettingsGlobal);
    }
  }
  // Loading changes IndZ but not the list order; SortByZ has to follow for the stored order to
  // take effect. Empty entries are turned away by PanelSettings itself.
  for (ScreenPanelBase* panel : *this) PanelSettings(panel, settings, load);
  return 0;
}

void PanelList::RenumberZ() {
  for (int i = 0; i < Count(); ++i) {
    // An empty entry still uses up its position, so the numbers may have gaps.
    if (ScreenPanelBase* panel = At(i)) panel->IndZ = i;
  }
}

// Insertion sort in which an empty entry counts as IndZ 0. With A = 2, B = 0, C = 1, B first
// passes A, then C passes A and stops at B, giving B, C, A.
void PanelList::SortByZ() {
  for (int i = 1; i < count_; ++i) {
    ScreenPanelBase* panel = data_[i];
    const std::int32_t z = panel != nullptr ? panel->IndZ : 0;
    int j = i;
    for (; j > 0; --j) {
      const ScreenPanelBase* before = data_[j - 1];
      // Stopping on equality keeps the sort stable; a strict comparison would reverse panels of
      // equal IndZ.
      if ((before != nullptr ? before->IndZ : 0) <= z) break;
      data_[j] = data_[j - 1];
    }
    data_[j] = panel;
  }
}

void PanelList::ClampAll(int left, int top, int right, int bottom) {
  for (ScreenPanelBase* panel : *this) ClampPanelInto(panel, left, top, right, bottom);
}

void PanelList::SetMoveAll(int value) {
  for (ScreenPanelBase* panel : *this) {
    if (panel != nullptr) panel->Move = value;
  }
}

void PanelList::SetButtonsMove(int value) {
  for (ScreenPanelBase* panel : *this) {
    if (panel != nullptr && panel->Type == kPanelButton) panel->Move = value;
  }
}

int PanelList::ButtonsMovable() {
  for (const ScreenPanelBase* panel : *this) {
    if (panel != nullptr && panel->Type == kPanelButton && panel->Move == 0) return 0;
  }
  return 1;
}

void PanelList::LoadLayout(int mode, int orientation, int filter) { ExchangeLayout(mode, orientation, filter, true); }

void PanelList::StoreLayout(int mode, int orientation, int filter) { ExchangeLayout(mode, orientation, filter, false); }

void PanelList::ExchangeLayout(int mode, int orientation, int filter, bool load) {
  const int k = mode * 2 + orientation;
  if (k < 0 || k >= ScreenPanelBase::kLayoutCount) return;
  for (ScreenPanelBase* panel : *this) {
    if (panel == nullptr) continue;
    const bool button = panel->Type == kPanelButton;
    // True for panels to skip: non-buttons under kButtonPanels, none under kAllPanels, and buttons
    // under any other filter.
    if (filter == kButtonPanels ? !button : filter != kAllPanels && button) continue;
    // Layouts hold screen pixels like the live fields, so values are copied without scaling;
    // PanelSettings converts them at the file boundary.
    PanelLayout& layout = panel->Layouts[k];
    if (load) {
      panel->X1 = layout.X1;
      panel->Y1 = layout.Y1;
      panel->DX = layout.DX;
      panel->DY = layout.DY;
      panel->Show = layout.Show;
    } else {
      layout.X1 = panel->X1;
      layout.Y1 = panel->Y1;
      layout.DX = panel->DX;
      layout.DY = panel->DY;
      layout.Show = panel->Show;
    }
  }
}

int PanelList::Draw(CDC* dc, MapRendererBase* renderer, int a, int b, int c, int d, double zoom,
                    const RotatedTransform* transform) {
  if (ShowAllPanel == 0) return 0;
  // The zoom is settled before anything is drawn, so panels drawn before the slider also get the
  // dragged value. If several sliders are being dragged, the one nearest the end of the list
  // counts.
  for (int i = Count() - 1; i >= 0; --i) {
    auto* slider = dynamic_cast<ZoomSliderPanel*>(At(i));
    if (slider != nullptr && slider->IsDragging() != 0) {
      zoom = slider->PositionToScale(slider->Position);
      break;
    }
  }
  for (int i = Count() - 1; i >= 0; --i) {
    ScreenPanelBase* panel = At(i);
    if (panel == nullptr) continue;
    // The same switch test as in HitTest, so buttons that are not drawn cannot be hit either.
    if (panel->Type == kPanelButton && ShowButPanel == 0) continue;
    if (panel->Show != 0) panel->Draw(dc, renderer, a, b, c, d, zoom, transform);
  }
  return 0;
}
