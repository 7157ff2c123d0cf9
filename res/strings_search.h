// The texts of search and bookmarks (see res/text_entry.h).
#pragma once

#include "res/text_entry.h"

#define FWR_SEARCH_TEXTS(X) X(kCannotAddBookmark, 41233, "Невозможно добавить закладку")

// Built-in texts that differ from their table entry: none.
#define FWR_SEARCH_VARIANTS(X)

FWR_DECLARE_TEXTS(FWR_SEARCH_TEXTS)
FWR_DECLARE_TEXTS(FWR_SEARCH_VARIANTS)
