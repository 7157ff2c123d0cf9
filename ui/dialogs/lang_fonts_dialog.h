// The language set and the interface fonts (dialog 505 "Настройка языка и
// шрифтов"): the language set that every later 8-bit conversion uses, and
// the font description of the dialogs' or the help line's element, changed
// in place in the main frame's fonts. The opener re-creates the fonts,
// writes "fonts.cdf" and applies them after OK.
#pragma once

#include "core/resstring.h"
#include "dialogkit/system_dialog.h"
#include "platform/fw/combo_box.h"

class FrameFonts;

// The name of language set 1, 2 or 3 into text; an empty text for any other
// number.
void GetLangSetName(int set, ResString* text);
// The name of interface element 0, 1 or 2 into text; " " for any other.
void GetUiElementName(ResString* text, int element);
// -1 for every index.
inline int ReturnMinusOne(int /*index*/) { return -1; }

class DlgLangFonts : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 505;
  static constexpr int kLangSets = 1284;
  static constexpr int kElements = 1283;
  static constexpr int kFont = 1000;

  // Keeps the template's fonts: the dialog is where the interface font is
  // chosen.
  explicit DlgLangFonts(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The language set becomes the selected entry's (kept without one); ends
  // with 1.
  void OnOK() override;
  // The font dialog on the selected element's description.
  void OnFont();

  // Set by the opener before the run.
  FrameFonts* Fonts = nullptr;

  CComboBox LangSets;
  CComboBox Elements;

 protected:
  const CommandTable* GetCommandTable() const override;
};
