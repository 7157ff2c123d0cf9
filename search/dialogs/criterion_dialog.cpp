/*
 * Edits the scope, radius and bookmark of a search area on a copy, edited_, that the handlers
 * change as the user works. The constructor fills the copy, OnInitDialog shows it, and OnOK checks
 * it before writing it back to the area. The scope decides which controls are enabled, so
 * EnablingRule runs at opening and after a scope change. Scopes travel as the item data of the
 * combo lines, not as line numbers.
 */
#include "search/dialogs/criterion_dialog.h"

#include <cstring>
#include <iterator>
#include <memory>

#include "core/codepage.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "mapdata/maphost.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_updown.h"
#include "res/strings_search.h"
#include "search/bookmark_store_base.h"

namespace {

constexpr int kNameChars = 128;

// Whether a scope uses the radius and the bookmark.
bool UsesRadius(std::int32_t scope) {
  return scope == kScopeWindowCentre || scope == kScopeBookmark || scope == kScopeRoute;
}
bool UsesBookmark(std::int32_t scope) { return scope == kScopeBookmark; }

}  // namespace

// Non-digits are skipped: "1.5" gives 15 and "-50" gives 50; null or a text without digits gives
// 0. Returning as soon as the limit is passed also keeps the multiplication from overflowing on a
// long row of digits.
std::int32_t DigitsValue(const WCHAR* text) {
  std::int32_t value = 0;
  for (const WCHAR* p = text; p != nullptr && *p != 0; ++p) {
    if (*p < u'0' || *p > u'9') continue;
    value = value * 10 + (*p - u'0');
    if (value > kMaxSearchRadius) return kMaxSearchRadius;
  }
  return value;
}

DlgCriterion::DlgCriterion(SearchArea* area, MapHost* host, CWnd* parent)
    : SystemDialog(kTemplateId, parent), area_(area), host_(host) {
  if (area != nullptr) edited_ = area->Settings;
  // The index of a kept bookmark follows its record, wherever it went.
  if (area != nullptr && edited_.BookmarkKept) {
    // The copy was taken before this lookup, so the index found is fetched from the area
    // separately.
    area->FindBookmark();
    edited_.BookmarkIndex = area->Settings.BookmarkIndex;
  }
}

const PointRecord* DlgCriterion::GetBookmark(std::int32_t index) const {
  if (area_ == nullptr || area_->Bookmarks == nullptr) return nullptr;
  const PointRecord* record = area_->Bookmarks->Points().At(index);
  // A record whose sign is 0 counts as no bookmark: ShowBookmarkName shows the "not chosen" text
  // for it, and OnOK refuses it in the bookmark scope.
  return record != nullptr && record->sign != 0 ? record : nullptr;
}

BOOL DlgCriterion::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Scope.SubclassDlgItem(kScope, this);
  Radius.SubclassDlgItem(kRadius, this);
  Spin.SubclassDlgItem(kSpin, this);
  const int count = area_ != nullptr ? area_->GetScopeCount() : 0;
  int chosen = 0;
  for (int i = 0; i < count; ++i) {
    const std::int32_t scope = area_->ScopeAt(i);
    const WCHAR* name = area_->GetScopeName(scope);
    const int line = Scope.AddString(name != nullptr ? name : u"");
    if (line < 0) continue;
    Scope.SetItemData(line, static_cast<DWORD_PTR>(scope));
    if (scope == edited_.Scope) chosen = line;
  }
  Scope.SetCurSel(chosen);
  if (Scope.GetCount() > 0) edited_.Scope = static_cast<std::int32_t>(Scope.GetItemData(chosen));
  WCHAR radius[16];
  swprintf(radius, 16, u"%d", static_cast<int>(edited_.Radius));
  Radius.SetWindowText(radius);
  ShowBookmarkName();
  Spin.SetBuddy(&Radius);
  // The range goes before the position, because the up-down control limits a position to the range
  // it has.
  Spin.SetRange32(0, kMaxSearchRadius);
  Spin.SetPos32(edited_.Radius);
  EnablingRule();
  return TRUE;
}

