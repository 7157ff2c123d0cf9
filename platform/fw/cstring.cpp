/*
 * Implements a UTF-16 string over one std::u16string, with int lengths and indexes at the
 * interface and size_t inside. Null text is mostly taken as empty, and out-of-range positions and
 * counts are clipped or answered with a neutral value instead of failing. GetBuffer hands out the
 * string's own storage, so the length is only settled again once ReleaseBuffer has run. Formatting
 * and text replacement build their result in a separate buffer first, which lets their arguments
 * point into the string being changed.
 */
#include "platform/fw/cstring.h"

#include <cstring>
#include <vector>

#include "platform/text/resources.h"
#include "platform/text/utf.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"

namespace {

std::size_t SafeLength(LPCWSTR text) { return text != nullptr ? wcslen(text) : 0; }

}  // namespace

CString::CString(LPCWSTR text) : s_(text != nullptr ? text : u"") {}

// Copies exactly length units without looking for a terminator, so text must have that many
// readable and a zero among them becomes part of the string.
CString::CString(LPCWSTR text, int length) {
  if (text != nullptr && length > 0) s_.assign(text, static_cast<std::size_t>(length));
}

CString::CString(WCHAR ch, int repeat) {
  if (repeat > 0) s_.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(LPCWSTR text) {
  // A copy first: text may point into this string.
  s_ = text != nullptr ? std::u16string(text) : std::u16string();
  return *this;
}

CString& CString::operator=(WCHAR ch) {
  s_.assign(1, ch);
  return *this;
}

CString CString::FromUtf8(const char* text) {
  CString result;
  if (text != nullptr) result.s_ = Utf8ToUtf16(std::string_view(text));
  return result;
}

std::string CString::ToUtf8() const { return Utf16ToUtf8(std::u16string_view(s_)); }

WCHAR CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return 0;
  return s_[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, WCHAR ch) {
  if (index < 0 || index >= GetLength()) return;
  s_[static_cast<std::size_t>(index)] = ch;
}

// Until ReleaseBuffer runs, GetLength counts the padding too: "abc" after GetBuffer(10) has length
// 10, and ReleaseBuffer() brings it back to 3. The pointer is lost once the string reallocates.
LPWSTR CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) {
    const std::size_t old = s_.size();
    s_.resize(static_cast<std::size_t>(minLength));
    // The added part reads as the end of the text until it is written.
    s_[old] = 0;
  }
  return s_.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
  // Unlike GetBuffer this can also shorten the text, and the new length stands without a
  // ReleaseBuffer call. Added units are zeros.
  s_.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    // The search is bounded by the current size, so a buffer filled to its end without a zero
    // keeps its full length. A newLength beyond that size is ignored below.
    s_.resize(wcsnlen(s_.c_str(), s_.size()));
  } else if (static_cast<std::size_t>(newLength) <= s_.size()) {
    s_.resize(static_cast<std::size_t>(newLength));
  }
}

CString& CString::operator+=(const CString& text) {
  s_ += text.s_;
  return *this;
}

CString& CString::operator+=(LPCWSTR text) {
  // The temporary copy keeps the source intact when text points into this string and appending
  // reallocates it.
  if (text != nullptr) s_ += std::u16string(text);
  return *this;
}

CString& CString::operator+=(WCHAR ch) {
  s_ += ch;
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, LPCWSTR b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(LPCWSTR a, const CString& b) {
  // The converting constructor turns a null left side into an empty string, so the result is then
  // just b.
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, WCHAR b) {
  CString r(a);
  r += b;
  return r;
}

// The comparison ends at the first zero unit, whereas operator== between two CStrings compares the
// whole stored length.
int CString::Compare(LPCWSTR text) const { return wcscmp(s_.c_str(), text != nullptr ? text : u""); }

int CString::CompareNoCase(LPCWSTR text) const { return _wcsicmp(s_.c_str(), text != nullptr ? text : u""); }

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  return CString(s_.c_str(), count < GetLength() ? count : GetLength());
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  return CString(s_.c_str() + (GetLength() - count), count);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  if (first >= GetLength() || count <= 0) return CString();
  // Clipping against the remaining length avoids adding first and count, which could overflow for
  // a large count.
  const int left = GetLength() - first;
  return CString(s_.c_str() + first, count < left ? count : left);
}

