/*
 * Holds one text found by its number and converted from UTF-8, or a replacement when the lookup
 * yields nothing. Load chooses the text and Assign copies it into room made by Grow, while GetAnsi
 * converts the held text afresh at each call into a second buffer. Pointers from GetText and
 * GetAnsi can die when the object is loaded, grown or freed.
 */
#include "core/resstring.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "core/codepage.h"
#include "platform/text/resources.h"
#include "platform/text/utf.h"
#include "platform/text/wstr.h"

namespace {

constexpr WCHAR kNoText[] = u"???";
constexpr int kMinAnsiCapacity = 128;

// The text of string resource id; empty when it is missing or empty.
std::u16string ResourceText(UINT id) {
  if (id == 0 || id > 0x7FFFFFFFu) return std::u16string();
  const ResourceItem* item = FindResourceItem(ResKind::String, static_cast<int>(id));
  if (item == nullptr || item->data == nullptr) return std::u16string();
  std::string_view text(static_cast<const char*>(item->data), item->size);
  // The item's size may take in a terminator, which must not become a character of the text.
  std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  return Utf8ToUtf16(text);
}

}  // namespace

ResString::~ResString() { Free(); }

void ResString::Load(UINT id, const WCHAR* fallback) {
  std::u16string text = ResourceText(id);
  if (!text.empty()) {
    Assign(text.data(), static_cast<int>(text.size()));
  } else if (fallback != nullptr) {
    Assign(fallback, static_cast<int>(wcslen(fallback)));
  } else {
    Assign(kNoText, 3);
  }
}

void ResString::Assign(const WCHAR* text, int length) {
  Grow(length);
  if (wide_ == nullptr) return;
  std::memcpy(wide_, text, sizeof(WCHAR) * static_cast<std::size_t>(length));
  wide_[length] = 0;
}

const WCHAR* ResString::GetText() const { return wide_ != nullptr ? wide_ : kNoText; }

int ResString::GetLength() const { return wide_ != nullptr ? static_cast<int>(wcslen(wide_)) : 0; }

char* ResString::GetAnsi() {
  const WCHAR* text = GetText();
  int length = static_cast<int>(wcslen(text));
  if (ansi_ == nullptr || ansiCapacity_ < length + 1) {
    delete[] ansi_;
    // Cleared before the allocation, so that a failure leaves a null buffer with capacity 0.
    ansiCapacity_ = 0;
    int capacity = std::max(length + 1, kMinAnsiCapacity);
    ansi_ = new (std::nothrow) char[static_cast<std::size_t>(capacity)];
    if (ansi_ == nullptr) return nullptr;
    ansiCapacity_ = capacity;
  }
  FromWide(text, length, ansi_, ansiCapacity_);
  return ansi_;
}

void ResString::Grow(int n) {
  if (n < 0) n = 0;
  if (wide_ != nullptr && wideCapacity_ >= n + 1) return;
  Free();
  wide_ = new (std::nothrow) WCHAR[static_cast<std::size_t>(n) + 1];
  if (wide_ != nullptr) {
    wide_[0] = 0;
    wideCapacity_ = n + 1;
  }
}

void ResString::Free() {
  delete[] ansi_;
  ansi_ = nullptr;
  ansiCapacity_ = 0;
  delete[] wide_;
  wide_ = nullptr;
  wideCapacity_ = 0;
}
