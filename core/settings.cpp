/*
 * Keeps settings as "key = value" lines in two text files and gives typed access to them. Load
 * splits each line with NextSettingsToken and holds pairs and comment lines in one list, which
 * Save writes back in the same order. Values stay text in the list: getters parse them at each
 * call, and one that finds no key stores its default, GetInt only when asked, so reading can also
 * change the list. The functions on a SettingsPair first choose one of its two files by mode or
 * key and then call that file's methods. Changes reach the disk only through Save.
 */
#include "core/settings.h"

#include <cstring>
#include <string>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/messages.h"
#include "core/stream.h"
#include "platform/text/cnum.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "res/strings_core.h"

// clang-format off
const char* const GlobalKeyTable[110] = {
    "CQuorView_ModeBak", "CQuorView_Mode", "FlagSpeekESC", "FlagContrESC", "ModeMap", "ModeMapBak",
    "DeltaRoute", "DeltaCalc", "DeltaFinish", "CounterFilter", "Alpha", "CarMode", "MaxOffRedrawGps",
    "MaxOffRedrawGpsOrto", "ShowScrollBar", "ShowScrollBarBak", "ShowScrollBarFullScreen", "FullScreen",
    "ModeViewMap", "Graf_Prbka", "FlagOnOffGPS", "FlagStartGPS", "FlagFinishGPS", "NumberPortGPS",
    "SpeedPortGPS", "ParityPortGPS", "ByteSizePortGPS", "StopBitsPortGPS", "AutoPortGPSPSetUp",
    "HotStartGPS", "InitTimeOutGPS", "flInitPortGPS", "NumberPortTarvimex", "SpeedPortTarvimex",
    "ParityPortTarvimex", "ByteSizePortTarvimex", "StopBitsPortTarvimex", "SpeedLogFile", "PlayCycle",
    "SmoothingAngle", "SMOOTHING_ANGLE", "MaxOffRedrawGPS", "MaxOffRedrawGPSOrto", "KestPath", "CreateLink",
    "CorectOnOff", "SleepOff", "SoundDirect", "SoundSpeed", "LevelSpeed", "SoundEnd", "Sound50", "Sound100",
    "Sound200", "Sound500", "Sound1000", "Sound2000", "Led50", "Led100", "Led200", "Led500", "Led1000",
    "Led2000", "SoundZakl", "MaxSizeBMPBuf", "GPSQuality", "NumberOfSatellitesInUse", "Wnd_X1", "Wnd_Y1",
    "Wnd_DX", "Wnd_DY", "Wnd_MAX", "MaxMouseDelta", "FormSound", "Graf_RPShow", "Graf_RPUse", "Graf_RPort",
    "FlagDlgStrelka", "DlgStrelkaX1", "DlgStrelkaY1", "DlgStrelkaDX", "DlgStrelkaDY", "DlgStrelkaBound",
    "DlgStrelkaCross", "DlgStrelkaIndZ", "DlgStrelkaShow", "ShowStatusGPS", "TickShowStatusGPS",
    "HardKeyOnOff", "HardKey00C0", "HardKey00C1", "HardKey00C2", "HardKey00C3", "HardKey00C4", "HardKey00C5",
    "HardKey00C6", "HardKey00C7", "HardKey00C8", "HardKey00C9", "HardKey00CA", "HardKey00CB", "HardKey00CC",
    "HardKey00CD", "HardKey00CE", "HardKey00CF", "HardKey0025", "HardKey0026", "HardKey0027", "HardKey0028",
    "HardKey000D"
};
// clang-format on

namespace {

// Copies at most size - 1 bytes and terminates.
void CopyCut(char* dst, const char* src, int size) {
  // size must be at least 1, because the terminator is written in every case; a null source gives
  // an empty text.
  int i = 0;
  if (src != nullptr) {
    for (; i < size - 1 && src[i] != 0; ++i) dst[i] = src[i];
  }
  dst[i] = 0;
}

SettingEntry MakeEntry(const char* key, const char* value) {
  SettingEntry e;
  std::memset(&e, 0, sizeof e);
  CopyCut(e.key, key, kSettingKeySize);
  CopyCut(e.value, value, kSettingValueSize);
  return e;
}

// The zero counts as a line end too, so scanning loops that test this cannot run past the text.
bool EndsLine(char c) { return c == 0 || c == '\r' || c == '\n'; }

}  // namespace

