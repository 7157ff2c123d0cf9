// Ids of the string table.
#pragma once

namespace sid {

inline constexpr int kCannotOpenForWrite = 41249;  // "...'%s' для записи"
inline constexpr int kCannotOpenFile = 41250;      // "... файл %s"
inline constexpr int kCannotWriteFile = 41251;
inline constexpr int kCannotSeek = 41252;
inline constexpr int kError = 41253;               // message box caption

}  // namespace sid
