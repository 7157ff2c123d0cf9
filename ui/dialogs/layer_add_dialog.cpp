/*
 * Finds layer folders on disk and connects them to the map engine, or disconnects layers it
 * already has. In the add dialog, Fill scans the data folder, loads a record from each complete
 * folder and gives it to Found, while the list lines carry bare pointers to those records. Such a
 * pointer is good only until the next Fill. The delete dialog carries layer numbers instead and
 * looks the layer up again on OK. Both reach the engine through the host each time and cope with
 * its absence.
 */
#include "ui/dialogs/layer_add_dialog.h"

#include <iterator>
#include <memory>

#include "core/fileutil.h"
#include "core/messages.h"
#include "core/resstring.h"
#include "core/stream.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "platform/wm/winuser.h"
#include "res/strings_search.h"
#include "res/strings_ui.h"

namespace {

constexpr int kListExtent = 512;
constexpr int kFoundRoom = 128;
constexpr int kPathSize = 520;
// A folder is listed only when all three exist, and the same list decides which files are deleted.
const WCHAR* const kLayerFiles[] = {u"mvect.cdf", u"mlay.cdf", u"mdom.cdf"};
// The folder name must fit a record's FileStem whole: a cut name would
// name another folder.
constexpr int kStemLength = static_cast<int>(sizeof(LayerRecord::FileStem) / sizeof(WCHAR)) - 1;

// A layer name as a terminated text (the record's field need not end).
void NameOf(const LayerRecord* record, WCHAR* out, int size) {
  // The count passed on includes the terminator, so n + 1 lets a name that fills the whole field
  // through without reading beyond it.
  const int n = static_cast<int>(sizeof record->Name / sizeof(WCHAR));
  lstrcpynW(out, record->Name, size < n + 1 ? size : n + 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// DlgLayerAdd

DlgLayerAdd::DlgLayerAdd(MapHost* host, CWnd* parent) : SystemDialog(kTemplateId, parent), host_(host) {}

MapEngine* DlgLayerAdd::Engine() const { return host_ != nullptr ? host_->GetEngine() : nullptr; }

LayerRecord* DlgLayerAdd::RecordAt(int i) const {
  if (i < 0 || i >= List.GetCount()) return nullptr;
  // The line's data is the address of a record owned by Found, so the result must not be kept
  // across a Fill.
  return reinterpret_cast<LayerRecord*>(List.GetItemData(i));
}

void DlgLayerAdd::FolderPath(const LayerRecord* record, const WCHAR* file, WCHAR* out, int size) const {
  MapEngine* engine = Engine();
  // Leaves an empty text, not an unset buffer, when there is no engine.
  out[0] = 0;
  if (engine == nullptr) return;
  lstrcpynW(out, engine->DataFolder, size);
  int n = lstrlenW(out);
  // Dropping a trailing separator first avoids a double one: a data folder "\Maps\" with stem
  // "Roads" and file "mlay.cdf" gives "\Maps\Roads\mlay.cdf".
  if (n > 0 && (out[n - 1] == u'\\' || out[n - 1] == u'/')) out[n - 1] = 0;
  AppendWide(out, size, u"\\");
  AppendWide(out, size, record->FileStem);
  if (file != nullptr) {
    AppendWide(out, size, u"\\");
    AppendWide(out, size, file);
  }
}

BOOL DlgLayerAdd::OnInitDialog() {
  SystemDialog::OnInitDialog();
  if (List.m_hWnd == nullptr) List.SubclassDlgItem(kList, this);
  List.SetHorizontalExtent(kListExtent);
  Fill();
  return TRUE;
}

int DlgLayerAdd::Fill() {
  // The lines go before the records, so no line is left pointing at a record that RemoveAll has
  // freed.
  List.ResetContent();
  Found.RemoveAll();
  CWnd* deleteButton = GetDlgItem(kDeleteFiles);
  // Disabled up front, so every early return below leaves the button off along with the empty
  // list.
  if (deleteButton != nullptr) deleteButton->EnableWindow(FALSE);
  MapEngine* engine = Engine();
  if (engine == nullptr || engine->Closed != 0) return 0;
  if (Found.Allocate(kFoundRoom, kFoundRoom, 1) != 0) return 0;

  WCHAR pattern[kPathSize];
  lstrcpynW(pattern, engine->DataFolder, kPathSize);
  int n = lstrlenW(pattern);
  if (n > 0 && (pattern[n - 1] == u'\\' || pattern[n - 1] == u'/')) pattern[n - 1] = 0;
  AppendWide(pattern, kPathSize, u"\\*.*");

  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    // In this do-while loop, continue jumps to the FindNextFileW condition, so a skipped entry
    // still moves the search on.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
    if (lstrcmpW(data.cFileName, u".") == 0 || lstrcmpW(data.cFileName, u"..") == 0) continue;
    if (lstrlenW(data.cFileName) > kStemLength) continue;
    auto record = std::make_unique<LayerRecord>();
    // FolderPath builds its paths from the stem, so the folder's name has to be in the record
    // before the file checks.
    lstrcpynW(record->FileStem, data.cFileName, kStemLength + 1);
    bool complete = true;
    WCHAR path[kPathSize];
    for (const WCHAR* file : kLayerFiles) {
      FolderPath(record.get(), file, path, kPathSize);
      if (FileExists(path) == 0) complete = false;
    }
    if (!complete) continue;
    FolderPath(record.get(), u"mlay.cdf", path, kPathSize);
    FileHandle file;
    if (file.OpenRead(path) != 0) continue;
    const int read = LoadLayerRecord(&file, record.get());
    // Closed before the result is looked at, so a failed read does not keep the file open.
    file.Close();
    if (read != 0) continue;
    // The folder's name, not the one stored in its record, is what the
    // engine connects.
    lstrcpynW(record->FileStem, data.cFileName, kStemLength + 1);
    if (engine->Layers.CanAddLayer(record.get(), &engine->Config) == 0) continue;
    // Until Add succeeds the unique_ptr still owns the record and frees it on continue. After
    // success Found owns it, and the release below prevents a second delete.
    if (Found.Add(record.get()) != 0) continue;
    LayerRecord* kept = record.release();
    WCHAR name[64];
    NameOf(kept, name, 64);
    int at = 0;
    for (; at < List.GetCount(); ++at) {
      WCHAR other[64];
      NameOf(reinterpret_cast<LayerRecord*>(List.GetItemData(at)), other, 64);
      if (lstrcmpiW(other, name) > 0) break;
    }
    List.InsertString(at, name, reinterpret_cast<DataListBox::Value>(kept));
  } while (FindNextFileW(find, &data));
  FindClose(find);

  if (List.GetCount() > 0) {
    List.SetCurSel(0);
    if (deleteButton != nullptr) deleteButton->EnableWindow(TRUE);
  }
  return List.GetCount();
}

void DlgLayerAdd::OnDeleteFiles() {
  LayerRecord* record = RecordAt(List.GetCurSel());
  if (record == nullptr) return;
  WCHAR folder[kPathSize];
  FolderPath(record, nullptr, folder, kPathSize);
  WCHAR question[kMessageBufferSize];
  ResString text;
  text.Load(txt::kAskDeleteLayerFiles);
  swprintf(question, kMessageBufferSize, text.GetText(), folder);
  ResString caption;
  caption.Load(txt::kAttention);
  // Any answer other than Yes, including a message box that fails, deletes nothing.
  if (MessageBoxW(nullptr, question, caption.GetText(), MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) != IDYES) return;

  bool failed = false;
  for (const WCHAR* file : kLayerFiles) {
    WCHAR path[kPathSize];
    FolderPath(record, file, path, kPathSize);
    // A file that is already gone does not count as a failure. The loop goes on after one, so the
    // remaining files are still tried.
    if (FileExists(path) != 0 && !DeleteFileW(path)) failed = true;
  }
  // Removed only when empty: a folder with other files stays.
  RemoveDirectoryW(folder);
  if (failed) ShowError(txt::kCannotDeleteLayerFiles, folder);
  // Comes last because it frees the record used above. It reads the disk again, so a folder that
  // lost even one of the three files is no longer listed.
  Fill();
}

void DlgLayerAdd::OnOK() {
  LayerRecord* record = RecordAt(List.GetCurSel());
  MapEngine* engine = Engine();
  if (record == nullptr || engine == nullptr) {
    EndDialog(IDCANCEL);
    return;
  }
  // A refused folder has been reported; the list stays for another choice.
  if (engine->AddLayerFolder(record->FileStem) != 0) return;
  EndDialog(IDOK);
}

const CommandTable* DlgLayerAdd::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgLayerAdd>(kDeleteFiles, &DlgLayerAdd::OnDeleteFiles),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}

// ---------------------------------------------------------------------------
// DlgLayerDelete

DlgLayerDelete::DlgLayerDelete(MapHost* host, CWnd* parent) : SystemDialog(kTemplateId, parent), host_(host) {}

MapEngine* DlgLayerDelete::Engine() const { return host_ != nullptr ? host_->GetEngine() : nullptr; }

BOOL DlgLayerDelete::OnInitDialog() {
  SystemDialog::OnInitDialog();
  if (List.m_hWnd == nullptr) List.SubclassDlgItem(kList, this);
  List.SetHorizontalExtent(kListExtent);
  Fill();
  return TRUE;
}

void DlgLayerDelete::Fill() {
  MapEngine* engine = Engine();
  if (engine == nullptr) return;
  List.ResetContent();
  // Missing records are skipped, so a line's index may differ from the layer's index; this is why
  // each line carries the layer's number.
  for (int i = 0; i < engine->GetLayerCount(); ++i) {
    const LayerRecord* record = engine->GetLayer(i);
    if (record == nullptr) continue;
    WCHAR name[64];
    NameOf(record, name, 64);
    // Index -1 appends, which keeps the engine's order. The step through an unsigned 32-bit value
    // stops a negative number from being sign-extended in a wider item value; OnOK reverses it, so
    // -1 is stored as 0xFFFFFFFF and read back as -1.
    List.InsertString(-1, name, static_cast<DataListBox::Value>(static_cast<std::uint32_t>(record->Id)));
  }
  if (List.GetCount() > 0) List.SetCurSel(0);
}

void DlgLayerDelete::OnOK() {
  MapEngine* engine = Engine();
  const int line = List.GetCurSel();
  if (engine != nullptr && line >= 0) {
    const auto number = static_cast<std::int32_t>(static_cast<std::uint32_t>(List.GetItemData(line)));
    // The number is looked up afresh, and a layer that is no longer there is passed over.
    if (LayerRecord* record = engine->GetLayerByNumber(number)) {
      WCHAR stem[16];
      // The name is copied out so that RemoveLayer is not given a pointer into the very record it
      // is removing.
      lstrcpynW(stem, record->FileStem, kStemLength + 1);
      // Zero means success; on a refusal the line stays in step with the engine's layers.
      if (engine->RemoveLayer(stem) == 0) List.DeleteString(line);
    }
  }
  EndDialog(IDOK);
}
