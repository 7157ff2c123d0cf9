/*
 * Puts a line into its place in a list box by binary search, reading just the lines it compares;
 * this works only while the list is already in the same order.
 */
#include "search/dialogs/sorted_lines.h"

#include <vector>

#include "platform/text/wstr.h"

int InsertSorted(DataListBox& list, LPCWSTR text, DataListBox::Value value) {
  if (text == nullptr) text = u"";
  int lo = 0;
  int hi = list.GetCount();
  std::vector<WCHAR> line;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const int length = list.GetTextLen(mid);
    // The zero fill ends the text and makes an empty or unreadable line compare as "".
    line.assign(static_cast<std::size_t>(length > 0 ? length : 0) + 1, 0);
    if (length > 0) list.GetText(mid, line.data());
    if (_wcsicmp(line.data(), text) <= 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return list.InsertString(lo, text, value);
}
