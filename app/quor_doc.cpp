/*
 * Finds, opens, records and closes map sets for the document. OnNewDocument tries the path saved
 * under KestPath and turns to FindMapSets when that does not open; the menu command goes to
 * FindMapSets directly. FindMapSets gathers candidate paths through the replaceable g_search and
 * opens one through TryMapFolder or OnOpenDocument, which both end in OpenMap. OpenMap hands the
 * path to Holder and records it only after success. The view host's LoadSettings call has to come
 * before Holder replaces or closes the engine, while the view is still attached.
 */
#include "app/quor_doc.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "app/main_frame.h"
#include "app/map_set_dialog.h"
#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/wait_cursor.h"
#include "mapdata/map_config.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "mapdata/viewport.h"
#include "platform/fw/view.h"
#include "platform/fw/win_app.h"
#include "platform/os/files.h"
#include "platform/os/module.h"
#include "platform/os/path.h"
#include "platform/shell/shell.h"
#include "platform/wm/winuser.h"
#include "res/command_ids.h"

namespace {

constexpr const WCHAR* kConfigName = u"config.cdf";
constexpr int kPathSize = 260;

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// The main window: the frame, else the application's main window.
CWnd* MainWindow() {
  if (CMainFrame* frame = GetMainFrame()) return frame;
  return AfxGetMainWnd();
}

// The first view of the document as the map's host.
MapHost* FirstViewHost(CDocument* doc) {
  // The cast gives null when the view is not a MapHost, so callers test the result before
  // redrawing.
  POSITION pos = doc->GetFirstViewPosition();
  CView* view = doc->GetNextView(pos);
  return dynamic_cast<MapHost*>(view);
}

// Whether the folder entry (system path) is a symbolic link.
bool IsSymbolicLink(const std::u16string& path) {
  // lstat looks at the link itself, where stat would follow it. An entry that cannot be examined
  // counts as no link and is searched like a plain folder.
  const std::string native = NativePath(path.c_str());
  struct stat st {};
  return !native.empty() && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Walks base + sub depth first. sub is empty or ends with a backslash, so the pieces join without
// further separators. The find handle stays open during the recursion, one for each level being
// walked.
void SearchFolder(std::vector<CString>* list, const std::u16string& base, const std::u16string& sub,
                  const WCHAR* pattern, const WCHAR* name, int depth) {
  const std::u16string search = base + sub + pattern;
  if (search.size() >= static_cast<std::size_t>(kPathSize)) return;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(search.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::u16string entry(data.cFileName);
    // In a do-while loop, continue jumps to the condition, so FindNextFileW still advances past a
    // skipped entry.
    if (entry.empty() || entry == u"." || entry == u"..") continue;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // Hidden folders and links stay out, and the depth is bounded.
      if (entry[0] == u'.' || depth >= kMapSearchDepth) continue;
      const std::u16string folder = sub + entry + u"\\";
      if (base.size() + folder.size() >= static_cast<std::size_t>(kPathSize)) continue;
      // A link could lead back to a parent folder or show the same files under a second path.
      if (IsSymbolicLink(base + sub + entry)) continue;
      SearchFolder(list, base, folder, pattern, name, depth + 1);
    } else if (CompareNameNoCase(entry, name) == 0) {
      const std::u16string path = base + sub + entry;
      if (path.size() < static_cast<std::size_t>(kPathSize)) list->push_back(CString(path.c_str()));
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

}  // namespace

void FindConfigFiles(std::vector<CString>* list, const WCHAR* root, const WCHAR* sub, const WCHAR* pattern,
                     const WCHAR* name) {
  if (list == nullptr || root == nullptr || pattern == nullptr || name == nullptr) return;
  std::u16string base(root);
  // Drops one trailing separator before adding its own, so "\data" and "\data\" both give
  // "\data\", and a bare "\" stays "\".
  if (!base.empty() && IsSeparator(base.back())) base.pop_back();
  // Absolute paths: the root's folder and a separator.
  base += u"\\";
  SearchFolder(list, base, sub != nullptr ? std::u16string(sub) : std::u16string(), pattern, name, 0);
}

// FWR_STORAGE, when set and not empty, replaces the program folder and HOME altogether, even if
// none of its parts is usable. Parts are split at colons: "/a::/b/" gives "/a", "" and "/b/", of
// which "/a" and "/b" remain as roots.
std::vector<CString> GetStorageRoots() {
  std::vector<std::string> natives;
  if (const char* storage = std::getenv("FWR_STORAGE"); storage != nullptr && *storage != 0) {
    std::string all(storage);
    std::size_t start = 0;
    while (start <= all.size()) {
      const std::size_t end = all.find(':', start);
      natives.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  } else {
    natives.push_back(ProgramFolderNative());
    if (const char* home = std::getenv("HOME")) natives.push_back(home);
  }
  std::vector<CString> roots;
  for (std::string n : natives) {
    if (n.empty() || n[0] != '/') continue;  // absolute paths only
    while (n.size() > 1 && n.back() == '/') n.pop_back();
    const CString root(SystemPathFromNative(n).c_str());
    bool seen = false;
    for (const CString& r : roots) seen = seen || r == root;
    if (!seen) roots.push_back(root);
  }
  return roots;
}

std::vector<CString> SearchStorageRoots() {
  std::vector<CString> paths;
  for (const CString& root : GetStorageRoots()) {
    std::vector<CString> found;
    FindConfigFiles(&found, root, u"", u"*.*", kConfigName);
    for (CString& f : found) {
      // One root may lie inside another, such as a program folder below HOME, and then the same
      // file is found twice. The first find keeps its place.
      bool seen = false;
      for (const CString& p : paths) seen = seen || p == f;
      if (!seen) paths.push_back(std::move(f));
    }
  }
  return paths;
}

namespace {

MapSetSearch g_search = &SearchStorageRoots;

}  // namespace

MapSetSearch SetMapSetSearch(MapSetSearch search) {
  MapSetSearch previous = g_search;
  // The pointer is never left null, so FindMapSets can call it without a test.
  g_search = search != nullptr ? search : &SearchStorageRoots;
  return previous;
}

// ---------------------------------------------------------------------------

CQuorDoc::CQuorDoc() = default;

CQuorDoc::~CQuorDoc() = default;

MapHost* CQuorDoc::GetViewHost() const {
  // Only a view that is still one of the document's: a view being destroyed
  // has left the list already.
  if (Holder.Viewport == nullptr) return nullptr;
  // The stored viewport pointer is only compared with the listed views until one matches; it is
  // not followed before that.
  for (CView* view : m_viewList) {
    if (dynamic_cast<MapViewport*>(view) == Holder.Viewport) return Holder.Viewport;
  }
  return nullptr;
}

// Nothing goes through an archive: OnOpenDocument opens the map set through Holder instead.
void CQuorDoc::Serialize(CArchive& /*ar*/) {}

BOOL CQuorDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  WCHAR kestPath[kPathSize + 1] = {};
  WCHAR settingsPath[kPathSize];
  if (GetProgramFilePath(u"setglb.txt", settingsPath, kPathSize) == 0 && FileExists(settingsPath)) {
    SettingsFile settings;
    if (settings.Load(settingsPath, 768, 768) == 0) settings.GetWideString("KestPath", u"", kestPath, kPathSize + 1);
  }
  // tried has three outcomes: 1 ends here, 0 means no usable saved path, and -1 means the file
  // exists but did not load. Only -1 passes the path on as failed.
  const int tried = kestPath[0] != 0 ? TryMapFolder(kestPath, 1) : 0;
  if (tried == 1) {
    SetTitle(GetEngine() != nullptr ? GetEngine()->GetMapTitle() : nullptr);
    return TRUE;
  }
  if (FindMapSets(this, 0, tried == -1 ? kestPath : nullptr) != 1) return FALSE;
  SetTitle(GetEngine() != nullptr ? GetEngine()->GetMapTitle() : nullptr);
  return TRUE;
}

int CQuorDoc::TryMapFolder(const WCHAR* path, int fullPath) {
  WCHAR config[kPathSize];
  if (path != nullptr) {
    std::u16string p(path);
    if (fullPath == 0) p = p + u"\\" + kConfigName;
    // The limit counts the terminating zero, so 259 characters is the longest path that fits
    // config.
    if (p.size() >= static_cast<std::size_t>(kPathSize)) return 0;
    std::memcpy(config, p.c_str(), (p.size() + 1) * sizeof(WCHAR));
  } else if (GetProgramFilePath(kConfigName, config, kPathSize) != 0) {
    return 0;
  }
  if (!FileExists(config)) return 0;
  if (OpenMap(config) != 0) return -1;
  if (GetEngine() != nullptr) SetTitle(GetEngine()->GetMapTitle());
  return 1;
}

int CQuorDoc::OpenMap(const WCHAR* configPath) {
  WCHAR module[kPathSize] = {};
  GetModuleFileNameW(nullptr, module, kPathSize);
  // The open map set's view settings are kept before it is replaced.
  if (GetEngine() != nullptr && GetViewHost() != nullptr) GetViewHost()->LoadSettings(0);
  if (Holder.Open(configPath, module) != 0) return -1;
  // Written after Holder.Open has succeeded, so a map set that fails to load does not replace the
  // remembered one. GetEngine is used untested below, which relies on a successful Open leaving an
  // engine.
  RegSetProductString(u"ExePath", module, -1);
  RegSetProductString(u"MapPath", configPath, -1);
  SetSettingString(GetEngine()->GetSettings(), "KestPath", configPath, kSettingsGlobal);
  return 0;
}

BOOL CQuorDoc::OnOpenDocument(LPCWSTR path) {
  if (OpenMap(path) == 0) {
    SetTitle(GetEngine()->GetMapTitle());
    return TRUE;
  }
  // No map set is open any more: the caption says so and the frame repaints.
  SetTitle(nullptr);
  if (CWnd* main = MainWindow(); main != nullptr && main->m_hWnd != nullptr) {
    main->InvalidateRect(nullptr, TRUE);
    main->PostMessage(WM_PAINT);
  }
  return FALSE;
}

void CQuorDoc::OnCloseDocument() {
  // GetViewHost needs the view still in the document's list, so this precedes both Holder.Close
  // and the base class's close.
  if (GetViewHost() != nullptr) GetViewHost()->LoadSettings(0);
  Holder.Close();
  CDocument::OnCloseDocument();
}

void CQuorDoc::SetTitle(LPCWSTR name) {
  WCHAR caption[512];
  std::u16string text = u"Fellwayrover";
  if (name != nullptr) text = text + u" - " + name;
  // 511 characters and the terminating zero fill caption exactly; a longer title is cut.
  if (text.size() > 511) text.resize(511);
  std::memcpy(caption, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  if (CWnd* main = MainWindow(); main != nullptr && main->m_hWnd != nullptr) main->SetWindowText(caption);
}

void CQuorDoc::OnOpenMapSet() { FindMapSets(this, 1); }

void CQuorDoc::OnUpdateOpenMapSet(CCmdUI* ui) { ui->Enable(TRUE); }

const CommandTable* CQuorDoc::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<CQuorDoc>(cmd::kOpenMapSet, &CQuorDoc::OnOpenMapSet, &CQuorDoc::OnUpdateOpenMapSet),
  };
  // Both tables are static, so the returned pointer stays valid. Commands not listed here continue
  // to the base class's table.
  static const CommandTable table{entries, std::size(entries), CDocument::GetCommandTable()};
  return &table;
}

// ---------------------------------------------------------------------------

int FindMapSets(CQuorDoc* doc, int interactive, const WCHAR* failed) {
  if (doc == nullptr) return 0;
  std::u16string current;
  if (MapEngine* engine = doc->GetEngine(); engine != nullptr && engine->GetMapTitle() != nullptr) {
    // No separator is added, so MapFolder has to end with one for the comparison with the found
    // paths to match. The text is copied because the engine may be replaced later.
    current = std::u16string(engine->MapFolder) + kConfigName;
  }
  if (doc->GetEngine() != nullptr && doc->GetViewHost() != nullptr) doc->GetViewHost()->LoadSettings(0);

  // The search over every storage root, under the wait cursor.
  std::vector<CString> paths;
  {
    WaitCursor cursor;
    paths = g_search();
  }

  // A single find at start-up is taken without asking; the menu command shows the chooser even for
  // one.
  if (interactive == 0 && paths.size() == 1) {
    if (failed == nullptr || paths[0].CompareNoCase(failed) != 0) doc->TryMapFolder(paths[0], 1);
    return 1;
  }

  // Entries for the map sets that load: title, then the path in quotes.
  std::vector<CString> labels;
  // Runs backwards so that erasing a path does not move those still to be visited. Inserting
  // labels at the front keeps both lists in step: with A, B, C and B unreadable, both end as A, C.
  for (std::size_t i = paths.size(); i-- > 0;) {
    MapConfig config;
    if (config.Load(paths[i]) != 0) {
      paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    WCHAR title[81] = {};
    // strnlen bounds the read, so a title that fills its array without a terminating zero is not
    // overrun.
    ToWide(config.Title, static_cast<int>(strnlen(config.Title, sizeof config.Title)), title, 81);
    labels.insert(labels.begin(), CString(title) + u"-'" + paths[i] + u"'");
  }

  int preselected = -1;
  for (std::size_t i = 0; i < paths.size() && !current.empty(); ++i) {
    if (paths[i].CompareNoCase(current.c_str()) == 0) {
      preselected = static_cast<int>(i);
      break;
    }
  }

  int result = 0;
  int chosen = -1;
  {
    // The block ends the dialog's life, and with it the modal guard it holds, before a map set is
    // opened.
    DlgMapOpen dialog(MainWindow());
    dialog.Entries = &labels;
    dialog.Selected = preselected;
    result = static_cast<int>(dialog.DoModal());
    chosen = dialog.Selected;
  }

  // OK can be pressed with nothing selected, which leaves chosen at -1 and is handled like a
  // cancel.
  if (result == IDOK && chosen >= 0 && chosen < static_cast<int>(paths.size())) {
    doc->OnOpenDocument(paths[static_cast<std::size_t>(chosen)]);
    if (interactive != 0) {
      doc->UpdateAllViews(nullptr);
      if (MapHost* host = FirstViewHost(doc)) host->RedrawNow();
    }
    return 1;
  }
  // Cancelled with a map set still open: repaint it and report success. With none open, the input
  // panel is lowered and 0 lets start-up end.
  if (doc->GetEngine() != nullptr) {
    doc->UpdateAllViews(nullptr);
    if (MapHost* host = FirstViewHost(doc)) host->RedrawNow();
    return 1;
  }
  CWnd* main = MainWindow();
  SHSipPreference(main != nullptr ? main->m_hWnd : nullptr, SIP_FORCEDOWN);
  return 0;
}
