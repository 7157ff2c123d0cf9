/*
 * Edits a working copy of a font description and paints a sample of it. ShowFont fills the
 * controls once at the start; from then on ReadControls carries their state back into working_.
 * Each control change forces a repaint, and OnPaint itself calls ReadControls, so the sample
 * follows the controls. OnOK reads them once more before writing the caller's description.
 */
#include "ui/dialogs/font_dialog.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "core/resstring.h"
#include "platform/fw/paint_dc.h"
#include "platform/gdi/wingdi.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "res/strings_ui.h"

namespace {

constexpr const WCHAR* kSizes[] = {u"4", u"6", u"8", u"9", u"10", u"12", u"14", u"16", u"18", u"20", u"24", u"28"};
constexpr int kFaceChars = 32;  // lfFaceName, its zero included
constexpr LONG kBoldWeight = 700;
constexpr LONG kNormalWeight = 400;

// Enumeration callback; param carries the combo box to fill. The non-zero result asks for the next
// family, while 0 would end the list early.
int CALLBACK AddFamily(const LOGFONTW* lf, const TEXTMETRICW* /*tm*/, DWORD /*type*/, LPARAM param) {
  auto* faces = reinterpret_cast<CComboBox*>(param);
  if (lf != nullptr && lf->lfFaceName[0] != 0) faces->AddString(lf->lfFaceName);
  return 1;
}

}  // namespace

// Row order matters: ReadControls uses the selected list row as an index into this table, so the
// combo box must show the rows in this order. Row 0 is also the fallback of CharsetEntry.
const CharsetRow kCharsets[kCharsetCount] = {
    {&txt::kCharsetDefault, 1},   {&txt::kCharsetArabic, 178}, {&txt::kCharsetEastEurope, 238},
    {&txt::kCharsetHebrew, 177},  {&txt::kCharsetGreek, 161},  {&txt::kCharsetRussian, 204},
    {&txt::kCharsetTurkish, 162}, {&txt::kCharsetThai, 222},   {&txt::kCharsetVietnamese, 163},
};

const CharsetRow& CharsetEntry(BYTE value) {
  for (const CharsetRow& row : kCharsets) {
    if (row.value == value) return row;
  }
  return kCharsets[0];
}

DlgFont::DlgFont(LOGFONTW* font, CWnd* parent) : SystemDialog(kTemplateId, parent), target_(font), working_{} {
  if (font != nullptr) working_ = *font;
}

BOOL DlgFont::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Faces.SubclassDlgItem(kFace, this);
  Sizes.SubclassDlgItem(kSize, this);
  Charsets.SubclassDlgItem(kCharset, this);
  Bold.SubclassDlgItem(kBold, this);
  Italic.SubclassDlgItem(kItalic, this);
  Underline.SubclassDlgItem(kUnderline, this);
  if (CDC* dc = GetDC()) {
    // With no family name given, the callback gets one font for each family instead of every style
    // of one family.
    EnumFontFamiliesW(dc->GetSafeHdc(), nullptr, &AddFamily, reinterpret_cast<LPARAM>(&Faces));
    ReleaseDC(dc);
  }
  for (const WCHAR* size : kSizes) Sizes.AddString(size);
  for (const CharsetRow& row : kCharsets) {
    ResString name;
    name.Load(*row.text);
    Charsets.AddString(name.GetText());
  }
  ShowFont();
  return TRUE;
}

// Sizes are shown in whole points: a height of 120 shows as 12, and 125 also as 12. Setting a
// combo box's text selects no row, which matters for the character set in ReadControls.
void DlgFont::ShowFont() {
  WCHAR face[kFaceChars];
  wcsncpy(face, working_.lfFaceName, kFaceChars - 1);
  face[kFaceChars - 1] = 0;
  Faces.SetWindowText(face);
  WCHAR size[16];
  swprintf(size, 16, u"%d", static_cast<int>(working_.lfHeight / 10));
  Sizes.SetWindowText(size);
  Bold.SetCheck(working_.lfWeight >= kBoldWeight ? BST_CHECKED : BST_UNCHECKED);
  Italic.SetCheck(working_.lfItalic != 0 ? BST_CHECKED : BST_UNCHECKED);
  Underline.SetCheck(working_.lfUnderline != 0 ? BST_CHECKED : BST_UNCHECKED);
  ResString name;
  name.Load(*CharsetEntry(working_.lfCharSet).text);
  Charsets.SetWindowText(name.GetText());
}