int SettingEntryArray::AllocateEntries(int capacity, int growStep) {
  if (Allocate(capacity, growStep) != 0) return 1;
  for (int i = 0; i < capacity_; ++i) {
    data_[i].key[0] = 0;
    data_[i].value[0] = 0;
  }
  return 0;
}

// Returns where the next token starts, or null when the line is used up. "Mode = 3" takes three
// calls: Word "Mode" with the return at the "=", then Equals with the return just after it, then
// Word "3" with null.
const char* NextSettingsToken(const char* text, char* out, int outSize, SettingsTokenKind* kind) {
  if (out != nullptr && outSize > 0) out[0] = 0;
  if (text == nullptr) {
    *kind = SettingsTokenKind::End;
    return nullptr;
  }
  const char* p = text;
  while (*p == ' ') ++p;
  if (EndsLine(*p)) {
    *kind = SettingsTokenKind::End;
    return nullptr;
  }
  if (p[0] == '/' && p[1] == '/') {
    *kind = SettingsTokenKind::Comment;
    CopyCut(out, "//", outSize);
    return p + 2;
  }
  if (*p == '=') {
    *kind = SettingsTokenKind::Equals;
    CopyCut(out, "=", outSize);
    return p + 1;
  }
  if (*p == '/') {
    if (p[1] == 0) {
      // A "/" closing the text ends the line.
      *kind = SettingsTokenKind::End;
      return nullptr;
    }
    // A slash not doubled, with more text after it, leaves kind as the caller set it. Load presets
    // End before each call for this reason, and so passes over a line or value that begins this
    // way.
    CopyCut(out, "//", outSize);
    return p + 2;
  }
  *kind = SettingsTokenKind::Word;
  int n = 0;
  // A word runs up to "=", "/" or the line's end, and inner spaces are kept while trailing ones
  // are trimmed below. The value in "Mode = a b // note" is therefore "a b", and "a/b" gives only
  // "a". Characters beyond outSize - 1 are skipped but still consumed, so the return value is
  // right for a cut word too.
  while (!EndsLine(*p) && *p != '=' && *p != '/') {
    if (out != nullptr && n < outSize - 1) out[n++] = *p;
    ++p;
  }
  while (n > 0 && out[n - 1] == ' ') --n;
  if (out != nullptr && outSize > 0) out[n] = 0;
  return (*p == '=' || *p == '/') ? p : nullptr;
}

// ---------------------------------------------------------------------------
// SettingsFile

SettingsFile::SettingsFile() { path_[0] = 0; }

SettingsFile::~SettingsFile() { Close(); }

void SettingsFile::SetPath(const WCHAR* path) {
  if (path == nullptr) {
    path_[0] = 0;
    return;
  }
  lstrcpynW(path_, path, 260);
}