void DlgCriterion::ShowBookmarkName() {
  WCHAR name[kNameChars + 1] = {};
  const PointRecord* record = GetBookmark(edited_.BookmarkIndex);
  if (record != nullptr) {
    // The length is bounded by the array, so a name that fills it without a terminator isn't read
    // past its end.
    ToWide(record->name, static_cast<int>(strnlen(record->name, sizeof record->name)), name, kNameChars + 1);
  } else {
    ResString none;
    none.Load(txt::kBookmarkNotChosen);
    wcsncpy(name, none.GetText(), kNameChars);
  }
  SetDlgItemText(kBookmarkName, name);
}

void DlgCriterion::EnablingRule() {
  Radius.EnableWindow(UsesRadius(edited_.Scope));
  Spin.EnableWindow(UsesRadius(edited_.Scope));
  if (CWnd* button = GetDlgItem(kBookmark)) button->EnableWindow(UsesBookmark(edited_.Scope));
  if (CWnd* name = GetDlgItem(kBookmarkName)) name->EnableWindow(UsesBookmark(edited_.Scope));
}

void DlgCriterion::OnScopeChange() {
  const int line = Scope.GetCurSel();
  if (line >= 0) edited_.Scope = static_cast<std::int32_t>(Scope.GetItemData(line));
  EnablingRule();
}

void DlgCriterion::OnChooseBookmark() {
  if (host_ == nullptr || area_ == nullptr || area_->Bookmarks == nullptr) return;
  // The list in choosing mode copies the chosen record out; its index is
  // where that record is now.
  PointRecord chosen;
  PointRecord::Init(&chosen);
  if (host_->ShowBookmarks(&chosen, 0, 0, this) != 0) return;
  const PointRecordArray& points = area_->Bookmarks->Points();
  // Coordinates and the full name field must match; of identical records the first is taken, and
  // with no match the index stays -1, which reads as no bookmark.
  edited_.BookmarkIndex = -1;
  for (int i = 0; i < points.Count(); ++i) {
    const PointRecord* p = points.At(i);
    if (p->x == chosen.x && p->y == chosen.y && std::memcmp(p->name, chosen.name, sizeof chosen.name) == 0) {
      edited_.BookmarkIndex = i;
      break;
    }
  }
  ShowBookmarkName();
}

void DlgCriterion::OnSpinDelta(NMHDR* header, LRESULT* result) {
  auto* step = reinterpret_cast<NMUPDOWN*>(header);
  // The control applies the changed delta after this returns, so a delta of 1 moves by 10. From
  // 32750 the step to 32760 passes; from 32760 the step to 32770 is refused, as a nonzero result
  // blocks the change.
  step->iDelta *= kSpinStep;
  // A step past the largest radius is refused, the value kept.
  *result = static_cast<long long>(step->iPos) + step->iDelta > kMaxSearchRadius ? 1 : 0;
}

void DlgCriterion::OnOK() {
  WCHAR text[kNameChars + 1] = {};
  Radius.GetWindowText(text, kNameChars + 1);
  edited_.Radius = DigitsValue(text);
  const PointRecord* bookmark = GetBookmark(edited_.BookmarkIndex);
  // The check comes before the writes to the area, so a refused OK leaves the area's settings as
  // they were. Other scopes accept a missing bookmark, and SetBookmark then gets null.
  if (edited_.Scope == kScopeBookmark && bookmark == nullptr) {
    ShowError(txt::kNoBookmarkChosenForArea);
    return;
  }
  if (area_ != nullptr) {
    area_->Settings.Scope = edited_.Scope;
    area_->Settings.Radius = edited_.Radius;
    area_->SetBookmark(edited_.BookmarkIndex, bookmark);
  }
  EndDialog(IDOK);
}

const CommandTable* DlgCriterion::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgCriterion>(kBookmark, &DlgCriterion::OnChooseBookmark),
      ControlNotify<DlgCriterion>(kScope, CBN_SELCHANGE, &DlgCriterion::OnScopeChange),
      Notification<DlgCriterion>(kSpin, UDN_DELTAPOS, &DlgCriterion::OnSpinDelta),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

int RunCriterionDialog(SearchArea* area, MapHost* host, CWnd* parent) {
  if (area == nullptr) return -1;
  auto dialog = std::make_unique<DlgCriterion>(area, host, parent);
  return dialog->DoModal() == IDOK ? 0 : 1;
}
