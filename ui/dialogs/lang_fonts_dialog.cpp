/*
 * Lets the user pick the language set and open a font chooser for an interface element. Both combo
 * boxes carry the real number of each entry as item data, and the handlers read that number back
 * instead of relying on the line's position. The language set waits for OK, but the font chooser
 * works directly on the opener's FrameFonts, and no copy is kept here to restore.
 */
#include "ui/dialogs/lang_fonts_dialog.h"

#include <iterator>

#include "core/codepage.h"
#include "core/frame_fonts.h"
#include "res/strings_ui.h"
#include "ui/dialogs/chooser_calls.h"

namespace {
// Language sets count from 1, so set 1 is at index 0 here; the elements below count from 0 and
// index their table directly.
const TextEntry* const kLangSetNames[] = {&txt::kLangSetRussian, &txt::kLangSetHebrew, &txt::kLangSetBaltic};
const TextEntry* const kElementNames[] = {&txt::kUiElementDialog, &txt::kUiElementHelp, &txt::kUiElementMainWindow};
// The main window's element (2) is not offered.
constexpr int kOfferedElements = 2;
}  // namespace

void GetLangSetName(int set, ResString* text) {
  if (text == nullptr) return;
  if (set >= 1 && set <= 3) {
    text->Load(*kLangSetNames[set - 1]);
  } else {
    text->Load(0u, u"");
  }
}

void GetUiElementName(ResString* text, int element) {
  if (text == nullptr) return;
  if (element >= 0 && element <= 2) {
    text->Load(*kElementNames[element]);
  } else {
    text->Load(0u, u" ");
  }
}

DlgLangFonts::DlgLangFonts(CWnd* parent) : SystemDialog(kTemplateId, parent, SystemDialog::Fonts::Own) {}

BOOL DlgLangFonts::OnInitDialog() {
  SystemDialog::OnInitDialog();
  if (LangSets.m_hWnd == nullptr) LangSets.SubclassDlgItem(kLangSets, this);
  if (Elements.m_hWnd == nullptr) Elements.SubclassDlgItem(kElements, this);
  LangSets.ResetContent();
  const int current = GetLangSet();
  for (int set = 1; set <= 3; ++set) {
    ResString name;
    GetLangSetName(set, &name);
    // A set whose name loads empty is left out, so a line's index can differ from its set number
    // less one.
    if (name.GetText()[0] == 0) continue;
    const int i = LangSets.AddString(name.GetText());
    if (i < 0) continue;
    LangSets.SetItemData(i, static_cast<DWORD_PTR>(set));
    // If no listed set equals the current one, nothing is selected here, and OK then leaves the
    // set alone.
    if (set == current) LangSets.SetCurSel(i);
  }
  if (Fonts != nullptr) {
    Elements.ResetContent();
    for (int element = 0; element < kOfferedElements; ++element) {
      ResString name;
      GetUiElementName(&name, element);
      const int i = Elements.AddString(name.GetText());
      if (i >= 0) Elements.SetItemData(i, static_cast<DWORD_PTR>(element));
    }
    Elements.SetCurSel(0);
  }
  CWnd* font = GetDlgItem(kFont);
  // The button needs both fonts to change and a chooser to run; OnFont checks Fonts again for
  // itself.
  if (font != nullptr && (Fonts == nullptr || !HasFontChooser())) font->EnableWindow(FALSE);
  return TRUE;
}

void DlgLangFonts::OnFont() {
  if (Fonts == nullptr) return;
  const int i = Elements.GetCurSel();
  if (i < 0) return;
  const auto element = static_cast<int>(Elements.GetItemData(i));
  // The item data is used as an index into specs, so it is checked against that array's count
  // first.
  if (element < 0 || element >= FrameFonts::kCount) return;
  ChooseLayerFont(&Fonts->specs[element], this);
}

void DlgLangFonts::OnOK() {
  const int i = LangSets.GetCurSel();
  if (i >= 0) SetLangSet(static_cast<int>(LangSets.GetItemData(i)));
  EndDialog(IDOK);
}

const CommandTable* DlgLangFonts::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgLangFonts>(kFont, &DlgLangFonts::OnFont),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
