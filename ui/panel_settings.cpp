/*
 * Moves one panel's fields between memory and the settings, converting the geometry on the way.
 * The settings hold 96-dpi pixels while the panel holds screen pixels, scaled by its PercentX and
 * PercentY. PanelSettings builds a PanelKeys for the panel's type and index, passes it to Read or
 * Write, and then to Target when the panel has one. The panel's own keys go to the global settings
 * and the target's keys to the map's settings.
 */
#include "ui/panel_settings.h"

#include <cstdint>
#include <cstring>

#include "core/settings.h"
#include "platform/text/wformat.h"
#include "ui/screen_panel_base.h"

namespace {

// a / b rounded to the nearest integer, halves away from zero; b > 0. The
// result is limited to the 32-bit range.
std::int32_t RoundedQuotient(std::int64_t a, std::int64_t b) {
  // Negative values are rounded by magnitude, since division truncates toward zero: 250 / 100
  // gives 300 / 100 = 3, and -250 / 100 gives -3.
  const std::int64_t q = a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(q);
}

// A percentage below 1 counts as 100, meaning no scaling, which also keeps the divisor in
// ToStoredPixels positive.
std::int64_t UsablePercent(std::int32_t percent) { return percent >= 1 ? percent : 100; }

// One panel's keys: the prefix of its type and index and the file of each
// key.
class PanelKeys {
 public:
  // The prefix is formed once, so Type and Index must be final by now. Type 2 with index 5 gives
  // "Pan002_005".
  PanelKeys(const ScreenPanelBase& panel, SettingsPair* settings) : settings_(settings) {
    FormatText8(prefix_, sizeof prefix_, "Pan%03d_%03d", static_cast<int>(panel.Type), static_cast<int>(panel.Index));
  }

  // The key of the suffix; layout >= 0 is appended to it.
  const char* Key(const char* suffix, int layout = -1) {
    // The layout number follows the suffix directly: "X1" for layout 3 becomes "Pan002_005X13".
    // The returned pointer refers to the shared key_ buffer and holds its text only until the next
    // call.
    if (layout >= 0) {
      FormatText8(key_, sizeof key_, "%s%s%d", prefix_, suffix, layout);
    } else {
      FormatText8(key_, sizeof key_, "%s%s", prefix_, suffix);
    }
    return key_;
  }

  // On reading, the field's present value serves as the default, so what the caller left in the
  // field matters when the key is missing.
  void Int(bool read, const char* suffix, std::int32_t* field, int layout = -1, int file = kSettingsGlobal) {
    if (read) {
      int value = *field;
      ReadIntKey(settings_, Key(suffix, layout), &value, *field, file);
      *field = value;
    } else {
      SetSettingInt(settings_, Key(suffix, layout), *field, file);
    }
  }
  void Colour(bool read, const char* suffix, COLORREF* field) {
    if (read) {
      ReadColourKey(settings_, Key(suffix), field, *field, kSettingsGlobal);
    } else {
      WriteColourKey(settings_, Key(suffix), *field, kSettingsGlobal);
    }
  }
  void Text(bool read, const char* suffix, char* field, int size) {
    if (read) {
      const char* value = ReadStringKey(settings_, Key(suffix), field, kSettingsMap);
      // The field is also passed as the default, so the result may point to the field itself;
      // copying it onto itself is avoided.
      if (value != nullptr && value != field) {
        std::strncpy(field, value, static_cast<std::size_t>(size - 1));
      }
      // strncpy adds no terminator when the text fills the space, so the last byte is set here.
      field[size - 1] = 0;
    } else {
      WriteStringKey(settings_, Key(suffix), field, kSettingsMap);
    }
  }