int CString::Find(WCHAR ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  const std::size_t at = s_.find(ch, static_cast<std::size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR text, int start) const {
  if (text == nullptr) return -1;
  if (start < 0) start = 0;
  // A start equal to the length is let through, unlike in the single-character search: an empty
  // text is found there.
  if (start > GetLength()) return -1;
  const std::size_t at = s_.find(text, static_cast<std::size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(WCHAR ch) const {
  const std::size_t at = s_.rfind(ch);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(LPCWSTR from, LPCWSTR to) {
  const std::size_t n = SafeLength(from);
  if (n == 0) return 0;
  // Both arguments are copied because they may point into s_, which is swapped at the end.
  const std::u16string f(from);
  const std::u16string t(to != nullptr ? to : u"");
  int count = 0;
  std::u16string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = s_.find(f, pos);
    if (at == std::u16string::npos) break;
    out.append(s_, pos, at - pos);
    out += t;
    // The search goes on behind the match in the source, so inserted text is not scanned again:
    // replacing "aa" by "a" in "aaa" gives "aa" and a count of 1.
    pos = at + n;
    ++count;
  }
  if (count == 0) return 0;
  out.append(s_, pos, std::u16string::npos);
  s_.swap(out);
  return count;
}

int CString::Replace(WCHAR from, WCHAR to) {
  int count = 0;
  for (WCHAR& c : s_) {
    if (c == from) {
      c = to;
      ++count;
    }
  }
  return count;
}

CString& CString::TrimLeft() {
  std::size_t i = 0;
  while (i < s_.size() && iswspace(s_[i])) ++i;
  s_.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  std::size_t n = s_.size();
  while (n > 0 && iswspace(s_[n - 1])) --n;
  s_.resize(n);
  return *this;
}

CString& CString::Trim() {
  // Cutting the tail first leaves fewer characters for TrimLeft to move.
  TrimRight();
  return TrimLeft();
}

CString& CString::MakeUpper() {
  for (WCHAR& c : s_) c = towupper(c);
  return *this;
}

CString& CString::MakeLower() {
  for (WCHAR& c : s_) c = towlower(c);
  return *this;
}

void CString::FormatV(LPCWSTR format, std::va_list args) {
  if (format == nullptr) {
    s_.clear();
    return;
  }
  // Grows until the text fits; a text beyond a megacharacter is cut there.
  std::vector<WCHAR> buf(256);
  for (;;) {
    std::va_list copy;
    // A pass consumes its va_list, so each try works on a fresh copy.
    va_copy(copy, args);
    const int n = vswprintf(buf.data(), buf.size(), format, copy);
    va_end(copy);
    if (n >= 0 || buf.size() >= (1u << 20)) break;
    // The sizes run 256, 1024, 4096 and so on up to 1048576, where the loop ends whatever the
    // result.
    buf.resize(buf.size() * 4);
  }
  // Assigned only now, so an argument may be this string's own text. A zero unit within the output
  // ends the result.
  s_.assign(buf.data());
}

void CString::Format(LPCWSTR format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(LPCWSTR format, ...) {
  // Formatting into a second string keeps the present text, which FormatV would replace and which
  // the arguments may refer to.
  CString more;
  std::va_list args;
  va_start(args, format);
  more.FormatV(format, args);
  va_end(args);
  *this += more;
}

bool CString::LoadString(UINT id) {
  s_.clear();
  if (id > 0x7FFFFFFFu) return false;
  const ResourceItem* item = FindResourceItem(ResKind::String, static_cast<int>(id));
  if (item == nullptr || item->data == nullptr || item->size == 0) return false;
  const char* text = static_cast<const char*>(item->data);
  // The search stays within the item's size, since a text may fill the item without a terminator.
  const void* nul = std::memchr(text, 0, item->size);
  const std::size_t length =
      nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : item->size;
  s_ = Utf8ToUtf16(std::string_view(text, length));
  // A resource that exists but holds an empty text answers false as well.
  return !s_.empty();
}
