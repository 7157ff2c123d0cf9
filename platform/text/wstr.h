// Wide-string functions of the system's vocabulary over WCHAR (char16_t).
//
// The names are the usual C runtime and kernel names, declared as char16_t
// overloads in the global namespace, so they live beside (and never replace)
// the wchar_t functions of the C library. Comparisons are ordinal; the
// case-insensitive ones compare after a simple one-to-one case mapping of
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters (to lower
// case, as _wcsicmp does). Number parsing always uses the C locale.
#pragma once

// The C library's wide functions come first, so that std:: keeps naming only
// them (libstdc++ takes the address of std::wcstol and friends).
#include <cwchar>
#include <cwctype>
#include <cstddef>

#include "platform/text/wintypes.h"

// Length, copy and concatenation. Pointers must be valid, as in the C library.
std::size_t wcslen(const char16_t* s);
std::size_t wcsnlen(const char16_t* s, std::size_t max);
char16_t* wcscpy(char16_t* dst, const char16_t* src);
// Copies at most n characters; pads with NULs when src is shorter; like the C
// function it does not terminate when src has n or more characters.
char16_t* wcsncpy(char16_t* dst, const char16_t* src, std::size_t n);
char16_t* wcscat(char16_t* dst, const char16_t* src);
// Appends at most n characters of src and always terminates.
char16_t* wcsncat(char16_t* dst, const char16_t* src, std::size_t n);

// Ordinal comparison: <0, 0 or >0.
int wcscmp(const char16_t* a, const char16_t* b);
int wcsncmp(const char16_t* a, const char16_t* b, std::size_t n);
int _wcsicmp(const char16_t* a, const char16_t* b);
int _wcsnicmp(const char16_t* a, const char16_t* b, std::size_t n);

// Searching; the terminator itself can be found by wcschr and wcsrchr.
const char16_t* wcschr(const char16_t* s, char16_t c);
char16_t* wcschr(char16_t* s, char16_t c);
const char16_t* wcsrchr(const char16_t* s, char16_t c);
char16_t* wcsrchr(char16_t* s, char16_t c);
const char16_t* wcsstr(const char16_t* s, const char16_t* find);
char16_t* wcsstr(char16_t* s, const char16_t* find);

// Simple case mapping of one UTF-16 unit (characters without a one-to-one
// mapping in the covered blocks are returned unchanged). Pass a char16_t:
// an int argument is ambiguous with the C library's wint_t versions.
char16_t towupper(char16_t c);
char16_t towlower(char16_t c);
bool iswspace(char16_t c);
bool iswdigit(char16_t c);

// Upper- or lower-cases a terminated text in place; returns it.
char16_t* _wcsupr(char16_t* s);
char16_t* _wcslwr(char16_t* s);

// Kernel string functions. A null pointer counts as the empty text for
// lstrlenW; lstrcpynW copies at most max - 1 characters and always terminates
// when max > 0.
int lstrlenW(LPCWSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int max);
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);

// Numbers in the C locale. Leading white space and a sign are accepted;
// wcstol saturates at the 32-bit LONG range, as the system's long is 32 bits
// (the C library's wcstol would use 64 bits here); base 0 detects 0x and 0.
// _wtoi saturates too instead of being undefined on overflow.
LONG wcstol(const char16_t* s, char16_t** end, int base);
ULONG wcstoul(const char16_t* s, char16_t** end, int base);
double wcstod(const char16_t* s, char16_t** end);
int _wtoi(const char16_t* s);
LONG _wtol(const char16_t* s);
double _wtof(const char16_t* s);
