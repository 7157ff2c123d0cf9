// Settings files: "set.txt" of the map set and "setglb.txt" of the program,
// each held in memory as an ordered array of key and value entries, and the
// typed access to one key of the pair.
//
// File format: 8-bit text lines "key = value" ended by CR LF when written
// (blanks around key, "=" and value are free when read, a lone LF ends a
// line too). A line whose first non-blank bytes are "//" is a comment, kept
// and written back as read. Every other line without a key, "=" and value is
// dropped. A "/" ends a word, so a value never holds one. Keys are compared
// byte for byte (case matters).
#pragma once

#include <cstdint>
#include <memory>

#include "core/arrays.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"

inline constexpr int kSettingKeySize = 64;
inline constexpr int kSettingValueSize = 192;
inline constexpr int kSettingLineSize = 256;

// One setting (or, with an empty key, one comment line in value).
struct SettingEntry {
  char key[kSettingKeySize];
  char value[kSettingValueSize];
};
static_assert(sizeof(SettingEntry) == 256, "a settings entry is 256 bytes");

class SettingEntryArray : public TypedArray<SettingEntry> {
 public:
  // A block of capacity entries with keys and values empty; 1 on failure.
  int AllocateEntries(int capacity, int growStep);
};

enum class SettingsTokenKind { End, Comment, Equals, Word };

// Reads one token of a settings line into out (at most outSize - 1 bytes);
// returns where scanning goes on, or none when the line is finished. A
// single "/" gives the text "//" and leaves kind as it was.
const char* NextSettingsToken(const char* text, char* out, int outSize, SettingsTokenKind* kind);

class SettingsFile {
 public:
  SettingsFile();
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;
  virtual ~SettingsFile();

  // Replaces the entries by the file's content: 0 at the end of a readable
  // file, -1 when it is missing (entries empty, path kept) or cannot be read.
  int Load(const WCHAR* path, int capacity, int growStep);
  // Writes the entries to path, or the own path when none. 0, or -1 with the
  // old file kept when anything fails.
  int Save(const WCHAR* path = nullptr);
  // Does nothing.
  void Close() {}

  // Index of the setting with that key; -1 when absent (comments never match).
  int IndexOf(const char* key) const;
  // The value of the key, or none.
  const char* Find(const char* key) const;
  // Replaces the entry with the same key in place or appends it; -1 when
  // appending fails.
  int SetEntry(const SettingEntry& entry);

  // Getters return the stored value, or the default, which they store
  // (GetInt only when store is non-zero).
  const char* GetString(const char* key, const char* defaultValue);
  // The value widened into out (at most length - 1 characters, terminated).
  void GetWideString(const char* key, const WCHAR* defaultValue, WCHAR* out, int length);
  // Decimal: leading blanks and a sign, digits up to the first other byte,
  // 0 without digits; saturates at the int range.
  int GetInt(const char* key, int defaultValue, int store);
  double GetDouble(const char* key, double defaultValue);

  // Build an entry (key cut to 63 bytes, value to 191) and SetEntry it.
  int SetString(const char* key, const char* value);
  int SetInt(const char* key, int value);
  // "%f": six decimals, C locale.
  int SetDouble(const char* key, double value);
  int SetWideString(const char* key, const WCHAR* value);

  // A new file loaded from the program's folder, or none when the path
  // cannot be built, the file is missing or it cannot be loaded.
  static std::unique_ptr<SettingsFile> OpenBesideProgram(const WCHAR* fileName, int capacity, int growStep);

  const WCHAR* Path() const { return path_; }
  const SettingEntryArray& Entries() const { return entries_; }
  int Count() const { return entries_.Count(); }

 private:
  void SetPath(const WCHAR* path);

  WCHAR path_[260];
  SettingEntryArray entries_;
};

// The two settings files: slot 0 "set.txt" of the map set, slot 1
// "setglb.txt" of the program.
struct SettingsPair {
  SettingsFile files[2];
};

// Mode of the typed operations: 1 "set.txt", 2 "setglb.txt", 0 by the
// GlobalKeyTable (any other value counts as 1).
inline constexpr int kSettingsByKey = 0;
inline constexpr int kSettingsMap = 1;
inline constexpr int kSettingsGlobal = 2;

// The 110 keys that live in "setglb.txt".
extern const char* const GlobalKeyTable[110];

// Loads slot 0 with room for 128 entries (growth 64), slot 1 with 768 (growth
// 384); -1 for another slot.
int OpenSettingsFile(SettingsPair* pair, int slot, const WCHAR* path);
// Saves slot 0, then slot 1, each to its own path; 0 only when both succeed.
// A file with a path that could not be written (a full card) is reported in
// one message; the old file stays.
int SaveSettingsPair(SettingsPair* pair);
SettingsFile* GetSettingsFile(SettingsPair* pair, int slot);
int SettingsSlotForKey(const SettingsPair* pair, const char* key, int mode);

// Typed access; without a pair getters give their default and setters do
// nothing.
int GetSettingInt(SettingsPair* pair, const char* key, int defaultValue, int store, int mode);
int SetSettingInt(SettingsPair* pair, const char* key, int value, int mode);
int ReadIntKey(SettingsPair* pair, const char* key, int* out, int defaultValue, int mode);
double GetSettingDouble(SettingsPair* pair, const char* key, double defaultValue, int mode);
int SetSettingDouble(SettingsPair* pair, const char* key, double value, int mode);
void GetSettingString(SettingsPair* pair, const char* key, const WCHAR* defaultValue, WCHAR* out, int length, int mode);
int SetSettingString(SettingsPair* pair, const char* key, const WCHAR* value, int mode);
const char* ReadStringKey(SettingsPair* pair, const char* key, const char* defaultValue, int mode);
int WriteStringKey(SettingsPair* pair, const char* key, const char* value, int mode);
// Colours are stored as six hexadecimal digits, red first ("FF0000" is red).
// A stored text that is not hexadecimal gives the default colour.
COLORREF ReadColourKey(SettingsPair* pair, const char* key, COLORREF* out, COLORREF defaultColour, int mode);
int WriteColourKey(SettingsPair* pair, const char* key, COLORREF colour, int mode);
