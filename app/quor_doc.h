// The document: owns the engine holder, finds and opens the map set at
// start-up and on the menu command, records the open one and closes it in
// order.
#pragma once

#include <vector>

#include "mapdata/engine_holder.h"
#include "platform/fw/cstring.h"
#include "platform/fw/document.h"
#include "platform/text/wintypes.h"

class MapEngine;
class MapHost;

class CQuorDoc : public CDocument {
 public:
  CQuorDoc();
  ~CQuorDoc() override;

  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCWSTR path) override;
  void OnCloseDocument() override;
  void Serialize(CArchive& ar) override;

  // The main window's caption: "Fellwayrover" and, with a name,
  // " - " and the name.
  void SetTitle(LPCWSTR name) override;
  // Opens the map set of the configuration path; 0, or -1 (no map set
  // then).
  int OpenMap(const WCHAR* configPath);
  // 1 when the map set opened, 0 when its "config.cdf" does not exist, -1
  // when it failed to load. path null: "config.cdf" beside the program;
  // fullPath 0: path is the folder.
  int TryMapFolder(const WCHAR* path, int fullPath);

  // Command 32856 "Открыть карту...".
  void OnOpenMapSet();
  void OnUpdateOpenMapSet(CCmdUI* ui);
  const CommandTable* GetCommandTable() const override;

  EngineHolder& GetHolder() { return Holder; }
  MapEngine* GetEngine() const { return Holder.GetEngine(); }
  // The view's host: the attached viewport while it is one of the
  // document's views, else none.
  MapHost* GetViewHost() const;

  EngineHolder Holder;
};

// Searches every storage for map sets and lets the user choose one.
// interactive: 1 for the menu command, 0 at start-up. failed: a map set that
// start-up already failed to load (none allowed); when it is the only one
// found it is not loaded again, so its messages show once. 1 when a map set
// is open afterwards or the user went on with the open one, else 0.
int FindMapSets(CQuorDoc* doc, int interactive, const WCHAR* failed = nullptr);

// Appends to list every file named name (case ignored) under root + sub
// (sub ends with "\" or is empty), in the system's path form. Hidden
// folders, symbolic links and folders deeper than the search depth are
// left out; paths over 260 characters are skipped.
void FindConfigFiles(std::vector<CString>* list, const WCHAR* root, const WCHAR* sub, const WCHAR* pattern,
                     const WCHAR* name);
// The roots FindMapSets searches, in the system's path form.
std::vector<CString> GetStorageRoots();
// Every "config.cdf" under the storage roots, each path once.
std::vector<CString> SearchStorageRoots();
// The search FindMapSets runs under the wait cursor; none installs
// SearchStorageRoots again. Returns the previous one.
using MapSetSearch = std::vector<CString> (*)();
MapSetSearch SetMapSetSearch(MapSetSearch search);
// Folder levels FindConfigFiles descends below a root.
inline constexpr int kMapSearchDepth = 6;
