// The voice prompts of route guidance: the WAV files of the map set's
// "sound" folder, each mapped into memory with its distance interval and
// switch, and the list that chooses the prompt for a manoeuvre at a
// distance and plays it once.
//
// Order after Load, by index: 0 arrival ("end.wav"), 1 straight on
// ("pryamo.wav"), 2 speed ("speed.wav"), then the turn prompts at
// 3 + 6 * class + row, class 0..5 (suffixes le, l, ll, re, r, rr) and row
// the distance 50, 100, 200, 500, 1000, 2000 ("%d%s.wav").
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/stream.h"
#include "platform/text/wintypes.h"

class SoundPlayerBase;
struct SettingsPair;

// Kinds of prompt.
inline constexpr std::int32_t kPromptArrival = 0;
inline constexpr std::int32_t kPromptStraight = 1;
inline constexpr std::int32_t kPromptSpeed = 2;
inline constexpr std::int32_t kPromptTurn = 3;

// The first turn prompt; six classes of six distances follow.
inline constexpr int kFirstTurnPrompt = 3;
inline constexpr int kTurnClasses = 6;
inline constexpr int kTurnDistances = 6;
// The straight-on prompt waits that long after the last prompt announced.
inline constexpr DWORD kStraightPause = 30000;

struct VoicePrompt {
  double Low = 0.0;  // metres, both ends included
  double High = 0.0;
  double Level = 0.0;  // km/h, the speed prompt only
  std::int32_t Enabled = 1;
  std::int32_t Kind = -1;
  MappedFileStream Sound;  // closed when the file could not be opened
  std::int32_t Led = 0;    // kept with the settings, acted on nowhere
  std::int32_t Spare = 0;

  bool Holds(double distance) const { return Low <= distance && distance <= High; }
};

class PromptList {
 public:
  PromptList() = default;
  PromptList(const PromptList&) = delete;
  PromptList& operator=(const PromptList&) = delete;
  virtual ~PromptList();

  // Rebuilds the list from the "sound" folder of folder (system path; one
  // trailing "\" or "/" is dropped) with the switches of the settings; the
  // player is not owned. A file that cannot be mapped leaves its prompt
  // silent. 0, or -1 without settings.
  int Load(const WCHAR* folder, SoundPlayerBase* player, SettingsPair* settings);
  // Deletes the prompts, last first, closing their files.
  void Clear();
  // Writes the switches, the speed level and the Led values; 0, or -1
  // without settings.
  int SaveSettings();

  // The prompt for a manoeuvre (a route point index) at distance metres
  // with the turn angle (degrees, positive to the left): played unless it
  // was played for that manoeuvre already, or it is the straight-on prompt
  // within 30 s of the last prompt announced. 0 when a prompt applies, -1
  // when none does or there is no player.
  int Announce(std::int32_t distance, std::int32_t angle, std::int32_t manoeuvre);
  // Plays the prompt; 0 also when it is switched off (silently); -1 without
  // player, prompt or sound.
  int Play(int index);

  // The first prompt of the kind from *start on (its index stored there), or
  // none.
  VoicePrompt* FindById(std::int32_t kind, int* start = nullptr);
  // The first prompt of the kind whose interval holds the distance, or none.
  VoicePrompt* FindByDistance(double distance, std::int32_t kind);
  void SetEnabledForDistance(double distance, std::int32_t kind, std::int32_t enabled);
  // The speed prompt's level in whole km/h; -1 without a speed prompt.
  int GetSpeedLimit();
  // Turn class of an angle: 0..2 left (19..45, 46..135, 136..180), 3..5
  // right; -1 straight on (-18..18) and beyond +-180.
  static int GetTurnClass(std::int32_t angle);

  // Forgets the last prompt announced, its manoeuvre and its time.
  void ForgetLast();

  int Count() const { return static_cast<int>(prompts_.size()); }
  VoicePrompt* At(int index);
  int LastPrompt() const { return lastPrompt_; }
  int LastManoeuvre() const { return lastManoeuvre_; }

 private:
  // Appends a prompt whose file is "<sound folder><name>".
  void AddPrompt(const std::u16string& soundFolder, const char* name, double low, double high, double level,
                 std::int32_t enabled, std::int32_t kind, std::int32_t led);

  std::vector<std::unique_ptr<VoicePrompt>> prompts_;
  SettingsPair* settings_ = nullptr;
  SoundPlayerBase* player_ = nullptr;
  int lastPrompt_ = -1;
  int lastManoeuvre_ = -1;
  DWORD lastTime_ = 0;
};
