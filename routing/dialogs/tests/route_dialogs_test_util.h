// Helpers of the routing dialogs' tests: the headless device with the
// program's resources, modal runs answered per template by the test, the
// choosers answered from a queue, a recording map host and a route net
// with a loaded graph and its saved routes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/service_slot.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/display/driver.h"
#include "platform/fw/dialog.h"
#include "platform/shell/shell.h"
#include "platform/wm/input_panel.h"
#include "platform/wm/winuser.h"
#include "res/app_resources.h"
#include "routing/dialogs/route_dialog_services.h"
#include "routing/route_files.h"
#include "routing/route_net_base.h"
#include "search/bookmark_store_base.h"

namespace rdtest {

// What a modal run of a template does: works the dialog and answers the
// button to press (or ends the dialog itself).
using Answer = std::function<int(CDialog*)>;

struct Runs {
  std::map<UINT, Answer> answers;
  std::vector<UINT> seen;
};
inline Runs& ModalRuns() {
  static Runs runs;
  return runs;
}
inline int ModalHook(CDialog* dialog, UINT id) {
  ModalRuns().seen.push_back(id);
  auto it = ModalRuns().answers.find(id);
  return it != ModalRuns().answers.end() ? it->second(dialog) : IDCANCEL;
}

// The choosers: each input answers the next text of the queue (none:
// cancelled); each colour choice the next colour.
struct Choosers {
  std::deque<std::optional<std::u16string>> inputs;
  std::vector<std::u16string> captions, prompts, starts;
  std::deque<std::optional<COLORREF>> colours;
  std::vector<COLORREF> colourStarts;
  std::optional<LOGFONTW> font;
  int fontRuns = 0;
};
inline Choosers& Chosen() {
  static Choosers c;
  return c;
}
inline bool InputAnswer(const WCHAR* caption, const WCHAR* prompt, WCHAR* text, int size) {
  Choosers& c = Chosen();
  c.captions.push_back(caption);
  c.prompts.push_back(prompt);
  c.starts.push_back(text);
  if (c.inputs.empty()) return false;
  std::optional<std::u16string> answer = c.inputs.front();
  c.inputs.pop_front();
  if (!answer) return false;
  const std::size_t n = std::min(answer->size(), static_cast<std::size_t>(size - 1));
  std::copy_n(answer->data(), n, text);
  text[n] = 0;
  return true;
}
inline int ColourAnswer(COLORREF* colour, CWnd*) {
  Choosers& c = Chosen();
  c.colourStarts.push_back(*colour);
  if (c.colours.empty()) return -1;
  std::optional<COLORREF> answer = c.colours.front();
  c.colours.pop_front();
  if (!answer) return -1;
  *colour = *answer;
  return 0;
}
inline int FontAnswer(LOGFONTW* font, CWnd*) {
  ++Chosen().fontRuns;
  if (!Chosen().font) return -1;
  *font = *Chosen().font;
  return 0;
}

// A route net whose graph is loaded unless told otherwise, with a saved
// route list of its own and a record of the routes it computed.
class LoadedNet : public RouteNetBase {
 public:
  int GetLoadStatus() override { return loaded ? 0 : -1; }
  SavedRouteListBase* GetSavedRoutes() override { return &saved; }
  int CalcRoute(SavedRouteBase* route) override {
    calculated.push_back(route);
    return 0;
  }
  bool loaded = true;
  SavedRouteList saved;
  std::vector<SavedRouteBase*> calculated;
};

// The map host of the dialogs: an engine, a chosen bookmark, object
// rectangles, and a record of what was planned and fitted.
class RecordingHost : public MapHost {
 public:
  MapEngine* GetEngine() override { return engine; }
  void PlanRoute(int fit, SavedRouteBase* route) override { plans.push_back({fit, route}); }
  int FitRoute() override {
    ++fits;
    return 0;
  }
  int ShowBookmarks(PointRecord* record, int show, int, CWnd* parent) override {
    ++bookmarkRuns;
    bookmarkShow = show;
    bookmarkParent = parent;
    if (!bookmark) return -1;
    if (record != nullptr) *record = *bookmark;
    return 0;
  }
  int GetObjectGeometry(ObjectId id, double* x1, double* y1, double* x2, double* y2) override {
    auto it = rects.find(id);
    if (it == rects.end()) return -1;
    *x1 = it->second[0];
    *y1 = it->second[1];
    *x2 = it->second[2];
    *y2 = it->second[3];
    return 0;
  }

