// The class library's string: UTF-16 text of WCHAR, always terminated.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/text/wintypes.h"

class CString {
 public:
  CString() = default;
  CString(LPCWSTR text);  // NOLINT: implicit as in the class library; null is empty
  CString(LPCWSTR text, int length);
  CString(WCHAR ch, int repeat = 1);
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCWSTR text);
  CString& operator=(WCHAR ch);

  // UTF-8 text (resource tables hold their texts that way).
  static CString FromUtf8(const char* text);
  std::string ToUtf8() const;

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  LPCWSTR GetString() const { return s_.c_str(); }
  operator LPCWSTR() const { return s_.c_str(); }  // NOLINT: as in the class library
  const std::u16string& str() const { return s_; }

  // Index outside the text: GetAt gives 0 and SetAt does nothing.
  WCHAR GetAt(int index) const;
  void SetAt(int index, WCHAR ch);
  WCHAR operator[](int index) const { return GetAt(index); }

  // A writable buffer of at least minLength characters (plus the
  // terminator). ReleaseBuffer ends the writing: the length becomes newLength
  // or, for -1, the length up to the first terminator.
  LPWSTR GetBuffer(int minLength = 0);
  LPWSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  CString& operator+=(const CString& text);
  CString& operator+=(LPCWSTR text);
  CString& operator+=(WCHAR ch);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCWSTR b);
  friend CString operator+(LPCWSTR a, const CString& b);
  friend CString operator+(const CString& a, WCHAR b);

  // Ordinal, and ignoring case (simple one-to-one case mapping).
  int Compare(LPCWSTR text) const;
  int CompareNoCase(LPCWSTR text) const;
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

  // Parts; counts are clipped to the text.
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  // Index of the first match at or after start, -1 when none.
  int Find(WCHAR ch, int start = 0) const;
  int Find(LPCWSTR text, int start = 0) const;
  int ReverseFind(WCHAR ch) const;
  // Replaces every occurrence; returns how many were replaced.
  int Replace(LPCWSTR from, LPCWSTR to);
  int Replace(WCHAR from, WCHAR to);

  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim();
  CString& MakeUpper();
  CString& MakeLower();

  // printf-style with the platform's rules (%s wide, %S 8-bit; see
  // platform/text/wformat.h); the text grows as needed.
  void Format(LPCWSTR format, ...);
  void FormatV(LPCWSTR format, std::va_list args);
  void AppendFormat(LPCWSTR format, ...);

  // The string resource id; false (and the text empty) when it is missing.
  bool LoadString(UINT id);

 private:
  std::u16string s_;
};
