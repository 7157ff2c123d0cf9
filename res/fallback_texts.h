// Built-in texts that code passes together with a string id; shown only when
// the string table lacks the id.
#pragma once

#include "platform/text/wintypes.h"

namespace fallback {

inline constexpr WCHAR kCannotOpenForWrite[] = u"Невозможно открыть файл '%s' для записи";  // 41249
inline constexpr WCHAR kCannotOpenFile[] = u"Невозможно открыть файл %s";                 // 41250
inline constexpr WCHAR kCannotOpenFileAt[] = u"Нельзя открыть файл %s ";                  // 41250, patching a file
inline constexpr WCHAR kCannotWriteFile[] = u"Нельзя записать файл";                      // 41251
inline constexpr WCHAR kCannotSeek[] = u"Нельзя  переместить позицию в файле";            // 41252
inline constexpr WCHAR kError[] = u"Ошибка";                                              // 41253

}  // namespace fallback
