// Helpers of the interface's tests: a program folder (FWR_HOME) with the
// settings pair of a map folder inside it, a renderer that records the panel
// boxes it is asked to draw, and a map host that records what the panels ask
// of the view.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "mapdata/maphost.h"
#include "platform/os/module.h"
#include "platform/text/utf.h"
#include "render/map_renderer_base.h"
#include "testkit/map_fixture.h"

namespace ui_fixture {

// A program folder with "set.txt" (slot 0) and "setglb.txt" (slot 1) of an
// empty settings pair; FWR_HOME points at it while the fixture lives.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    ::setenv("FWR_HOME", folder_.Native().c_str(), 1);
    ResetProgramPath();
    Open();
  }
  ~SettingsTest() override {
    ::unsetenv("FWR_HOME");
    ResetProgramPath();
  }

  // A new pair over the two files as they are on disk.
  void Open() {
    pair_ = std::make_unique<SettingsPair>();
    OpenSettingsFile(Pair(), 0, folder_.Path("set.txt").c_str());
    OpenSettingsFile(Pair(), 1, folder_.Path("setglb.txt").c_str());
  }
  SettingsPair* Pair() { return pair_.get(); }
  // Saves the pair and opens it again, as a closing and the next opening do.
  void Reopen() {
    SaveSettingsPair(Pair());
    Open();
  }
  // The text of the key in one file (0 "set.txt", 1 "setglb.txt"); "(none)"
  // when the file lacks it.
  std::string Value(int file, const char* key) {
    SettingsFile* f = GetSettingsFile(Pair(), file);
    const char* v = f != nullptr ? f->Find(key) : nullptr;
    return v != nullptr ? std::string(v) : std::string("(none)");
  }

  map_fixture::TempFolder folder_;
  std::unique_ptr<SettingsPair> pair_;
};

// The panel boxes a renderer was asked for, one line each.
class RecordingRenderer : public MapRendererBase {
 public:
  int DrawLevelBar(CDC*, int a, int b, int cells, int left, int top, int right, int bottom, COLORREF background,
                   COLORREF second, COLORREF first, int noFrame) override {
    calls.push_back("level " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(cells) + " " +
                    Box(left, top, right, bottom) + " " + Colours({background, second, first}) + " " +
                    std::to_string(noFrame));
    return 0;
  }
  int DrawScaleBox(CDC*, double metres, int left, int top, int right, int bottom, COLORREF background, COLORREF text,
                   COLORREF bar, int noFrame, int showBar) override {
    this->metres = metres;
    calls.push_back("scale " + Box(left, top, right, bottom) + " " + Colours({background, text, bar}) + " " +
                    std::to_string(noFrame) + " " + std::to_string(showBar));
    return 0;
  }
  int DrawZoomSlider(CDC*, int percent, double low, double high, double value, int left, int top, int right, int bottom,
                     COLORREF background, COLORREF track, COLORREF plus, COLORREF minus, COLORREF knob, int noFrame,
                     int, std::int32_t* knobLeft, std::int32_t* knobTop, std::int32_t* knobRight,
                     std::int32_t* knobBottom) override {
    slider = {low, high, value};
    calls.push_back("slider " + std::to_string(percent) + " " + Box(left, top, right, bottom) + " " +
                    Colours({background, track, plus, minus, knob}) + " " + std::to_string(noFrame));
    *knobLeft = knob_[0];
    *knobTop = knob_[1];
    *knobRight = knob_[2];
    *knobBottom = knob_[3];
    return 0;
  }
  int DrawTextBox(CDC*, const WCHAR* text, int left, int top, int right, int bottom, int, COLORREF background,
                  COLORREF textColour, int noFrame, int, const WCHAR* face) override {
    calls.push_back("text \"" + Utf16ToUtf8(text != nullptr ? text : u"") + "\" " + Box(left, top, right, bottom) +
                    " " + Colours({background, textColour}) + " " + std::to_string(noFrame) + " " +
                    (face != nullptr ? Utf16ToUtf8(face) : std::string("(no face)")));
    return 0;
  }
  int DrawIconButton(CDC*, int index, int pressed, int left, int top, int right, int bottom, int grey) override {
    calls.push_back("button " + std::to_string(index) + " " + std::to_string(pressed) + " " +
                    Box(left, top, right, bottom) + " " + std::to_string(grey));
    return 0;
  }
  int DrawBookmarkBox(CDC*, const WCHAR* name, int angle, int distance, int left, int top, int right, int bottom,
                      COLORREF background, COLORREF arrow, COLORREF text, int noFrame, int cross) override {
    calls.push_back("bookmark \"" + Utf16ToUtf8(name != nullptr ? name : u"") + "\" " + std::to_string(angle) + " " +
                    std::to_string(distance) + " " + Box(left, top, right, bottom) + " " +
                    Colours({background, arrow, text}) + " " + std::to_string(noFrame) + " " + std::to_string(cross));
    return 0;
  }

  // The knob rectangle the slider's drawing gives back.
  void SetKnob(int left, int top, int right, int bottom) { knob_ = {left, top, right, bottom}; }

  static std::string Box(int left, int top, int right, int bottom) {
    return std::to_string(left) + "," + std::to_string(top) + "-" + std::to_string(right) + "," +
           std::to_string(bottom);
  }
  static std::string Colours(std::initializer_list<COLORREF> colours) {
    std::string out;
    for (COLORREF c : colours) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(c));
      out += (out.empty() ? "" : "/") + std::string(hex);
    }
    return out;
  }

  struct Slider {
    double low = 0, high = 0, value = 0;
  } slider;
  double metres = 0;
  std::vector<std::string> calls;

 private:
  std::vector<std::int32_t> knob_{-1, -1, -1, -1};
};

// A view stand-in with its zoom and limits; it records the zooms set, the
// redraws and the actions run, and answers the actions' states from a table.
class RecordingHost : public MapHost {
 public:
  double GetFitZoom() override { return fit; }
  double GetMinZoom() override { return low; }
  double SetZoom(double z) override {
    zooms.push_back(z);
    zoom = z;
    return z;
  }
  double GetZoom() override { return zoom; }
  void RedrawNow() override { ++redraws; }
  int RunAction(int action, ScreenPanelBase* panel) override {
    actions.push_back(action);
    origins.push_back(panel);
    return 0;
  }
  int RunStateAction(int action, int* enabled, int* active) override {
    *enabled = 1;
    *active = stateActive;
    return action == stateAction ? 0 : -1;
  }

  double low = 0.5, fit = 64.0, zoom = 4.0;
  std::vector<double> zooms;
  int redraws = 0;
  std::vector<int> actions;
  std::vector<ScreenPanelBase*> origins;
  int stateAction = -1;  // the action that has a state
  int stateActive = 0;
};

}  // namespace ui_fixture