int SettingsFile::Load(const WCHAR* path, int capacity, int growStep) {
  if (entries_.AllocateEntries(capacity, growStep) != 0) return -1;
  // Set before the file is looked for, so that after a load that failed on a missing file Save
  // still has a target and can create it.
  SetPath(path);
  if (!FileExists(path)) return -1;
  FileHandle file;
  if (file.OpenRead(path) != 0) return -1;
  char line[kSettingLineSize];
  while (file.ReadLine(line, kSettingLineSize) >= 0) {
    char key[kSettingKeySize];
    SettingsTokenKind kind = SettingsTokenKind::End;
    const char* next = NextSettingsToken(line, key, kSettingKeySize, &kind);
    if (kind == SettingsTokenKind::Comment) {
      // An empty key marks a comment line: IndexOf passes over it and Save writes its value alone,
      // without " = ".
      SettingEntry e = MakeEntry("", line);
      if (entries_.Append(e) != 0) {
        file.Close();
        return -1;
      }
      continue;
    }
    // A word without "=", or without a value after it, is dropped here and in the tests below, so
    // it is gone from the file after the next Save. The same goes for a comment behind a value.
    if (kind != SettingsTokenKind::Word || next == nullptr) continue;
    char equals[kSettingKeySize];
    kind = SettingsTokenKind::End;
    next = NextSettingsToken(next, equals, kSettingKeySize, &kind);
    if (kind != SettingsTokenKind::Equals || next == nullptr) continue;
    char value[kSettingValueSize];
    kind = SettingsTokenKind::End;
    NextSettingsToken(next, value, kSettingValueSize, &kind);
    if (kind != SettingsTokenKind::Word || value[0] == 0) continue;
    // A repeated key keeps its first place but takes its last value: "A = 1", "B = 2", "A = 3"
    // load as A = 3, B = 2.
    if (SetEntry(MakeEntry(key, value)) != 0) {
      file.Close();
      return -1;
    }
  }
  file.Close();
  return 0;
}

int SettingsFile::Save(const WCHAR* path) {
  // An explicit path serves this call only; the remembered path stays.
  const WCHAR* target = path != nullptr ? path : path_;
  if (target == nullptr || target[0] == 0) return -1;
  SafeFileWriter writer;
  if (writer.OpenCreate(target) != 0) {
    writer.Discard();
    return -1;
  }
  // The whole file is made in memory and written at once.
  std::string text;
  for (const SettingEntry& e : entries_) {
    if (e.key[0] != 0) {
      text += e.key;
      text += " = ";
    }
    text += e.value;
    text += "\r\n";
  }
  const std::int32_t n = static_cast<std::int32_t>(text.size());
  // An empty list skips the write and still goes on to Close; a short write counts as a failure.
  if (n > 0 && writer.Write(text.data(), n) != n) {
    writer.Discard();
    return -1;
  }
  // The save has succeeded only if closing does, so this result must not be ignored.
  return writer.Close();
}

// A linear, case-sensitive search. An empty key gives -1 even when comment entries with empty keys
// exist, so a comment can never be found or overwritten as a setting.
int SettingsFile::IndexOf(const char* key) const {
  if (key == nullptr || key[0] == 0) return -1;
  for (int i = 0; i < entries_.Count(); ++i) {
    const SettingEntry* e = entries_.At(i);
    if (e->key[0] != 0 && std::strcmp(e->key, key) == 0) return i;
  }
  return -1;
}

const char* SettingsFile::Find(const char* key) const {
  int i = IndexOf(key);
  // Points into the entry itself, so the caller should copy the text before the next change to
  // this file's settings.
  return i < 0 ? nullptr : entries_.At(i)->value;
}

int SettingsFile::SetEntry(const SettingEntry& entry) {
  // Works on a copy, so that both texts can be given a terminator at their last byte without
  // touching the caller's record.
  SettingEntry e = entry;
  e.key[kSettingKeySize - 1] = 0;
  e.value[kSettingValueSize - 1] = 0;
  int i = IndexOf(e.key);
  if (i < 0) return entries_.Append(e) == 0 ? 0 : -1;
  std::memcpy(entries_.At(i), &e, sizeof e);
  return 0;
}

const char* SettingsFile::GetString(const char* key, const char* defaultValue) {
  if (const char* value = Find(key)) return value;
  // A null default is stored as an empty text: this call returns null, but the next one finds the
  // entry and returns "".
  SetString(key, defaultValue);
  return defaultValue;
}

void SettingsFile::GetWideString(const char* key, const WCHAR* defaultValue, WCHAR* out, int length) {
  if (const char* value = Find(key)) {
    if (out != nullptr && length > 0) ToWide(value, static_cast<int>(std::strlen(value)), out, length);
    return;
  }
  SetWideString(key, defaultValue);
  if (out != nullptr && length > 0) lstrcpynW(out, defaultValue != nullptr ? defaultValue : u"", length);
}

