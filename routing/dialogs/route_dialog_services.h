// The shared choosers that the routing dialogs open: the colour and font
// choices and the one-line input. The application
// installs them in the RouteDialogChoosers service slot; a chooser left
// empty behaves as one that could not be made, and the dialogs disable the
// buttons that would open it.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"

class CWnd;
class BookmarkStoreBase;
class DataListBox;
struct PointRecord;

struct RouteDialogChoosers {
  // 0 after OK with the value written back, -1 otherwise (unchanged).
  int (*chooseColour)(COLORREF* colour, CWnd* parent) = nullptr;
  int (*chooseFont)(LOGFONTW* font, CWnd* parent) = nullptr;
  // true after OK, the text zero-terminated within size; false otherwise.
  bool (*input)(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size) = nullptr;
  // The bookmark properties dialog on a record with the bookmark store and
  // the "FormSound" value (read and written back on OK): 1 after OK.
  int (*editPoint)(PointRecord* record, BookmarkStoreBase* store, int* formSound, CWnd* parent) = nullptr;
};

namespace routedlg {

int ChooseColour(COLORREF* colour, CWnd* parent);
int ChooseFont(LOGFONTW* font, CWnd* parent);
bool RunInputDialog(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size);
bool HasColourChooser();
bool HasFontChooser();
bool HasInput();
bool HasPointEditor();
int EditPoint(PointRecord* record, BookmarkStoreBase* store, int* formSound, CWnd* parent);

// At least one character above the blank.
bool HasVisibleChar(const WCHAR* text);
// Asks for a name with the caption and prompt, starting with text, until
// the user gives one with a visible character (each refusal says so with
// the message refused) or cancels: true with the name in text.
bool AskName(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size, int refusedId,
             const WCHAR* refusedFallback);
// Inserts the line at its place in ascending order ignoring case (after its
// equals), as a sorted list box would; its position, -1 when refused.
int InsertSorted(DataListBox& list, const WCHAR* text, std::uintptr_t value);

// A check box of the dialog: ticked (1) or not (0).
int IsChecked(CWnd* dialog, int id);
void SetChecked(CWnd* dialog, int id, int on);

}  // namespace routedlg
