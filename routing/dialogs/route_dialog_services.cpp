/*
 * Opens the choosers for the routing dialogs and holds their small list and check box helpers.
 * Colour, font and input requests go to the RouteDialogChoosers slot first and to the dialog kit
 * when the slot has no entry. The matching Has functions test the same two places, so a button is
 * enabled just when one of them has a chooser. The point editor has no such second place.
 */
#include "routing/dialogs/route_dialog_services.h"

#include "core/messages.h"
#include "core/service_slot.h"
#include "dialogkit/common_dialogs.h"
#include "dialogkit/data_list_box.h"
#include "platform/fw/cstring.h"
#include "platform/fw/wnd.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/winuser.h"

namespace routedlg {

namespace {
const RouteDialogChoosers& Choosers() { return GetService<RouteDialogChoosers>(); }
}  // namespace

// Each chooser of this slot, else the shared one of the dialog kit.
int ChooseColour(COLORREF* colour, CWnd* parent) {
  if (colour == nullptr) return -1;
  if (Choosers().chooseColour != nullptr) return Choosers().chooseColour(colour, parent);
  // The leading :: is needed: without it the name would find this function again and recurse
  // without end.
  return ::ChooseColour(colour, parent);
}

int ChooseFont(LOGFONTW* font, CWnd* parent) {
  if (font == nullptr) return -1;
  if (Choosers().chooseFont != nullptr) return Choosers().chooseFont(font, parent);
  return ::ChooseFont(font, parent);
}

bool RunInputDialog(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size) {
  if (text == nullptr || size < 1) return false;
  if (Choosers().input != nullptr) return Choosers().input(caption, prompt, text, size);
  return ::RunInputDialog(caption, prompt, text, size);
}

bool HasColourChooser() {
  return Choosers().chooseColour != nullptr || GetService<CommonDialogs>().chooseColour != nullptr;
}
bool HasFontChooser() { return Choosers().chooseFont != nullptr || GetService<CommonDialogs>().chooseFont != nullptr; }
bool HasInput() { return Choosers().input != nullptr || GetService<CommonDialogs>().input != nullptr; }
bool HasPointEditor() { return Choosers().editPoint != nullptr; }

int EditPoint(PointRecord* record, BookmarkStoreBase* store, int* formSound, CWnd* parent) {
  if (record == nullptr || Choosers().editPoint == nullptr) return 0;
  // 0 thus stands for no editor as well as for an edit not confirmed.
  return Choosers().editPoint(record, store, formSound, parent);
}

bool HasVisibleChar(const WCHAR* text) {
  if (text == nullptr) return false;
  for (; *text != 0; ++text) {
    // Spaces, tabs and other control characters do not count, so a name of three blanks is
    // refused; a no-break space (160) passes.
    if (*text > 32) return true;
  }
  return false;
}

bool AskName(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size, int refusedId,
             const WCHAR* refusedFallback) {
  for (;;) {
    // The buffer is not reset between rounds, so a refused text is what the next round starts
    // with.
    if (!RunInputDialog(caption, prompt, text, size)) return false;
    // Ends the text within the buffer before it is scanned, whatever the chooser wrote: with size
    // 257 this is element 256.
    text[size - 1] = 0;
    if (HasVisibleChar(text)) return true;
    ShowError(refusedId, refusedFallback);
  }
}

int InsertSorted(DataListBox& list, const WCHAR* text, std::uintptr_t value) {
  const WCHAR* t = text != nullptr ? text : u"";
  const int count = list.GetCount();
  int at = 0;
  CString line;
  while (at < count) {
    list.GetText(at, line);
    // Stopping only at a greater line puts equals in order of arrival: "b" into "a", "B", "c" goes
    // to position 2. The scan relies on the lines already being in this order.
    if (_wcsicmp(line.GetString(), t) > 0) break;
    ++at;
  }
  return list.InsertString(at, t, value);
}

int IsChecked(CWnd* dialog, int id) {
  if (dialog == nullptr || dialog->m_hWnd == nullptr) return 0;
  // The third, undetermined state of a check box also reads as 0.
  return SendDlgItemMessageW(dialog->m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void SetChecked(CWnd* dialog, int id, int on) {
  if (dialog == nullptr || dialog->m_hWnd == nullptr) return;
  SendDlgItemMessageW(dialog->m_hWnd, id, BM_SETCHECK, on != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace routedlg
