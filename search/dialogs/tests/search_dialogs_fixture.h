// Helpers of the search dialogs' tests: the sample town opened in an engine
// of the recording fakes, a map view that records what it is asked to show,
// and the list and combo notifications a user's choice sends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/service_slot.h"
#include "mapdata/dialog_factories.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/fw/dialog.h"
#include "platform/text/utf.h"
#include "search/bookmark_store_base.h"
#include "search/dialogs/search_dialog_factories.h"
#include "testkit/dialog_fixture.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"
#include "testkit/modal_answer.h"
#include "tools/mapset/mapset_writer.h"

namespace search_dialogs_test {

// A view over the engine: a fixed window (metres), the objects shown and
// the bookmark list answered by a function of the test.
class ViewHost : public MapHost {
 public:
  int ShowObjectInfo(ObjectId id) override {
    shown.push_back(id);
    return 0;
  }
  MapEngine* GetEngine() override { return engine; }
  int GetViewWindow(double* x1, double* y1, double* x2, double* y2) override {
    *x1 = window[0];
    *y1 = window[1];
    *x2 = window[2];
    *y2 = window[3];
    return 0;
  }
  int ShowBookmarks(PointRecord* record, int show, int index, CWnd* parent) override {
    return bookmarks ? bookmarks(record, show, index, parent) : -1;
  }

  MapEngine* engine = nullptr;
  std::vector<ObjectId> shown;
  double window[4] = {0, 0, 100000, 100000};
  std::function<int(PointRecord*, int, int, CWnd*)> bookmarks;
};

// The user chooses a line: the selection moves and the dialog hears of it.
inline void ChooseLine(CDialog* dialog, CListBox& list, int line, UINT code = LBN_SELCHANGE) {
  list.SetCurSel(line);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(list.m_hWnd));
}
inline void ChooseEntry(CDialog* dialog, CComboBox& combo, int entry) {
  combo.SetCurSel(entry);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo.m_hWnd));
}
inline void Click(CDialog* dialog, CButton& box) {
  box.SetCheck(box.GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(box.GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(box.m_hWnd));
}

inline std::string Utf8Of(CWnd& w) {
  WCHAR text[512] = {};
  w.GetWindowText(text, 512);
  return Utf16ToUtf8(text);
}
inline std::vector<std::string> Lines(CListBox& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.GetCount(); ++i) {
    WCHAR text[512] = {};
    list.GetText(i, text);
    lines.push_back(Utf16ToUtf8(text));
  }
  return lines;
}

// The sample town in an engine whose subsystems are the recording fakes,
// the search dialogs installed and the message boxes recorded.
class SearchDialogTest : public testkit::DialogTest {
 protected:
  void SetUp() override {
    engine_fakes::ResetFakes();
    SetLangSet(1);
    desc_ = mapset::SampleTown();
    InstallSearchDialogFactories(&factories_);
  }
  void Open() {
    const std::u16string folder = temp_.Path("town") + u"\\";
    ASSERT_EQ(mapset::WriteMapSet(desc_, folder.c_str()), 0);
    std::filesystem::create_directories(temp_.Native("prog"));
    engine_ = std::make_unique<MapEngine>(engine_fakes::FakeFactories());
    ASSERT_EQ(engine_->LoadConfiguration(temp_.Path("town/config.cdf").c_str(), temp_.Path("prog/fwr.exe").c_str()),
              0);
    host_.engine = engine_.get();
  }
  AttrDatabase& Db() { return engine_->Database; }
  SearchArea& Area() { return engine_->Search; }
  PointRecordArray& Points() { return engine_->Bookmarks->Points(); }
  ObjectId IdOf(int layer, int object) const { return mapset::ObjectIdOf(desc_, layer, object); }
  std::vector<std::string>& Boxes() { return map_fixture::MessageRecorder::Texts(); }

  map_fixture::TempFolder temp_;
  map_fixture::MessageRecorder messages_;
  mapset::MapSetDesc desc_;
  std::unique_ptr<MapEngine> engine_;
  ViewHost host_;
  DialogFactories factories_;
  ScopedService<DialogFactories> installed_{&factories_};
};

// A bookmark with a sign at (x, y) named in UTF-8.
inline PointRecord Mark(std::int32_t x, std::int32_t y, const std::string& name, std::int16_t sign = 1) {
  PointRecord r;
  PointRecord::Init(&r);
  r.x = x;
  r.y = y;
  r.sign = sign;
  const std::u16string wide = Utf8ToUtf16(name);
  FromWide(wide.c_str(), static_cast<int>(wide.size()), r.name, static_cast<int>(sizeof r.name));
  return r;
}

}  // namespace search_dialogs_test
