// 8-bit text in the code page of the interface language set, its conversion
// to and from wide text, upper-casing and comparisons, and small 8-bit and
// wide string utilities.
//
// The language set is one program-wide number: 1 Windows-1251 (Cyrillic),
// 2 Windows-1255 (Hebrew), 3 Windows-1257 (Baltic); any other value works as
// 1. The conversion tables are the program's own: sets 1 and 2 cover only the
// letters of their alphabets, every other byte standing for the character of
// the same number, so stored bytes survive a round trip unchanged.
#pragma once

#include "platform/text/wintypes.h"

// Language set.
int GetLangSet();
void SetLangSet(int n);

// One character by the current language set.
WCHAR ByteToWide(BYTE b);
// The byte of a character: its table byte, or its low 8 bits.
BYTE WideToByte(WCHAR c);

// Converts n = min(count, size - 1) units and terminates; a NUL converts like
// any other byte. When n < 1 the destination becomes empty (size >= 1) and n
// is returned; otherwise n is returned. A missing source or destination
// gives 0 with nothing written.
int ToWide(const char* src, int count, WCHAR* dst, int size);
int FromWide(const WCHAR* src, int count, char* dst, int size);
inline int TextToWide(const char* src, int count, WCHAR* dst, int size) { return ToWide(src, count, dst, size); }
inline int TextFromWide(const WCHAR* src, int count, char* dst, int size) { return FromWide(src, count, dst, size); }

// Case by the current language set.
BYTE UpperChar(BYTE c);
void UpperText8(char* text);
// As UpperChar, but under set 1 the two letters with diaeresis (A8, B8) fold
// to the plain letter C5.
BYTE UpperCharForCompare(BYTE c);

// Comparisons after folding (UpperCharForCompare). Results are 0 for a match
// and -1 otherwise; a missing text never matches.
int PrefixNoCase8(const char* text, const char* pattern);
int EqualNoCase8(const char* a, const char* b);
// -1 when either is missing; 0 for an empty pattern; -1 for an empty text;
// mode 0: the pattern must begin the text; any other mode: it may begin at
// any position.
int MatchText8(const char* text, const char* pattern, int mode);
// 2 when either is missing; otherwise the difference of the first unequal
// bytes as signed 8-bit values (0 when the texts are equal).
int CompareText8(const char* a, const char* b);
// Case-insensitive wide comparison (<0, 0, >0), as the platform's _wcsicmp;
// a missing text sorts before any other.
int CompareNoCaseW(const WCHAR* a, const WCHAR* b);

// 8-bit text utilities; blanks are byte 32. A missing text stays missing.
char* SkipSpaces8(char* text);
const char* SkipSpaces8(const char* text);
// The first blank or the end of the text.
char* SkipWord8(char* text);
const char* SkipWord8(const char* text);
// The start of the next word: SkipSpaces8(SkipWord8(text)).
char* NextWord8(char* text);
const char* NextWord8(const char* text);
// Replaces trailing blanks by NULs; length -1 means the text's own length.
void TrimSpacesRight8(char* text, int length);
// Removes trailing blanks, CR and LF.
void TrimRight8(char* text);
// Replaces every CR, LF and TAB by a blank.
void BlankControlChars8(char* text);
// Copies at most size - 1 bytes and terminates; nothing when the two are the
// same or size < 1.
void CopyText8(char* dst, const char* src, int size);
// The value in radix 2..36 (lower-case digits, a minus sign only in radix
// 10, other radixes show the 32-bit pattern) into buf of size bytes (34 hold
// any value); cut to size - 1 and terminated. Returns buf.
char* IntToText8(int value, char* buf, int size, int radix);

// Wide text utilities.
// Appends text after the buffer's content, cut to fit in size characters
// with the terminator; nothing when buffer or text is missing, size < 1 or
// the content already fills size characters.
void AppendWide(WCHAR* buffer, int size, const WCHAR* text);
// The value as eight upper-case hexadecimal digits ("%08.8lX"), cut to
// size - 1 and terminated. Every radix gives hexadecimal.
WCHAR* IntToWideText(DWORD value, WCHAR* buffer, int size, int radix);