  MapEngine* engine = nullptr;
  std::vector<std::pair<int, SavedRouteBase*>> plans;
  int fits = 0;
  std::optional<PointRecord> bookmark;
  int bookmarkRuns = 0;
  int bookmarkShow = -1;
  CWnd* bookmarkParent = nullptr;
  std::map<ObjectId, std::array<double, 4>> rects;
};

// The headless device, the resources, the modal hook and the choosers.
class RouteDialogTest : public ::testing::Test {
 protected:
  RouteDialogTest() : choosersScope_(&choosers_) {
    RegisterAppResources();
    shell::ResetShellState();
    ModalRuns() = Runs{};
    Chosen() = Choosers{};
    choosers_.input = &InputAnswer;
    choosers_.chooseColour = &ColourAnswer;
    choosers_.chooseFont = &FontAnswer;
    previousHook_ = SetModalDialogHook(&ModalHook);
  }
  ~RouteDialogTest() override {
    SetModalDialogHook(previousHook_);
    wm::ShowInputPanel(false);
    shell::ResetShellState();
  }

  // Texts of the message boxes shown so far.
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    for (const auto& box : driver.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  void On(UINT id, Answer answer) { ModalRuns().answers[id] = std::move(answer); }

  display::HeadlessDriver driver;
  RouteDialogChoosers choosers_;

 private:
  ScopedService<RouteDialogChoosers> choosersScope_;
  ModalDialogHook previousHook_ = nullptr;
};

// The lines of a list box with their item data.
inline std::vector<std::u16string> Lines(CWnd* dialog, int id) {
  std::vector<std::u16string> lines;
  HWND list = GetDlgItem(dialog->m_hWnd, id);
  const int n = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    WCHAR text[512] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.push_back(text);
  }
  return lines;
}
inline int Selection(CWnd* dialog, int id) {
  return static_cast<int>(SendMessageW(GetDlgItem(dialog->m_hWnd, id), LB_GETCURSEL, 0, 0));
}
// Selects a line as a tap would: the selection, then the notification.
inline void SelectLine(CWnd* dialog, int id, int line) {
  HWND list = GetDlgItem(dialog->m_hWnd, id);
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}
inline void DoubleTap(CWnd* dialog, int id, int line) {
  SelectLine(dialog, id, line);
  HWND list = GetDlgItem(dialog->m_hWnd, id);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
}
inline bool Enabled(CWnd* dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog->m_hWnd, id)) != FALSE; }
inline std::u16string TextOf(CWnd* dialog, int id) {
  WCHAR text[256] = {};
  GetDlgItemTextW(dialog->m_hWnd, id, text, 256);
  return text;
}
inline void SetText(CWnd* dialog, int id, const std::u16string& text) {
  SetDlgItemTextW(dialog->m_hWnd, id, text.c_str());
}
inline bool Checked(CWnd* dialog, int id) {
  return SendDlgItemMessageW(dialog->m_hWnd, id, BM_GETCHECK, 0, 0) == 1;
}

// A tap on a check box: it toggles and tells the dialog.
inline void Click(CWnd* dialog, int id) { SendDlgItemMessageW(dialog->m_hWnd, id, BM_CLICK, 0, 0); }

// A route point with a name.
inline RoutePoint Point(std::int32_t x, std::int32_t y, const char* name) {
  RoutePoint p{};
  p.Set(x, y, name, "");
  return p;
}

}  // namespace rdtest
