// The document: the map set at start-up from "KestPath" or a search of the
// storage and the chooser, the menu command, what is recorded after an
// open, the caption, and the order of saving at close.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/map_set_dialog.h"
#include "app/tests/app_test_util.h"
#include "core/modal_guard.h"
#include "core/registry.h"
#include "core/settings.h"
#include "platform/display/log.h"
#include "platform/wm/cursor.h"

using namespace apptest;

namespace {

// The chooser's entries and preselection, and what to answer.
struct Chooser {
  std::vector<std::u16string> entries;
  int preselected = -2;
  int runs = 0;
  int modalGuard = 0;
};

// Answers the chooser by picking the entry whose text contains pick (none:
// Cancel; empty: OK without a selection).
void AnswerChooser(Chooser* seen, const char16_t* pick) {
  Answers().answer = [seen, pick](CDialog* dialog, UINT id) -> int {
    if (id != DlgMapOpen::kTemplateId) return IDCANCEL;
    auto* chooser = dynamic_cast<DlgMapOpen*>(dialog);
    if (chooser == nullptr) return IDCANCEL;
    ++seen->runs;
    seen->modalGuard = ModalGuard::Count();
    seen->entries.clear();
    for (int i = 0; i < chooser->List.GetCount(); ++i) {
      CString text;
      chooser->List.GetText(i, text);
      seen->entries.push_back(text.str());
    }
    seen->preselected = chooser->List.GetCurSel();
    if (pick == nullptr) return IDCANCEL;
    chooser->List.SetCurSel(-1);
    for (int i = 0; i < chooser->List.GetCount(); ++i) {
      if (!std::u16string(pick).empty() && seen->entries[static_cast<std::size_t>(i)].find(pick) != std::u16string::npos) {
        chooser->List.SetCurSel(i);
        break;
      }
    }
    return IDOK;
  };
}

std::u16string Label(const char16_t* title, const std::string& configNative) {
  return std::u16string(title) + u"-'" + Sys(configNative) + u"'";
}

class DocTest : public ShellTest {
 protected:
  // Two map sets in the storage, started on the first; its engine.
  MapEngine* StartOnTheFirstOfTwo() {
    WriteMapSet(storage + "/a", u"Тест 1");
    WriteMapSet(storage + "/b", u"Тест 2");
    SetKestPath(storage + "/a/config.cdf");
    return Start() ? doc->GetEngine() : nullptr;
  }
};

TEST_F(DocTest, KestPathOpensTheMapSetWithoutSearchOrChooser) {
  WriteMapSet(storage + "/a", u"Тест 1");
  WriteMapSet(storage + "/b", u"Тест 2");
  SetKestPath(storage + "/b/config.cdf");
  ASSERT_TRUE(Start());
  ASSERT_NE(doc->GetEngine(), nullptr);
  EXPECT_EQ(Title(), u"Fellwayrover - Тест 2");
  EXPECT_TRUE(Answers().seen.empty());
  // The framework's own document title stays untouched.
  EXPECT_NE(doc->GetTitle(), CString(u"Fellwayrover - Тест 2"));
}

TEST_F(DocTest, StartUpWithoutKestPath) {
  struct Case {
    const char* name;
    std::vector<std::string> good;       // folders with a valid map set
    std::vector<std::string> truncated;  // folders whose "config.cdf" does not load
    std::string kestPath;                // relative to storage; empty: none
    const char16_t* pick;                // chooser answer (null: Cancel)
    bool started;
    bool chooserShown;
    const char16_t* title;
  } cases[] = {
      {"one map set opens without the chooser", {"only"}, {}, "", nullptr, true, false,
       u"Fellwayrover - Тест only"},
      {"one map set that fails to load: start-up goes on", {}, {"bad"}, "", nullptr, true, false, u"Fellwayrover"},
      {"KestPath to a missing file: the search", {"only"}, {}, "gone/config.cdf", nullptr, true, false,
       u"Fellwayrover - Тест only"},
      {"KestPath to a map set that fails to load: the search", {"only"}, {"../outside"}, "../outside/config.cdf",
       nullptr, true, false, u"Fellwayrover - Тест only"},
      {"KestPath to the one map set, which fails to load: not loaded again", {}, {"bad"}, "bad/config.cdf",
       nullptr, true, false, u"Fellwayrover"},
      {"no map set: empty chooser, Cancel ends start-up", {}, {}, "", nullptr, false, true, nullptr},
      {"two map sets: the chosen one opens", {"x", "y"}, {}, "", u"Тест y", true, true, u"Fellwayrover - Тест y"},
      {"two map sets, Cancel: start-up ends", {"x", "y"}, {}, "", nullptr, false, true, nullptr},
      {"two map sets, OK without a choice: as Cancel", {"x", "y"}, {}, "", u"", false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.CloseAllDocuments(FALSE);
    driver.PumpUntilIdle();
    std::filesystem::remove_all(storage);
    std::filesystem::create_directories(storage);
    std::filesystem::remove(home + "/setglb.txt");
    for (const std::string& f : c.good) {
      std::u16string title = u"Тест " + Utf8ToUtf16(f);
      WriteMapSet(storage + "/" + f, title.c_str());
    }
    for (const std::string& f : c.truncated) WriteTruncatedConfig(storage + "/" + f);
    if (!c.kestPath.empty()) SetKestPath(storage + "/" + c.kestPath);
    Chooser seen;
    AnswerChooser(&seen, c.pick);

    const BOOL started = Start();
    EXPECT_EQ(started != FALSE, c.started);
    EXPECT_EQ(seen.runs > 0, c.chooserShown);
    EXPECT_EQ(ModalGuard::Count(), 0);
    if (c.chooserShown) {
      EXPECT_EQ(seen.modalGuard, 1);
    }
    if (c.started) {
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(Title(), c.title);
    } else {
      EXPECT_EQ(GetMainFrame(), nullptr);
    }
  }
}

TEST_F(DocTest, ChooserListsEveryLoadableMapSetOnTheStorage) {
  WriteMapSet(storage + "/Maps/Town", u"Тест 1");
  WriteMapSet(storage + "/Storage Card/Maps/Deep", u"Тест 2");  // three levels down
  WriteTruncatedConfig(storage + "/Broken");
  WriteText(storage + "/Other/CONFIG.CDF.bak", "not a map set");
  WriteMapSet(storage + "/.hidden/m", u"Скрытая");
  WriteMapSet(storage + "/1/2/3/4/5/6/7", u"Глубоко");  // below the search depth
  // A folder that links back up would loop without the link rule.
  ASSERT_EQ(::symlink(storage.c_str(), (storage + "/Maps/loop").c_str()), 0);
  Chooser seen;
  AnswerChooser(&seen, nullptr);
  EXPECT_FALSE(Start());
  ASSERT_EQ(seen.runs, 1);
  // Labels in the order of the paths (byte order of the names per folder).
  const std::vector<std::u16string> expected = {
      Label(u"Тест 1", storage + "/Maps/Town/config.cdf"),
      Label(u"Тест 2", storage + "/Storage Card/Maps/Deep/config.cdf"),
  };
  EXPECT_EQ(seen.entries, expected);
  EXPECT_EQ(seen.preselected, -1);
}

TEST_F(DocTest, FoldersDifferingOnlyInCaseAreBothListedAndTheFirstMatchIsPreselected) {
  WriteMapSet(storage + "/MAP", u"Тест A");
  WriteMapSet(storage + "/map", u"Тест B");
  SetKestPath(storage + "/MAP/config.cdf");
  ASSERT_TRUE(Start());
  ASSERT_EQ(Title(), u"Fellwayrover - Тест A");
  Chooser seen;
  AnswerChooser(&seen, nullptr);
  frame->SendMessage(WM_COMMAND, 32856);
  ASSERT_EQ(seen.entries.size(), 2u);
  EXPECT_NE(seen.entries[0].find(u"Тест A"), std::u16string::npos);
  EXPECT_NE(seen.entries[1].find(u"Тест B"), std::u16string::npos);
  // The open map set's path compared without case matches both; the first
  // is preselected.
  EXPECT_EQ(seen.preselected, 0);
}

TEST_F(DocTest, MenuCommandWithAMapSetOpen) {
  MapEngine* first = StartOnTheFirstOfTwo();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(doc->GetViewHost(), static_cast<MapHost*>(view));

  // The command is enabled whatever the state.
  BOOL enabled = FALSE;
  QueryCommandState(frame, 32856, &enabled, nullptr);
  EXPECT_TRUE(enabled);

  // Cancel: the open map set stays, the view settings were stored, the
  // views update and redraw.
  Chooser seen;
  AnswerChooser(&seen, nullptr);
  Log() = ViewLog{};
  frame->SendMessage(WM_COMMAND, 32856);
  EXPECT_EQ(seen.preselected, 0);
  EXPECT_EQ(doc->GetEngine(), first);
  EXPECT_EQ(Log().loadSettings, std::vector<int>{0});
  EXPECT_GE(Log().updates, 1);
  EXPECT_EQ(Log().redrawNow, 1);
  EXPECT_EQ(Title(), u"Fellwayrover - Тест 1");

  // Another one chosen: its "config.cdf" becomes KestPath and the registry
  // values; the settings of the replaced one were stored while it was open.
  AnswerChooser(&seen, u"Тест 2");
  Log() = ViewLog{};
  frame->SendMessage(WM_COMMAND, 32856);
  ASSERT_NE(doc->GetEngine(), nullptr);
  EXPECT_EQ(Title(), u"Fellwayrover - Тест 2");
  ASSERT_FALSE(Log().engineAtStore.empty());
  for (MapEngine* e : Log().engineAtStore) EXPECT_EQ(e, first);
  EXPECT_EQ(Log().redrawNow, 1);
  EXPECT_EQ(doc->GetViewHost(), static_cast<MapHost*>(view));
  WCHAR kest[261] = {};
  GetSettingString(doc->GetEngine()->GetSettings(), "KestPath", u"", kest, 261, kSettingsGlobal);
  EXPECT_EQ(std::u16string(kest), Sys(storage + "/b/config.cdf"));
  WCHAR value[261] = {};
  ASSERT_EQ(RegReadValue(u"\\SOFTWARE\\Dravolt\\Kestrom\\MapPath", nullptr, value, 261), 0);
  EXPECT_EQ(std::u16string(value), Sys(storage + "/b/config.cdf"));
  ASSERT_EQ(RegReadValue(u"\\SOFTWARE\\Dravolt\\Kestrom\\ExePath", nullptr, value, 261), 0);
  WCHAR module[261] = {};
  GetModuleFileNameW(nullptr, module, 261);
  EXPECT_EQ(std::u16string(value), std::u16string(module));
}

TEST_F(DocTest, OpeningAnotherMapSetStoresTheViewSettingsOfTheOpenOneFirst) {
  MapEngine* first = StartOnTheFirstOfTwo();
  ASSERT_NE(first, nullptr);
  // No search and no chooser: the document is asked to open the file.
  Log() = ViewLog{};
  EXPECT_TRUE(doc->OnOpenDocument(Sys(storage + "/b/config.cdf").c_str()));
  EXPECT_EQ(Log().loadSettings, std::vector<int>{0});
  EXPECT_EQ(Log().engineAtStore, std::vector<MapEngine*>{first});
  EXPECT_EQ(Title(), u"Fellwayrover - Тест 2");
  EXPECT_TRUE(Answers().seen.empty());

  // With nothing open there is nothing to store.
  doc->Holder.Close();
  Log() = ViewLog{};
  EXPECT_TRUE(doc->OnOpenDocument(Sys(storage + "/a/config.cdf").c_str()));
  EXPECT_TRUE(Log().loadSettings.empty());
}

// The search as FindMapSets runs it, seeing the cursor.
int g_cursorDuringSearch = 0;
std::vector<CString> SearchSeeingTheCursor() {
  g_cursorDuringSearch = GetCursorShape(GetCursor());
  return SearchStorageRoots();
}

TEST_F(DocTest, TheSearchRunsUnderTheWaitCursor) {
  WriteMapSet(storage + "/a", u"Тест 1");
  WriteMapSet(storage + "/b", u"Тест 2");
  const MapSetSearch previous = SetMapSetSearch(&SearchSeeingTheCursor);
  // At start-up (the chooser shows the result) and from the menu.
  g_cursorDuringSearch = 0;
  Chooser seen;
  int cursorAtChooser = 0;
  AnswerChooser(&seen, u"Тест 1");
  auto answer = Answers().answer;
  Answers().answer = [&](CDialog* dialog, UINT id) {
    cursorAtChooser = GetCursorShape(GetCursor());
    return answer(dialog, id);
  };
  const int before = GetCursorShape(GetCursor());
  ASSERT_TRUE(Start());
  EXPECT_EQ(g_cursorDuringSearch, 32514);
  EXPECT_EQ(cursorAtChooser, before);
  EXPECT_EQ(seen.entries.size(), 2u);

  g_cursorDuringSearch = 0;
  cursorAtChooser = 0;
  frame->SendMessage(WM_COMMAND, 32856);
  EXPECT_EQ(g_cursorDuringSearch, 32514);
  EXPECT_EQ(cursorAtChooser, before);
  EXPECT_EQ(GetCursorShape(GetCursor()), before);
  SetMapSetSearch(previous);
}

TEST_F(DocTest, FailedOpenFromTheChooserLeavesNoMapSetAndAPlainCaption) {
  WriteMapSet(storage + "/a", u"Тест 1");
  WriteMapSet(storage + "/b", u"Тест 2");
  // "b" reads as a configuration but its layers are gone: the load fails.
  std::filesystem::remove(storage + "/b/layers.cdf");
  SetKestPath(storage + "/a/config.cdf");
  ASSERT_TRUE(Start());
  Chooser seen;
  AnswerChooser(&seen, u"Тест 2");
  frame->SendMessage(WM_COMMAND, 32856);
  ASSERT_EQ(seen.runs, 1);
  EXPECT_EQ(doc->GetEngine(), nullptr);
  EXPECT_EQ(Title(), u"Fellwayrover");
  EXPECT_TRUE(frame->IsWindowVisible());
}

// The last map set fails to load and is the only one on the storage: its
// message shows once, not once more from the search.
TEST_F(DocTest, AMapSetThatFailsToLoadAtStartShowsItsMessageOnce) {
  WriteMapSet(storage + "/bad", u"Тест 1");
  std::filesystem::remove(storage + "/bad/layers.cdf");
  SetKestPath(storage + "/bad/config.cdf");
  display::ClearLog();
  ASSERT_TRUE(Start());
  EXPECT_EQ(doc->GetEngine(), nullptr);
  int shown = 0;
  for (const std::string& line : display::LogLines()) shown += line.find("Невозможно загрузить карту") != std::string::npos;
  EXPECT_EQ(shown, 1);
}

TEST_F(DocTest, TryMapFolderResults) {
  WriteMapSet(storage + "/good", u"Тест 1");
  WriteTruncatedConfig(storage + "/bad");
  SetKestPath(storage + "/good/config.cdf");
  ASSERT_TRUE(Start());
  struct Case {
    std::string path;
    int full;
    int result;
  } cases[] = {
      {storage + "/good", 0, 1},
      {storage + "/good/config.cdf", 1, 1},
      {storage + "/nothing", 0, 0},
      {storage + "/bad", 0, -1},
      {storage + "/good/config.cdf", 0, 0},  // a file taken as a folder
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc->TryMapFolder(Sys(c.path).c_str(), c.full), c.result) << c.path << " " << c.full;
  }
  // Without a path: "config.cdf" beside the program.
  EXPECT_EQ(doc->TryMapFolder(nullptr, 0), 0);
}

TEST_F(DocTest, CloseStoresTheViewSettingsThenSavesAndClosesTheEngine) {
  WriteMapSet(storage + "/a", u"Тест 1");
  SetKestPath(storage + "/a/config.cdf");
  ASSERT_TRUE(Start());
  MapEngine* engine = doc->GetEngine();
  SetSettingInt(engine->GetSettings(), "MapScale", 1234, kSettingsMap);
  Log() = ViewLog{};
  frame->SendMessage(WM_CLOSE);
  driver.PumpUntilIdle();
  EXPECT_EQ(Log().loadSettings, std::vector<int>{0});
  EXPECT_EQ(Log().engineAtStore, std::vector<MapEngine*>{engine});
  EXPECT_EQ(GetMainFrame(), nullptr);
  // The engine saved both settings files.
  EXPECT_EQ(Setting(storage + "/a/set.txt", "MapScale"), "1234");
  EXPECT_EQ(Setting(home + "/setglb.txt", "KestPath"), Utf16ToUtf8(Sys(storage + "/a/config.cdf")));
  doc = nullptr;
  frame = nullptr;
}

TEST_F(DocTest, SetTitleBuildsTheCaption) {
  WriteMapSet(storage + "/a", u"Тест 1");
  SetKestPath(storage + "/a/config.cdf");
  ASSERT_TRUE(Start());
  doc->SetTitle(nullptr);
  EXPECT_EQ(Title(), u"Fellwayrover");
  doc->SetTitle(u"");
  EXPECT_EQ(Title(), u"Fellwayrover - ");
  const std::u16string longName(600, u'ж');
  doc->SetTitle(longName.c_str());
  EXPECT_EQ(Title().size(), 511u);
}

}  // namespace