int SettingsFile::GetInt(const char* key, int defaultValue, int store) {
  // The default serves only for a missing key; a value that is present is parsed whatever it
  // holds. With store 0 the lookup leaves the list as it was.
  if (const char* value = Find(key)) return ParseInt8(value);
  if (store != 0) SetInt(key, defaultValue);
  return defaultValue;
}

double SettingsFile::GetDouble(const char* key, double defaultValue) {
  if (const char* value = Find(key)) {
    char text[132];
    CopyCut(text, value, sizeof text);
    return ParseDouble8(text);
  }
  SetDouble(key, defaultValue);
  return defaultValue;
}

int SettingsFile::SetString(const char* key, const char* value) {
  if (key == nullptr || key[0] == 0) return -1;
  return SetEntry(MakeEntry(key, value));
}

int SettingsFile::SetInt(const char* key, int value) {
  char text[16];
  FormatText8(text, sizeof text, "%d", value);
  return SetString(key, text);
}

int SettingsFile::SetDouble(const char* key, double value) {
  char text[kSettingValueSize];
  // "%f" keeps six decimals, so 0.12345678 is stored as 0.123457 and comes back that way.
  FormatText8(text, sizeof text, "%f", value);
  return SetString(key, text);
}

int SettingsFile::SetWideString(const char* key, const WCHAR* value) {
  char text[kSettingValueSize];
  text[0] = 0;
  if (value != nullptr) FromWide(value, static_cast<int>(wcslen(value)), text, kSettingValueSize);
  return SetString(key, text);
}

std::unique_ptr<SettingsFile> SettingsFile::OpenBesideProgram(const WCHAR* fileName, int capacity, int growStep) {
  WCHAR path[260];
  if (GetProgramFilePath(fileName, path, 260) != 0) return nullptr;
  std::unique_ptr<SettingsFile> file(new SettingsFile);
  // A missing file also gives null, and whatever was loaded before a failure is freed with the
  // object.
  if (file->Load(path, capacity, growStep) != 0) return nullptr;
  return file;
}

// ---------------------------------------------------------------------------
// The pair

int OpenSettingsFile(SettingsPair* pair, int slot, const WCHAR* path) {
  if (pair == nullptr) return -1;
  if (slot == 0) return pair->files[0].Load(path, 128, 64);
  if (slot == 1) return pair->files[1].Load(path, 768, 384);
  return -1;
}

int SaveSettingsPair(SettingsPair* pair) {
  if (pair == nullptr) return -1;
  // Both saves are tried, so a failure of the first file does not cost the second its changes.
  int r0 = pair->files[0].Save();
  int r1 = pair->files[1].Save();
  // Said once, or the run's settings would be lost without a word.
  const SettingsFile* failed = nullptr;
  // A file that has no path fails in Save too; that counts in the result but shows no message.
  // When both files fail, only the first is named.
  if (r0 != 0 && pair->files[0].Path()[0] != 0) {
    failed = &pair->files[0];
  } else if (r1 != 0 && pair->files[1].Path()[0] != 0) {
    failed = &pair->files[1];
  }
  if (failed != nullptr) ShowError(txt::kSettingsNotSaved, failed->Path());
  // Each result has its bits joined in, so the sum is 0 only when both are 0.
  return r0 | r1;
}

SettingsFile* GetSettingsFile(SettingsPair* pair, int slot) {
  if (pair == nullptr || slot < 0 || slot > 1) return nullptr;
  return &pair->files[slot];
}

int SettingsSlotForKey(const SettingsPair*, const char* key, int mode) {
  // Mode 2 forces slot 1, another non-zero mode forces slot 0, and mode 0 looks the key up in
  // GlobalKeyTable. Reads and writes of one key must use modes that lead to the same slot, or the
  // value written is not the one read.
  if (mode != 0) return mode == 2 ? 1 : 0;
  if (key == nullptr) return 0;
  for (const char* global : GlobalKeyTable) {
    // An exact comparison, which is why the table lists both "MaxOffRedrawGps" and
    // "MaxOffRedrawGPS".
    if (std::strcmp(global, key) == 0) return 1;
  }
  return 0;
}