 private:
  SettingsPair* settings_;
  char prefix_[16];
  char key_[64];
};

// The rectangle's geometry from 96-dpi pixels to screen pixels.
void ToScreen(std::int32_t* x1, std::int32_t* y1, std::int32_t* dx, std::int32_t* dy, const ScreenPanelBase& panel) {
  *x1 = ToScreenPixels(*x1, panel.PercentX);
  *y1 = ToScreenPixels(*y1, panel.PercentY);
  *dx = ToScreenPixels(*dx, panel.PercentX);
  *dy = ToScreenPixels(*dy, panel.PercentY);
}

// The field's screen value as the file keeps it.
std::int32_t StoredX(std::int32_t v, const ScreenPanelBase& panel) { return ToStoredPixels(v, panel.PercentX); }
std::int32_t StoredY(std::int32_t v, const ScreenPanelBase& panel) { return ToStoredPixels(v, panel.PercentY); }

// Converted geometry goes through the temporary v, so the live panel keeps its screen pixels and
// can go on being drawn after a save.
void Write(ScreenPanelBase* panel, PanelKeys& keys) {
  const ScreenPanelBase& p = *panel;
  std::int32_t v;
  v = StoredX(p.X1, p);
  keys.Int(false, "X1", &v);
  v = StoredY(p.Y1, p);
  keys.Int(false, "Y1", &v);
  v = StoredX(p.DX, p);
  keys.Int(false, "DX", &v);
  v = StoredY(p.DY, p);
  keys.Int(false, "DY", &v);
  for (int i = 0; i < ScreenPanelBase::kLayoutCount; ++i) {
    PanelLayout& l = panel->Layouts[i];
    v = StoredX(l.X1, p);
    keys.Int(false, "X1", &v, i);
    v = StoredY(l.Y1, p);
    keys.Int(false, "Y1", &v, i);
    v = StoredX(l.DX, p);
    keys.Int(false, "DX", &v, i);
    v = StoredY(l.DY, p);
    keys.Int(false, "DY", &v, i);
    keys.Int(false, "Show", &l.Show, i);
  }
  keys.Int(false, "Alpha", &panel->Alpha);
  keys.Int(false, "Bound", &panel->Bound);
  keys.Int(false, "Cross", &panel->Cross);
  keys.Int(false, "IndZ", &panel->IndZ);
  keys.Int(false, "Show", &panel->Show);
  keys.Int(false, "Move", &panel->Move);
  keys.Int(false, "Val", &panel->Val);
  keys.Int(false, "Stat", &panel->Stat);
  keys.Colour(false, "Color1", &panel->Color1);
  keys.Colour(false, "Color2", &panel->Color2);
  keys.Colour(false, "Color3", &panel->Color3);
  keys.Int(false, "Fill", &panel->Fill);
}

// The panel must come in with 96-dpi geometry, because its present values are the defaults for
// missing keys and are scaled afterwards like values from the file.
void Read(ScreenPanelBase* panel, PanelKeys& keys) {
  ScreenPanelBase& p = *panel;
  // 1, 2. The geometry as the file keeps it, the defaults of every layout.
  keys.Int(true, "X1", &p.X1);
  keys.Int(true, "Y1", &p.Y1);
  keys.Int(true, "DX", &p.DX);
  keys.Int(true, "DY", &p.DY);
  keys.Int(true, "Show", &p.Show);
  // Must run before the panel's own geometry is scaled. With X1 = 100 at 150 percent, a layout
  // without a key takes 100 and becomes 150; copied after scaling, it would be scaled twice, to
  // 225.
  for (PanelLayout& l : p.Layouts) l = PanelLayout{p.X1, p.Y1, p.DX, p.DY, p.Show};
  // 3. Each layout, then its geometry on the screen.
  for (int i = 0; i < ScreenPanelBase::kLayoutCount; ++i) {
    PanelLayout& l = p.Layouts[i];
    keys.Int(true, "X1", &l.X1, i);
    keys.Int(true, "Y1", &l.Y1, i);
    keys.Int(true, "DX", &l.DX, i);
    keys.Int(true, "DY", &l.DY, i);
    keys.Int(true, "Show", &l.Show, i);
    ToScreen(&l.X1, &l.Y1, &l.DX, &l.DY, p);
  }
  // 4, 5.
  ToScreen(&p.X1, &p.Y1, &p.DX, &p.DY, p);
  keys.Int(true, "Alpha", &p.Alpha);
  keys.Int(true, "Bound", &p.Bound);
  keys.Int(true, "Cross", &p.Cross);
  keys.Int(true, "IndZ", &p.IndZ);
  keys.Int(true, "Move", &p.Move);
  // A button keeps the Val it already has, although Write stores the key for buttons too.
  if (p.Type != kPanelButton) keys.Int(true, "Val", &p.Val);
  keys.Int(true, "Stat", &p.Stat);
  keys.Colour(true, "Color1", &p.Color1);
  keys.Colour(true, "Color2", &p.Color2);
  keys.Colour(true, "Color3", &p.Color3);
  keys.Int(true, "Fill", &p.Fill);
}

void Target(PanelTarget* target, PanelKeys& keys, bool read) {
  // The sign and the role are narrower than the 32-bit fields that Int handles, so they pass
  // through locals in both directions.
  std::int32_t sign = target->sign;
  std::int32_t role = target->role;
  keys.Int(read, "SelZX1", &target->x, -1, kSettingsMap);
  keys.Int(read, "SelZY1", &target->y, -1, kSettingsMap);
  keys.Int(read, "SelZType", &sign, -1, kSettingsMap);
  keys.Int(read, "SelZSysType", &role, -1, kSettingsMap);
  target->sign = static_cast<std::int16_t>(sign);
  target->role = static_cast<std::int8_t>(role);
  // The name is used as text in both directions, as the default when reading and as the value when
  // writing, so it must be terminated before the call.
  target->name[sizeof target->name - 1] = 0;
  keys.Text(read, "SelZName", target->name, static_cast<int>(sizeof target->name));
}

}  // namespace

// The product is formed in 64 bits, so a large position cannot overflow before the division. A
// stored 7 at 150 percent is 10.5 and becomes 11.
std::int32_t ToScreenPixels(std::int32_t stored, std::int32_t percent) {
  return RoundedQuotient(static_cast<std::int64_t>(stored) * UsablePercent(percent), 100);
}

// Reverses ToScreenPixels: 11 at 150 percent is 7.33 and returns to 7. Below 100 percent the
// rounding can lose a pixel: at 50 percent a stored 3 becomes 2 on the screen and returns as 4.
std::int32_t ToStoredPixels(std::int32_t screen, std::int32_t percent) {
  return RoundedQuotient(static_cast<std::int64_t>(screen) * 100, UsablePercent(percent));
}

int PanelSettings(ScreenPanelBase* panel, SettingsPair* settings, int read) {
  if (panel == nullptr || settings == nullptr) return -1;
  PanelKeys keys(*panel, settings);
  if (read != 0) {
    Read(panel, keys);
  } else {
    Write(panel, keys);
  }
  // Panels without a target return null here and have no "SelZ" keys read or written.
  if (PanelTarget* target = panel->GetTarget()) Target(target, keys, read != 0);
  return 0;
}
