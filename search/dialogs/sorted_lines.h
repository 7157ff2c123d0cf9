// The sorted lists of the search dialogs. Their list boxes carry values
// beside their lines (DataListBox), which keeps no sort style of its own,
// so the lines are put in order here: by their text ignoring case
// (_wcsicmp), a line equal to others after them.
#pragma once

#include "dialogkit/data_list_box.h"
#include "platform/text/wintypes.h"

// Inserts the line where the order puts it; its position, -1 when the list
// refuses it.
int InsertSorted(DataListBox& list, LPCWSTR text, DataListBox::Value value);