const LOGFONTW& DlgFont::ReadControls() {
  // Before OnInitDialog has attached the controls there is nothing to read, so the description
  // stays as it was given.
  if (Faces.m_hWnd == nullptr) return working_;
  WCHAR face[kFaceChars] = {};
  Faces.GetWindowText(face, kFaceChars);
  // Clears the whole name, so no tail of a longer former name remains; copying at most 31
  // characters then keeps the closing zero.
  std::fill(std::begin(working_.lfFaceName), std::end(working_.lfFaceName), WCHAR{0});
  wcsncpy(working_.lfFaceName, face, kFaceChars - 1);
  WCHAR size[16] = {};
  Sizes.GetWindowText(size, 16);
  // An empty size field keeps the last height, so the sample does not collapse while the user
  // retypes the number.
  if (size[0] != 0) {
    // Cut before multiplying, so that no typed size overflows.
    const LONG points = std::clamp<LONG>(_wtol(size), 0, kMaxFontPoints);
    working_.lfHeight = points * 10;
  }
  // Only two weights come out: a font that arrived with 600 is shown as not bold and leaves as
  // 400.
  working_.lfWeight = Bold.GetCheck() == BST_CHECKED ? kBoldWeight : kNormalWeight;
  working_.lfItalic = Italic.GetCheck() == BST_CHECKED ? 1 : 0;
  working_.lfUnderline = Underline.GetCheck() == BST_CHECKED ? 1 : 0;
  const int row = Charsets.GetCurSel();
  // Without a selected row GetCurSel is negative and lfCharSet is kept. A set missing from the
  // table, though shown under the default name, thus survives OK unless the user picks a row.
  if (row >= 0 && row < kCharsetCount) working_.lfCharSet = kCharsets[row].value;
  return working_;
}

// UpdateWindow paints at once instead of waiting for the message queue to empty.
void DlgFont::OnChanged() {
  Invalidate(TRUE);
  UpdateWindow();
}

void DlgFont::OnPaint() {
  // Created before the early return below, because it validates the update region; without that
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  CWnd* place = GetDlgItem(kSample);
  if (place == nullptr) return;
  RECT r{};
  place->GetWindowRect(&r);
  ScreenToClient(&r);
  LOGFONTW lf = ReadControls();
  const int dpi = GetDeviceCaps(dc.GetSafeHdc(), LOGPIXELSY);
  // Tenths of a point are 1/720 inch, so 12 points at 96 dpi give 120 * 96 / 720 = 16 pixels. The
  // product is taken in 64 bits against overflow. The lower bound of 1 is needed because height 0
  // would make GDI choose a default size.
  lf.lfHeight = std::max<LONG>(1, static_cast<LONG>(static_cast<long long>(lf.lfHeight) * dpi / 720));
  HFONT font = CreateFontIndirectW(&lf);
  const HDC hdc = dc.GetSafeHdc();
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  HBRUSH black = CreateSolidBrush(0x000000);
  // One pixel larger on each side: filled black and then covered by the white sample area, it
  // leaves a thin border.
  const RECT frame{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  FillRect(hdc, &frame, black);
  FillRect(hdc, &r, white);
  HGDIOBJ old = font != nullptr ? SelectObject(hdc, font) : nullptr;
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, 0x000000);
  ResString sample;
  sample.Load(txt::kFontSample);
  ExtTextOutW(hdc, r.left, r.top, ETO_CLIPPED, &r, sample.GetText(), static_cast<UINT>(sample.GetLength()), nullptr);
  // The font has to be out of the device context before it is deleted, so the old one goes back
  // first.
  if (old != nullptr) SelectObject(hdc, old);
  if (font != nullptr) DeleteObject(font);
  DeleteObject(white);
  DeleteObject(black);
}

void DlgFont::OnOK() {
  // Reading again here means OK does not depend on a repaint having happened since the last
  // change.
  ReadControls();
  if (target_ != nullptr) *target_ = working_;
  EndDialog(IDOK);
}

const CommandTable* DlgFont::GetCommandTable() const {
  static const CommandEntry entries[] = {
      ControlNotify<DlgFont>(kBold, BN_CLICKED, &DlgFont::OnChanged),
      ControlNotify<DlgFont>(kItalic, BN_CLICKED, &DlgFont::OnChanged),
      ControlNotify<DlgFont>(kUnderline, BN_CLICKED, &DlgFont::OnChanged),
      ControlNotify<DlgFont>(kFace, CBN_SELCHANGE, &DlgFont::OnChanged),
      ControlNotify<DlgFont>(kFace, CBN_EDITCHANGE, &DlgFont::OnChanged),
      ControlNotify<DlgFont>(kSize, CBN_SELCHANGE, &DlgFont::OnChanged),
      ControlNotify<DlgFont>(kSize, CBN_EDITCHANGE, &DlgFont::OnChanged),
      ControlNotify<DlgFont>(kCharset, CBN_SELCHANGE, &DlgFont::OnChanged),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

int RunFontDialog(LOGFONTW* font, CWnd* parent) {
  if (font == nullptr) return -1;
  auto dialog = std::make_unique<DlgFont>(font, parent);
  return dialog->DoModal() == IDOK ? 0 : -1;
}
