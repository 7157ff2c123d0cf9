// A string resource held in an owned wide buffer, with a built-in
// replacement when the resource is missing and an 8-bit copy on demand.
#pragma once

#include "platform/text/wintypes.h"
#include "res/text_entry.h"

class ResString {
 public:
  ResString() = default;
  ResString(const ResString&) = delete;
  ResString& operator=(const ResString&) = delete;
  virtual ~ResString();

  // Holds the text of string resource id; when id is 0 or the resource is
  // missing or empty, the fallback, or "???" without one.
  void Load(UINT id, const WCHAR* fallback);
  // The same for a named text and its built-in text.
  void Load(const TextEntry& text) { Load(static_cast<UINT>(text.id), text.fallback); }
  // The text, "???" when none is held.
  const WCHAR* GetText() const;
  // Characters of the text, 0 when none.
  int GetLength() const;
  // The text in 8-bit form by the current language set, in the object's own
  // buffer (reused when it holds length + 1 bytes, else replaced by one of
  // max(length + 1, 128) bytes); null when memory is short.
  char* GetAnsi();
  // When the wide capacity is below n + 1: frees both buffers and allocates
  // n + 1 characters; the old text is not kept.
  void Grow(int n);
  // Frees both buffers.
  void Free();

  int GetAnsiCapacity() const { return ansiCapacity_; }
  int GetWideCapacity() const { return wideCapacity_; }

 private:
  void Assign(const WCHAR* text, int length);

  char* ansi_ = nullptr;
  int ansiCapacity_ = 0;
  WCHAR* wide_ = nullptr;
  int wideCapacity_ = 0;
};
