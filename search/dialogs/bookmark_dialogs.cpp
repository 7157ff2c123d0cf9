/*
 * Runs two modal dialogs over a bookmark store: a sorted list of its records, and an editor for
 * one record with its voice note. Adding and editing in the list both go through RunBookmarkProps
 * on a local record, so the store changes only after that dialog ends with OK. List lines carry
 * record indexes, which tie a selection to the store; every change is followed by Fill, which
 * rebuilds lines and buttons together. In the editor, recording_ governs the buttons, and file_
 * and path_, set when recording starts, are read again when it stops.
 */
#include "search/dialogs/bookmark_dialogs.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "core/settings.h"
#include "core/shell_services.h"
#include "mapdata/map_engine.h"
#include "platform/gdi/afxgdi.h"
#include "platform/os/files.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/ctl_button.h"
#include "platform/wm/ctl_listbox.h"
#include "render/map_renderer_base.h"
#include "render/point_signs.h"
#include "res/strings_search.h"
#include "search/dialogs/sorted_lines.h"
#include "search/mapped_file_cache.h"
#include "search/sound_recorder.h"

namespace {

constexpr int kListExtent = 864;
constexpr int kNameText = 128;
constexpr int kRadiusText = 260;
// The last number tried for an automatic recording name. The "%04d" pattern pads to four digits
// but doesn't cut, so this one gives "ksnd10000.wav".
constexpr int kLastFreeNumber = 10000;

SettingsPair* SettingsOf(MapEngine* engine) { return engine != nullptr ? engine->GetSettings() : nullptr; }

// The length test asks for at least one character before the extension: "a.wav" (5) passes, a bare
// ".wav" (4) doesn't. It also keeps name + n - 4 inside the string.
bool EndsWithWav(const WCHAR* name) {
  const std::size_t n = wcslen(name);
  return n > 4 && _wcsicmp(name + n - 4, u".wav") == 0;
}

bool FileExists(const WCHAR* path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A typed name of a new recording: a plain file name that leaves room for
// ".wav" in its field.
bool IsPlainSoundName(const WCHAR* name) {
  // 75 characters plus the 4 of ".wav" and the terminator make 80, exactly the size of file_. An
  // empty name passes too; OnRecord then picks a numbered one.
  if (wcslen(name) > static_cast<std::size_t>(DlgBookmarkProps::kMaxSoundName)) return false;
  return wcschr(name, u'\\') == nullptr && wcschr(name, u'/') == nullptr && wcsstr(name, u"..") == nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The bookmark list

DlgBookmarks::DlgBookmarks(std::int16_t sign, BookmarkStoreBase* store, int* index, std::int32_t x, std::int32_t y,
                           SettingsPair* settings, MapEngine* engine, CWnd* parent)
    : SystemDialog(kTemplateId, parent),
      settings_(settings),
      engine_(engine),
      sign_(sign),
      store_(store),
      index_(index),
      x_(x),
      y_(y) {
  if (index_ != nullptr) *index_ = -1;
}

BOOL DlgBookmarks::OnInitDialog() {
  SystemDialog::OnInitDialog();
  List.SubclassDlgItem(kList, this);
  RECT r{};
  GetWindowRect(&r);
  // SWP_NOSIZE makes the call ignore the two zeros given as size, so the window only moves 3
  // pixels to the right.
  SetWindowPos(nullptr, r.left + 3, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  List.SetHorizontalExtent(kListExtent);
  Fill();
  return TRUE;
}

// Lines are sorted by name, so a line number is not a record index; the index comes from the
// line's data. Callers must expect -1 when nothing is selected.
int DlgBookmarks::SelectedRecord() const {
  const int line = List.GetCurSel();
  return line >= 0 ? static_cast<int>(List.GetItemData(line)) : -1;
}

void DlgBookmarks::Fill() {
  // The position has to be read before ResetContent, which drops the selection. With no selection,
  // as on the first fill, the top line is taken.
  int keep = List.GetCurSel();
  if (keep < 0) keep = 0;
  List.ResetContent();
  List.EnableWindow(FALSE);
  const int count = store_ != nullptr ? store_->Points().Count() : 0;
  List.Reserve(count);
  for (int i = 0; i < count; ++i) {
    const PointRecord* record = store_->Points().At(i);
    WCHAR name[kNameChars + 1] = {};
    // strnlen bounds the read to the field, since a name that fills it has no terminating zero.
    ToWide(record->name, static_cast<int>(strnlen(record->name, sizeof record->name)), name, kNameChars + 1);
    InsertSorted(List, name, static_cast<DataListBox::Value>(i));
  }
  List.EnableWindow(TRUE);
  if (List.GetCount() > 0) List.SetCurSel(std::min(keep, List.GetCount() - 1));
  // A list box sends no LBN_SELCHANGE when code sets the selection, so the buttons must be updated
  // by hand here.
  EnablingRule();
}

void DlgBookmarks::EnablingRule() {
  const int index = SelectedRecord();
  const PointRecord* record = store_ != nullptr ? store_->Points().At(index) : nullptr;
  // Without a store, or with a route mark selected, this is false and both buttons go grey. OnEdit
  // and OnDelete repeat the role test themselves and don't rely on the buttons.
  const BOOL bookmark = record != nullptr && record->role == 0;
  if (CWnd* edit = GetDlgItem(kEdit)) edit->EnableWindow(bookmark);
  if (CWnd* remove = GetDlgItem(kDelete)) remove->EnableWindow(bookmark);
}

// The new record takes the sign and place given to the constructor. It lives on the stack until
// OK, so Cancel leaves the store untouched, and a refused Add shows a message and skips the
// refill.
void DlgBookmarks::OnAdd() {
  if (store_ == nullptr) return;
  PointRecord record;
  PointRecord::Init(&record);
  record.sign = sign_;
  record.x = x_;
  record.y = y_;
  if (RunBookmarkProps(store_, &record, engine_, this) != IDOK) return;
  if (store_->Add(&record) == nullptr) {
    ShowError(txt::kBookmarkNotAdded);
    return;
  }
  Fill();
}

void DlgBookmarks::OnEdit() {
  if (index_ != nullptr) *index_ = -1;
  const int index = SelectedRecord();
  const PointRecord* record = store_ != nullptr ? store_->Points().At(index) : nullptr;
  if (record == nullptr || record->role != 0) return;
  // The properties dialog writes into this copy, not into the stored record, so Cancel needs no
  // undoing.
  PointRecord copy = *record;
  if (RunBookmarkProps(store_, &copy, engine_, this) != IDOK) return;
  // The edited record goes back with inside cleared, whatever the stored one held.
  copy.inside = 0;
  store_->Replace(index, &copy);
  Fill();
}

void DlgBookmarks::OnDelete() {
  if (index_ != nullptr) *index_ = -1;
  const int index = SelectedRecord();
  const PointRecord* record = store_ != nullptr ? store_->Points().At(index) : nullptr;
  // Route marks belong to the route: they go with it, never from here.
  if (record == nullptr || record->role != 0) return;
  store_->Points().RemoveAt(index);
  // The removal works on the point list directly rather than through a method of the store, so the
  // change mark is set here by hand. The Fill that follows is needed because the lines still carry
  // indexes from before the removal.
  store_->Modified = 1;
  Fill();
}

// Route marks may be chosen as well as bookmarks. With no line selected the dialog still ends with
// IDOK but the out index is -1, so the opener has to check the index and not only the result.
void DlgBookmarks::OnOK() {
  if (index_ != nullptr) *index_ = SelectedRecord();
  EndDialog(IDOK);
}

void DlgBookmarks::OnCancel() {
  if (index_ != nullptr) *index_ = -1;
  EndDialog(IDCANCEL);
}

void DlgBookmarks::OnDestroy() {
  if (List.m_hWnd != nullptr) List.ResetContent();
  SystemDialog::OnDestroy();
}

// The table is built on the first call and shared by all instances. It links to the base class
// table for commands not listed here. A double click only reruns the enabling rule; it doesn't
// choose the record.
const CommandTable* DlgBookmarks::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgBookmarks>(kAdd, &DlgBookmarks::OnAdd),
      Command<DlgBookmarks>(kEdit, &DlgBookmarks::OnEdit),
      Command<DlgBookmarks>(kDelete, &DlgBookmarks::OnDelete),
      ControlNotify<DlgBookmarks>(kList, LBN_SELCHANGE, &DlgBookmarks::EnablingRule),
      ControlNotify<DlgBookmarks>(kList, LBN_DBLCLK, &DlgBookmarks::EnablingRule),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

// ---------------------------------------------------------------------------
// A bookmark's properties

const DlgBookmarkProps::FormatRow DlgBookmarkProps::kFormatRows[12] = {
    {u"11 kHz, Mono,   8-bit", WAVE_FORMAT_1M08}, {u"11 kHz, Stereo, 8-bit", WAVE_FORMAT_1S08},
    {u"11 kHz, Mono,  16-bit", WAVE_FORMAT_1M16}, {u"11 kHz, Stereo,16-bit", WAVE_FORMAT_1S16},
    {u"22 kHz, Mono,   8-bit", WAVE_FORMAT_2M08}, {u"22 kHz, Stereo, 8-bit", WAVE_FORMAT_2S08},
    {u"22 kHz, Mono,  16-bit", WAVE_FORMAT_2M16}, {u"22 kHz, Stereo,16-bit", WAVE_FORMAT_2S16},
    {u"44 kHz, Mono,   8-bit", WAVE_FORMAT_4M08}, {u"44 kHz, Stereo, 8-bit", WAVE_FORMAT_4S08},
    {u"44 kHz, Mono,  16-bit", WAVE_FORMAT_4M16}, {u"44 kHz, Stereo,16-bit", WAVE_FORMAT_4S16},
};

DlgBookmarkProps::DlgBookmarkProps(BookmarkStoreBase* store, PointRecord* record, CWnd* parent)
    : SystemDialog(kTemplateId, parent), recorder_(CreateSoundRecorder()), store_(store), record_(record) {}

DlgBookmarkProps::~DlgBookmarkProps() = default;

BOOL DlgBookmarkProps::OnInitDialog() {
  SystemDialog::OnInitDialog();
  Name.SubclassDlgItem(kName, this);
  Radius.SubclassDlgItem(kRadius, this);
  NewSound.SubclassDlgItem(kNewSound, this);
  Signs.SubclassDlgItem(kSigns, this);
  Sounds.SubclassDlgItem(kSounds, this);
  Formats.SubclassDlgItem(kFormats, this);
  if (IsSmallScreen() != 0) {
    if (CWnd* keyboard = GetDlgItem(kKeyboard)) keyboard->ShowWindow(SW_HIDE);
  }
  // Stops typing at the limit that OnRecord checks again through IsPlainSoundName.
  NewSound.SetLimitText(kMaxSoundName);
  const int kinds = GetSignKindCount();
  const int kind = record_ != nullptr ? CommandToSignKind(record_->sign) : 0;
  for (int k = 0; k < kinds; ++k) {
    ResString name;
    const int entry = Signs.AddString(GetSignKindName(k, &name));
    if (entry < 0) continue;
    // The kind is stored with the entry, so later reads don't depend on the entry's position
    // matching the kind number.
    Signs.SetItemData(entry, static_cast<DWORD_PTR>(k));
    if (k == kind) Signs.SetCurSel(entry);
  }
  if (record_ != nullptr) {
    WCHAR name[DlgBookmarks::kNameChars + 1] = {};
    ToWide(record_->name, static_cast<int>(strnlen(record_->name, sizeof record_->name)), name,
           DlgBookmarks::kNameChars + 1);
    Name.SetWindowText(name);
  }
  Name.SetFocus();
  SoundFill();
  WCHAR radius[16];
  swprintf(radius, 16, u"%d", record_ != nullptr ? static_cast<int>(record_->radius) : 0);
  Radius.SetWindowText(radius);
  // Must come before FormatFill, which selects the row equal to the recorder's current format.
  // waveFormat_ itself has to be set before the dialog runs.
  if (recorder_ != nullptr) recorder_->SetFormat(static_cast<DWORD>(waveFormat_));
  FormatFill();
  EnablingRule();
  GetDlgHelper().Init(this, 1);
  return FALSE;  // the focus is on the name
}

void DlgBookmarkProps::SoundFill() {
  Sounds.ResetContent();
  ResString none;
  none.Load(txt::kNoSound);
  // This entry must stay at position 0: OnPlay, OnStop and OnOK all treat only positions above 0
  // as real files. It is also the whole list when there is no sound cache.
  Sounds.AddString(none.GetText());
  Sounds.SetCurSel(0);
  MappedFileCache* cache = store_ != nullptr ? store_->GetSoundCache() : nullptr;
  if (cache == nullptr) return;
  std::u16string pattern = cache->Folder();
  // A trailing separator is dropped so that the pattern has exactly one: both "Snd" and "Snd\"
  // give "Snd\*.*".
  if (!pattern.empty() && (pattern.back() == u'\\' || pattern.back() == u'/')) pattern.pop_back();
  pattern += u"\\*.*";
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW(pattern.c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && EndsWithWav(found.cFileName)) {
        names.emplace_back(found.cFileName);
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  // The platform lists in no fixed order; the list is by name, case aside.
  std::sort(names.begin(), names.end(),
            [](const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
  // One wide character for each byte of the field, plus the terminator. sizeof doesn't evaluate
  // its operand, so a null record_ does no harm on this line.
  WCHAR current[sizeof record_->sound + 1] = {};
  if (record_ != nullptr) {
    ToWide(record_->sound, static_cast<int>(strnlen(record_->sound, sizeof record_->sound)), current,
           static_cast<int>(std::size(current)));
  }
  for (const std::u16string& name : names) {
    const int entry = Sounds.AddString(name.c_str());
    // Names match without regard to case. If the record's file is not in the folder, position 0
    // stays selected, and OK then stores an empty sound name.
    if (entry >= 0 && current[0] != 0 && _wcsicmp(name.c_str(), current) == 0) Sounds.SetCurSel(entry);
  }
}

void DlgBookmarkProps::FormatFill() {
  if (recorder_ == nullptr) return;
  Formats.ResetContent();
  for (const FormatRow& row : kFormatRows) {
    // Only formats the recorder reports are offered, so a row's position in the combo box may
    // differ from its place in kFormatRows; the bit kept with the entry identifies it. If the
    // current format matches no offered row, nothing is selected.
    if ((recorder_->GetFormats() & row.bit) == 0) continue;
    const int entry = Formats.AddString(row.text);
    if (entry < 0) continue;
    Formats.SetItemData(entry, row.bit);
    if (row.bit == recorder_->GetFormat()) Formats.SetCurSel(entry);
  }
}

// While a recording runs, Stop is the only one of these controls left enabled. OK and Cancel are
// greyed as well, so the dialog isn't closed by them in the middle of a recording. Call this after
// every change of recording_.
void DlgBookmarkProps::EnablingRule() {
  const bool recorder = recorder_ != nullptr;
  auto enable = [this](int id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kFormats, recorder && !recording_);
  enable(kSounds, !recording_);
  enable(kStop, recorder && recording_);
  enable(kRecord, recorder && !recording_);
  enable(kPlay, !recording_);
  enable(IDOK, !recording_);
  enable(IDCANCEL, !recording_);
}

void DlgBookmarkProps::ApplyFormat() {
  if (recorder_ == nullptr) return;
  const int entry = Formats.GetCurSel();
  if (entry >= 0) recorder_->SetFormat(static_cast<DWORD>(Formats.GetItemData(entry)));
  // The value is read back from the recorder, so the dialog keeps the format the recorder reports
  // even when no row is selected. Without a recorder, waveFormat_ stays as the opener set it.
  waveFormat_ = static_cast<int>(recorder_->GetFormat());
}

void DlgBookmarkProps::OnPlay() {
  const int entry = Sounds.GetCurSel();
  MappedFileCache* cache = store_ != nullptr ? store_->GetSoundCache() : nullptr;
  // Covers both no selection (-1) and the "no voice note" entry (0).
  if (entry < 1 || cache == nullptr) return;
  WCHAR name[260] = {};
  Sounds.GetLBText(entry, name);
  cache->Play(cache->Get(name));
}

// Settles the format, the file name and the full path before any state changes, so each early
// return leaves the dialog idle. file_ and path_ must then stay unchanged until OnStop has used
// them.
void DlgBookmarkProps::OnRecord() {
  MappedFileCache* cache = store_ != nullptr ? store_->GetSoundCache() : nullptr;
  if (cache == nullptr || recorder_ == nullptr || recording_) return;
  ApplyFormat();
  WCHAR typed[80] = {};
  NewSound.GetWindowText(typed, 80);
  if (!IsPlainSoundName(typed)) {
    ShowError(txt::kBadSoundName);
    return;
  }
  const std::u16string folder = cache->Folder();
  if (typed[0] != 0) {
    swprintf(file_, std::size(file_), u"%s.wav", typed);
  } else {
    file_[0] = 0;
    // Takes the first free number: with ksnd0001.wav and ksnd0002.wav present, the result is
    // ksnd0003.wav. If every number is taken, file_ stays empty and no recording starts.
    for (int n = 1; n <= kLastFreeNumber; ++n) {
      WCHAR candidate[80];
      swprintf(candidate, std::size(candidate), u"ksnd%04d.wav", n);
      if (!FileExists((folder + candidate).c_str())) {
        wcscpy(file_, candidate);
        break;
      }
    }
    if (file_[0] == 0) return;
  }
  const std::u16string path = folder + file_;
  // path_ holds 260 characters with the terminator, so a path of 260 or more is turned down before
  // the copy.
  if (path.size() >= std::size(path_)) return;
  wcscpy(path_, path.c_str());
  // The cached note of that name lets its file go, so that it can be
  // written.
  cache->Close(file_);
  recording_ = true;
  EnablingRule();
  // A nonzero result counts as failure: the flag is taken back and the buttons return to their
  // idle state.
  if (recorder_->Start(m_hWnd, path_) != 0) {
    recording_ = false;
    EnablingRule();
  }
}

// Reached from the Stop button and from the full-buffer message. Whichever comes second finds
// recording_ false and does nothing.
void DlgBookmarkProps::OnStop() {
  if (!recording_ || recorder_ == nullptr) return;
  recorder_->StopAndSave();
  MappedFileCache* cache = store_ != nullptr ? store_->GetSoundCache() : nullptr;
  if (FileExists(path_)) {
    int entry = Sounds.FindStringExact(0, file_);
    // A position above 0 means the name was already listed, so the file was recorded over:
    // OnRecord closed its cached copy and it has to be reopened. A new name gets a line of its
    // own. Either way the note ends up selected, ready for OK to store.
    if (entry > 0) {
      if (cache != nullptr) cache->Reopen(file_);
    } else {
      entry = Sounds.AddString(file_);
    }
    if (entry >= 0) Sounds.SetCurSel(entry);
  }
  recording_ = false;
  EnablingRule();
}

LRESULT DlgBookmarkProps::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MM_WIM_DATA) {
    // The recorder was started with this window's handle, which is how its buffer message arrives
    // here.
    OnStop();
    return 0;
  }
  return SystemDialog::WindowProc(message, wParam, lParam);
}

void DlgBookmarkProps::OnKeyboard() { RunVirtualKeyboard(&Name, this); }

void DlgBookmarkProps::OnSignChange() {
  // The repaint brings the preview back through OnDrawItem, which reads the newly selected sign.
  if (CWnd* preview = GetDlgItem(kSignPreview)) preview->Invalidate(TRUE);
}

void DlgBookmarkProps::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  if (id != kSignPreview || dis == nullptr) {
    SystemDialog::OnDrawItem(id, dis);
    return;
  }
  HBRUSH window = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  // The background is painted before the checks below, so without an engine, a renderer or a
  // selected sign the preview is blank instead of keeping old pixels.
  FillRect(dis->hDC, &dis->rcItem, window);
  DeleteObject(window);
  const int entry = Signs.GetCurSel();
  if (engine_ == nullptr || engine_->Renderer == nullptr || entry < 0) return;
  const RECT& r = dis->rcItem;
  engine_->Renderer->DrawSign(CDC::FromHandle(dis->hDC), SignKindToCommand(static_cast<int>(Signs.GetItemData(entry))),
                              r.left, r.top, r.right, r.bottom, 0xFFFFFF);
}

// The only place where the record is written. Fields are read from the controls as they stand, and
// nothing here refuses the input.
void DlgBookmarkProps::OnOK() {
  if (record_ == nullptr) {
    EndDialog(IDOK);
    return;
  }
  ApplyFormat();
  WCHAR name[kNameText + 1] = {};
  Name.GetWindowText(name, kNameText + 1);
  // Clearing the whole field first leaves no remains of a longer old name behind a shorter new
  // one. The sound field below is treated the same way.
  std::memset(record_->name, 0, sizeof record_->name);
  FromWide(name, static_cast<int>(wcslen(name)), record_->name, static_cast<int>(sizeof record_->name));
  const int sign = Signs.GetCurSel();
  // Without a selected sign, kind 0 is used.
  record_->sign = static_cast<std::int16_t>(SignKindToCommand(sign >= 0 ? static_cast<int>(Signs.GetItemData(sign)) : 0));
  WCHAR sound[260] = {};
  const int entry = Sounds.GetCurSel();
  if (entry > 0) Sounds.GetLBText(entry, sound);
  std::memset(record_->sound, 0, sizeof record_->sound);
  FromWide(sound, static_cast<int>(wcslen(sound)), record_->sound, static_cast<int>(sizeof record_->sound));
  MappedFileCache* cache = store_ != nullptr ? store_->GetSoundCache() : nullptr;
  // The handle is looked up again so that it belongs to the name just stored; with no note or no
  // cache it is 0.
  record_->soundHandle = sound[0] != 0 && cache != nullptr ? cache->HandleOf(cache->Get(sound)) : 0;
  WCHAR radius[kRadiusText + 1] = {};
  Radius.GetWindowText(radius, kRadiusText + 1);
  // _wtol reads the leading number only: "-50" gives -50, "12abc" gives 12, and an empty or
  // non-numeric text gives 0.
  record_->radius = static_cast<std::int32_t>(_wtol(radius));
  EndDialog(IDOK);
}

const CommandTable* DlgBookmarkProps::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgBookmarkProps>(kPlay, &DlgBookmarkProps::OnPlay),
      Command<DlgBookmarkProps>(kRecord, &DlgBookmarkProps::OnRecord),
      Command<DlgBookmarkProps>(kStop, &DlgBookmarkProps::OnStop),
      Command<DlgBookmarkProps>(kKeyboard, &DlgBookmarkProps::OnKeyboard),
      ControlNotify<DlgBookmarkProps>(kSigns, CBN_SELCHANGE, &DlgBookmarkProps::OnSignChange),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

// The engine and wave format must be handed over before DoModal, because OnInitDialog passes the
// format to the recorder. The setting is saved only after IDOK, so a format picked in a cancelled
// dialog is forgotten.
int RunBookmarkProps(BookmarkStoreBase* store, PointRecord* record, MapEngine* engine, CWnd* parent) {
  SettingsPair* pair = SettingsOf(engine);
  auto dialog = std::make_unique<DlgBookmarkProps>(store, record, parent);
  dialog->SetEngine(engine);
  dialog->SetWaveFormat(GetSettingInt(pair, "FormSound", 0, 1, kSettingsByKey));
  const int result = static_cast<int>(dialog->DoModal());
  if (result == IDOK) SetSettingInt(pair, "FormSound", dialog->GetWaveFormat(), kSettingsByKey);
  return result;
}
