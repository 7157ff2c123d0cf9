/*
 * Loads the WAV prompts of a map set in a fixed order and picks one for a distance and a turn
 * angle. Load comes first: it sets the player and settings pointers, neither owned, which
 * Announce, Play and SaveSettings use later. Announce computes the index of a turn prompt instead
 * of searching by kind, so the order in which Load appends is part of the logic. The last prompt,
 * its manoeuvre and its time decide whether a prompt is repeated or held back.
 */
#include "gps/voice_prompts.h"

#include <cstdio>
#include <new>
#include <string>

#include "core/settings.h"
#include "gps/sound_player_base.h"
#include "platform/os/clock.h"

namespace {

// One row of the turn prompts: the distance named in the file and its
// interval.
struct TurnRow {
  int distance;
  double low, high;
  int led;
};
// The row number is part of the prompt index, so the order matters. Each distance must lie inside
// its own interval, because SaveSettings finds the row's prompt by it. The intervals do not
// overlap: 84 lies between 80 and 85 and matches no row.
constexpr TurnRow kTurnRows[kTurnDistances] = {
    {50, 1, 80, 12}, {100, 85, 140, 15}, {200, 170, 240, 3}, {500, 400, 520, 0}, {1000, 800, 1020, 0},
    {2000, 1700, 2050, 0},
};
// Indexed by the result of GetTurnClass.
constexpr const char* kClassSuffix[kTurnClasses] = {"le", "l", "ll", "re", "r", "rr"};

}  // namespace

PromptList::~PromptList() { Clear(); }

// Pointers got from At, FindById or FindByDistance dangle afterwards.
void PromptList::Clear() {
  while (!prompts_.empty()) prompts_.pop_back();
}

VoicePrompt* PromptList::At(int index) {
  return index >= 0 && index < Count() ? prompts_[static_cast<std::size_t>(index)].get() : nullptr;
}

void PromptList::AddPrompt(const std::u16string& soundFolder, const char* name, double low, double high,
                           double level, std::int32_t enabled, std::int32_t kind, std::int32_t led) {
  std::unique_ptr<VoicePrompt> p(new (std::nothrow) VoicePrompt);
  if (p == nullptr) return;
  p->Low = low;
  p->High = high;
  p->Level = level;
  p->Enabled = enabled;
  p->Kind = kind;
  p->Led = led;
  std::u16string path = soundFolder;
  for (const char* c = name; *c != 0; ++c) path.push_back(static_cast<char16_t>(*c));
  // A missing file leaves the prompt silent; nothing is reported.
  p->Sound.Open(path.c_str());
  // Appended even when the file did not open, so that the prompts behind it keep their indices.
  prompts_.push_back(std::move(p));
}

int PromptList::Load(const WCHAR* folder, SoundPlayerBase* player, SettingsPair* settings) {
  Clear();
  player_ = player;
  settings_ = settings;
  // The remembered index belongs to the old list.
  ForgetLast();
  if (settings == nullptr) return -1;
  prompts_.reserve(kFirstTurnPrompt + kTurnClasses * kTurnDistances);

  std::u16string base = folder != nullptr ? std::u16string(folder) : std::u16string();
  if (!base.empty() && (base.back() == u'\\' || base.back() == u'/')) base.pop_back();
  const std::u16string sound = base + u"\\sound\\";

  AddPrompt(sound, "end.wav", 0, 0, 0, GetSettingInt(settings, "SoundEnd", 1, 1, kSettingsByKey), kPromptArrival, 0);
  AddPrompt(sound, "pryamo.wav", 1, 90, 0, GetSettingInt(settings, "SoundDirect", 1, 1, kSettingsByKey),
            kPromptStraight, 0);
  AddPrompt(sound, "speed.wav", 0, 0, GetSettingDouble(settings, "LevelSpeed", 60.0, kSettingsByKey),
            GetSettingInt(settings, "SoundSpeed", 1, 1, kSettingsByKey), kPromptSpeed, 0);
  // Class outside, distance inside: 200 m of class 3 lands at 3 + 6 * 3 + 2 = 23, where Announce
  // looks for it.
  for (int c = 0; c < kTurnClasses; ++c) {
    for (const TurnRow& row : kTurnRows) {
      char key[32];
      // The key holds the distance only, so all six classes share one switch and one Led value.
      std::snprintf(key, sizeof key, "Sound%d", row.distance);
      const int enabled = GetSettingInt(settings, key, 1, 1, kSettingsByKey);
      std::snprintf(key, sizeof key, "Led%d", row.distance);
      const int led = GetSettingInt(settings, key, row.led, 1, kSettingsByKey);
      char name[32];
      std::snprintf(name, sizeof name, "%d%s.wav", row.distance, kClassSuffix[c]);
      AddPrompt(sound, name, row.low, row.high, 0, enabled, kPromptTurn, led);
    }
  }
  return 0;
}

