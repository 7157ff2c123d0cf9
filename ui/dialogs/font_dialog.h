// The font choice (dialog 146 "Настройка шрифта"): one font description
// edited by face, size in points, bold, italic, underline and character
// set, with a sample drawn in the font the controls describe.
//
// Of the description only lfHeight (tenths of a point), lfWeight (700 bold,
// 400 normal), lfItalic, lfUnderline, lfCharSet and lfFaceName are read
// and written; every other field passes through unchanged.
#pragma once

#include "dialogkit/system_dialog.h"
#include "platform/fw/combo_box.h"
#include "platform/fw/controls.h"
#include "platform/gdi/gdi_types.h"
#include "res/text_entry.h"

// One character set of the font dialog's list.
struct CharsetRow {
  const TextEntry* text;  // the shown name
  BYTE value;             // lfCharSet
};
inline constexpr int kCharsetCount = 9;
extern const CharsetRow kCharsets[kCharsetCount];
// The row of lfCharSet value, the first ("Default") when none has it.
const CharsetRow& CharsetEntry(BYTE value);

// The largest size in points the dialog writes; a larger typed size is cut
// to it (and a negative one raised to 0) before it becomes tenths.
inline constexpr int kMaxFontPoints = 999;

class DlgFont : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 146;
  static constexpr int kFace = 1028;
  static constexpr int kSize = 1029;
  static constexpr int kBold = 1030;
  static constexpr int kItalic = 1031;
  static constexpr int kUnderline = 1032;
  static constexpr int kSample = 1033;
  static constexpr int kCharset = 1034;

  // Edits a copy of *font, written back by OK.
  DlgFont(LOGFONTW* font, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The controls into the working copy (the read step), which it answers.
  const LOGFONTW& ReadControls();
  const LOGFONTW& GetWorking() const { return working_; }

  CComboBox Faces;
  CComboBox Sizes;
  CComboBox Charsets;
  CButton Bold;
  CButton Italic;
  CButton Underline;

 protected:
  const CommandTable* GetCommandTable() const override;
  void OnPaint() override;

 private:
  // The working copy into the controls.
  void ShowFont();
  // A control changed: the sample is drawn again.
  void OnChanged();

  LOGFONTW* target_;
  LOGFONTW working_;
};

// Runs the dialog over parent: 0 after OK (the description written back),
// -1 otherwise.
int RunFontDialog(LOGFONTW* font, CWnd* parent);
