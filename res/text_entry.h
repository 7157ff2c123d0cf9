// A text of the interface, keyed once: its string id and the built-in text
// shown when the string table lacks the id.
//
// Each subsystem lists its texts once, in res/strings_<folder>.h, as
//   #define FWR_<FOLDER>_TEXTS(X) X(kName, id, "UTF-8 text") ...
//   FWR_DECLARE_TEXTS(FWR_<FOLDER>_TEXTS)
// which makes txt::kName {id, u"text"} for the code; res/strings_<folder>.cpp
// puts the same texts into its part of the string table (FWR_TABLE_TEXT of
// res/resource_parts.h), so the table and the built-in text cannot differ.
// A built-in text that differs from its table entry on purpose is declared
// the same way from a second list, FWR_<FOLDER>_VARIANTS, that the table
// leaves out.
#pragma once

#include "platform/text/wintypes.h"

struct TextEntry {
  int id;
  const WCHAR* fallback;
};

// u"" text is the UTF-16 form of the same literal.
#define FWR_TEXT_ENTRY(name, id, text) inline constexpr TextEntry name{id, u"" text};
#define FWR_DECLARE_TEXTS(list) \
  namespace txt { \
  list(FWR_TEXT_ENTRY) \
  }