int PromptList::SaveSettings() {
  if (settings_ == nullptr) return -1;
  // Indexed by kind, 0 to 2.
  const char* const switches[] = {"SoundEnd", "SoundDirect", "SoundSpeed"};
  for (std::int32_t kind = kPromptArrival; kind <= kPromptSpeed; ++kind) {
    if (const VoicePrompt* p = FindById(kind)) SetSettingInt(settings_, switches[kind], p->Enabled, kSettingsByKey);
  }
  if (const VoicePrompt* p = FindById(kPromptSpeed)) SetSettingDouble(settings_, "LevelSpeed", p->Level, kSettingsByKey);
  for (const TurnRow& row : kTurnRows) {
    // Finds the class 0 prompt, the first one appended for this distance; its values are saved for
    // all six classes.
    const VoicePrompt* p = FindByDistance(row.distance, kPromptTurn);
    if (p == nullptr) continue;
    char key[32];
    std::snprintf(key, sizeof key, "Sound%d", row.distance);
    SetSettingInt(settings_, key, p->Enabled, kSettingsByKey);
    std::snprintf(key, sizeof key, "Led%d", row.distance);
    SetSettingInt(settings_, key, p->Led, kSettingsByKey);
  }
  return 0;
}

int PromptList::GetTurnClass(std::int32_t angle) {
  if (angle >= 19 && angle <= 45) return 0;
  if (angle >= 46 && angle <= 135) return 1;
  if (angle >= 136 && angle <= 180) return 2;
  if (angle <= -19 && angle >= -45) return 3;
  if (angle <= -46 && angle >= -135) return 4;
  if (angle <= -136 && angle >= -180) return 5;
  return -1;
}

// When nothing is found *start stays as it was. To go on to the next match the caller must first
// add one to it.
VoicePrompt* PromptList::FindById(std::int32_t kind, int* start) {
  for (int i = start != nullptr && *start > 0 ? *start : 0; i < Count(); ++i) {
    if (prompts_[static_cast<std::size_t>(i)]->Kind != kind) continue;
    if (start != nullptr) *start = i;
    return prompts_[static_cast<std::size_t>(i)].get();
  }
  return nullptr;
}

VoicePrompt* PromptList::FindByDistance(double distance, std::int32_t kind) {
  for (const auto& p : prompts_) {
    if (p->Kind == kind && p->Holds(distance)) return p.get();
  }
  return nullptr;
}

// Changes each match, not just the first: 200 m turns switch six prompts. The settings change only
// with SaveSettings.
void PromptList::SetEnabledForDistance(double distance, std::int32_t kind, std::int32_t enabled) {
  for (const auto& p : prompts_) {
    if (p->Kind == kind && p->Holds(distance)) p->Enabled = enabled;
  }
}

int PromptList::GetSpeedLimit() {
  const VoicePrompt* p = FindById(kPromptSpeed);
  // Cuts the fraction: 90.5 gives 90.
  return p != nullptr ? static_cast<int>(p->Level) : -1;
}

void PromptList::ForgetLast() {
  lastPrompt_ = -1;
  lastManoeuvre_ = -1;
  lastTime_ = 0;
}

int PromptList::Announce(std::int32_t distance, std::int32_t angle, std::int32_t manoeuvre) {
  if (player_ == nullptr) return -1;
  int chosen = -1;
  // Tested before GetTurnClass, which returns -1 both for straight on and for angles beyond 180.
  if (angle >= -18 && angle <= 18) {
    int at = 0;
    const VoicePrompt* p = FindById(kPromptStraight, &at);
    if (p == nullptr || !p->Holds(distance)) return -1;
    chosen = at;
  } else {
    const int turnClass = GetTurnClass(angle);
    if (turnClass < 0) return -1;
    // 90 degrees at 120 m: class 1 starts at 3 + 6 * 1 = 9, and row 1 (85 to 140) gives index 10.
    const int first = kFirstTurnPrompt + kTurnDistances * turnClass;
    for (int i = first; i < first + kTurnDistances && i < Count(); ++i) {
      if (prompts_[static_cast<std::size_t>(i)]->Holds(distance)) {
        chosen = i;
        break;
      }
    }
    if (chosen < 0) return -1;
  }
  if (chosen == lastPrompt_ && manoeuvre == lastManoeuvre_) return 0;
  // The unsigned difference below stays right when the tick count wraps to zero.
  const DWORD now = GetTickCount();
  // Straight on waits for the pause after the last prompt announced; before
  // the first there is nothing to wait for.
  if (prompts_[static_cast<std::size_t>(chosen)]->Kind == kPromptStraight && lastPrompt_ >= 0 &&
      now - lastTime_ < kStraightPause) {
    // Nothing is recorded here, so a later call for the same manoeuvre can still play the prompt.
    return 0;
  }
  // Recorded before Play, whose result is ignored: a silent prompt also counts as announced and
  // starts the pause.
  lastPrompt_ = chosen;
  lastManoeuvre_ = manoeuvre;
  lastTime_ = now;
  Play(chosen);
  return 0;
}

int PromptList::Play(int index) {
  VoicePrompt* p = At(index);
  if (p == nullptr || player_ == nullptr) return -1;
  const BYTE* data = p->Sound.DataAt(0);
  const std::int32_t length = p->Sound.GetLength();
  // Checked before the switch, so a missing file gives -1 even when the prompt is off.
  if (data == nullptr || length <= 0) return -1;
  if (!p->Enabled) return 0;
  player_->Play(data, length);
  return 0;
}