namespace {

SettingsFile* FileFor(SettingsPair* pair, const char* key, int mode) {
  // Without a pair the getters below answer with their default, and the setters return 0 and store
  // nothing.
  if (pair == nullptr) return nullptr;
  return &pair->files[SettingsSlotForKey(pair, key, mode)];
}

}  // namespace

int GetSettingInt(SettingsPair* pair, const char* key, int defaultValue, int store, int mode) {
  SettingsFile* f = FileFor(pair, key, mode);
  return f ? f->GetInt(key, defaultValue, store) : defaultValue;
}

int SetSettingInt(SettingsPair* pair, const char* key, int value, int mode) {
  SettingsFile* f = FileFor(pair, key, mode);
  return f ? f->SetInt(key, value) : 0;
}

int ReadIntKey(SettingsPair* pair, const char* key, int* out, int defaultValue, int mode) {
  SettingsFile* f = FileFor(pair, key, mode);
  // Unlike GetSettingInt, a missing key is added with its default in every case.
  int value = f ? f->GetInt(key, defaultValue, 1) : defaultValue;
  if (out != nullptr) *out = value;
  return value;
}

double GetSettingDouble(SettingsPair* pair, const char* key, double defaultValue, int mode) {
  SettingsFile* f = FileFor(pair, key, mode);
  return f ? f->GetDouble(key, defaultValue) : defaultValue;
}

int SetSettingDouble(SettingsPair* pair, const char* key, double value, int mode) {
  SettingsFile* f = FileFor(pair, key, mode);
  return f ? f->SetDouble(key, value) : 0;
}

void GetSettingString(SettingsPair* pair, const char* key, const WCHAR* defaultValue, WCHAR* out, int length,
                      int mode) {
  SettingsFile* f = FileFor(pair, key, mode);
  if (f != nullptr) {
    f->GetWideString(key, defaultValue, out, length);
  } else if (out != nullptr && length > 0) {
    lstrcpynW(out, defaultValue != nullptr ? defaultValue : u"", length);
  }
}

int SetSettingString(SettingsPair* pair, const char* key, const WCHAR* value, int mode) {
  SettingsFile* f = FileFor(pair, key, mode);
  return f ? f->SetWideString(key, value) : 0;
}

const char* ReadStringKey(SettingsPair* pair, const char* key, const char* defaultValue, int mode) {
  SettingsFile* f = FileFor(pair, key, mode);
  return f ? f->GetString(key, defaultValue) : defaultValue;
}

int WriteStringKey(SettingsPair* pair, const char* key, const char* value, int mode) {
  SettingsFile* f = FileFor(pair, key, mode);
  return f ? f->SetString(key, value) : 0;
}

COLORREF ReadColourKey(SettingsPair* pair, const char* key, COLORREF* out, COLORREF defaultColour, int mode) {
  char text[16];
  // The default goes in as text because ReadStringKey stores it when the key is missing, which
  // puts the colour in the file as six hex digits, red first.
  FormatText8(text, sizeof text, "%02X%02X%02X", GetRValue(defaultColour), GetGValue(defaultColour),
              GetBValue(defaultColour));
  const char* stored = ReadStringKey(pair, key, text, mode);
  COLORREF colour = defaultColour;
  const char* end = stored;
  std::uint32_t v = stored != nullptr ? ParseULong8(stored, &end, 16) : 0;
  // end still equal to stored means that no hex digit was read, and the default colour stays.
  if (stored != nullptr && end != stored) {
    // The text has red in its high byte but a COLORREF has it in the low one, so the bytes are
    // taken apart: "FF8000" gives v = 0xFF8000, hence red 255, green 128, blue 0, and the COLORREF
    // 0x0080FF.
    colour = RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
  }
  if (out != nullptr) *out = colour;
  return colour;
}

int WriteColourKey(SettingsPair* pair, const char* key, COLORREF colour, int mode) {
  char text[16];
  // Two digits for each part, zeros included, keep the places ReadColourKey expects: RGB(1, 2,
  // 255) becomes "0102FF".
  FormatText8(text, sizeof text, "%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return WriteStringKey(pair, key, text, mode);
}
