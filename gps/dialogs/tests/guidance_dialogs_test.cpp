// The guidance settings, the voice prompts and the re-planning distances:
// the fields shown, the values taken back on OK only, and typed values below
// their ranges.
#include "gps/dialogs/guidance_dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/modal_guard.h"
#include "core/settings.h"
#include "gps/route_guide_base.h"
#include "gps/voice_prompts.h"
#include "mapdata/dialog_factories.h"
#include "mapdata/maphost.h"
#include "mapdata/map_engine.h"
#include "platform/display/driver.h"
#include "platform/fw/dialog.h"
#include "platform/text/utf.h"
#include "platform/wm/ctl_button.h"
#include "res/app_resources.h"
#include "testkit/engine_fakes.h"
#include "testkit/map_fixture.h"
#include "ui/screen_panel_base.h"

namespace {

// Holds the script of the running dialogs. It takes the template id as well, because the guidance
// dialog opens others from its buttons and the same script is then called again, nested, for the
// inner one.
std::function<int(CDialog*, UINT)>& Answer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
// Without a script the dialog is cancelled, so an unexpected one cannot wait for input.
int AnswerHook(CDialog* dialog, UINT id) { return Answer() ? Answer()(dialog, id) : IDCANCEL; }

std::string Text(CWnd* w) {
  WCHAR text[100] = {};
  w->GetWindowText(text, 100);
  return Utf16ToUtf8(text);
}
// Changes this button alone: the click handler does not run and the other buttons of its group
// keep their state.
void Check(CDialog* d, int id, bool on) { d->GetDlgItem(id)->SendMessage(BM_SETCHECK, on ? BST_CHECKED : 0, 0); }
bool Checked(CDialog* d, int id) { return d->GetDlgItem(id)->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Fixture that lets Answer play the user. On the way out it restores the earlier hook, drops the
// script with its references to test locals, and checks that no modal guard is still held.
class Guidance : public ::testing::Test {
 protected:
  Guidance() {
    RegisterAppResources();
    previous_ = SetModalDialogHook(&AnswerHook);
  }
  ~Guidance() override {
    SetModalDialogHook(previous_);
    Answer() = nullptr;
    EXPECT_EQ(ModalGuard::Count(), 0);
  }
  INT_PTR Run(CDialog& dialog, std::function<int(CDialog*, UINT)> answer) {
    // Set once for a whole run, nested dialogs included; a script must not call Run itself, since
    // that would replace the function being executed.
    Answer() = std::move(answer);
    return dialog.DoModal();
  }

  display::HeadlessDriver driver{240, 320, 96};

 private:
  ModalDialogHook previous_ = nullptr;
};

// A prompt list over a folder without sound files (every prompt silent) with
// some switches stored off and a speed level of 55.5 km/h.
class VoicePrompts : public Guidance {
 protected:
  VoicePrompts() {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the settings are opened below.
    std::ofstream(folder_.Native("setglb.txt"), std::ios::binary)
        << "Sound100 = 0\r\nSoundDirect = 0\r\nLevelSpeed = 55.500000\r\n";
    // set.txt is never written; the switches the tests look at are in the second file, which
    // Stored reads at index 1.
    OpenSettingsFile(&settings_, 0, (folder_.Folder() + u"set.txt").c_str());
    OpenSettingsFile(&settings_, 1, (folder_.Folder() + u"setglb.txt").c_str());
    // The list keeps using these settings to save on OK, and as the member declared last it is
    // destroyed before them.
    EXPECT_EQ(list_.Load(folder_.Folder().c_str(), nullptr, &settings_), 0);
  }
  std::string Stored(const char* key) {
    // A missing key gives a text that no switch can hold, and the null pointer is kept away from
    // std::string.
    const char* v = settings_.files[1].Find(key);
    return v != nullptr ? v : "(none)";
  }
  // The switches of every turn prompt of a distance, as one when they agree.
  int TurnSwitch(int distance) {
    // -1 means no prompt holds the distance and -2 that the prompts disagree. Otherwise the result
    // is their common 0 or 1, so a box that switched just some classes would show up as -2.
    int on = -1;
    for (int i = kFirstTurnPrompt; i < list_.Count(); ++i) {
      VoicePrompt* p = list_.At(i);
      if (!p->Holds(distance)) continue;
      if (on >= 0 && p->Enabled != on) return -2;
      on = p->Enabled;
    }
    return on;
  }

  map_fixture::TempFolder folder_;
  SettingsPair settings_;
  PromptList list_;
};

TEST_F(VoicePrompts, ShowTheSwitchesAndTheLevelAndChangeTheListOnOkOnly) {
  // The order matters because both passes share one list: Cancel must leave it as stored, or the
  // second pass would not show the same boxes. OK changes it for good.
  for (int reply : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(reply);
    DlgVoicePrompts dialog(&list_);
    bool shown[9] = {};
    std::string level;
    EXPECT_EQ(Run(dialog,
                  [&](CDialog* raw, UINT id) {
                    EXPECT_EQ(id, DlgVoicePrompts::kTemplateId);
                    auto* d = static_cast<DlgVoicePrompts*>(raw);
                    // The nine boxes have consecutive ids, 1203 to 1211: the six distances, then
                    // the arrival, straight on and the speed warning.
                    for (int i = 0; i < 9; ++i) shown[i] = Checked(d, DlgVoicePrompts::kFirstDistance + i);
                    level = Text(&d->SpeedField);
                    Check(d, DlgVoicePrompts::kFirstDistance + 1, true);   // 100 m on
                    Check(d, DlgVoicePrompts::kFirstDistance + 3, false);  // 500 m off
                    Check(d, DlgVoicePrompts::kArrival, false);
                    Check(d, DlgVoicePrompts::kStraight, true);
                    d->SpeedField.SetWindowText(u"75");
                    return reply;
                  }),
              reply);
    // 50, 100 (stored off), 200, 500, 1000, 2000, the arrival, straight on
    // (stored off), the speed warning.
    const bool expected[9] = {true, false, true, true, true, true, true, false, true};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(shown[i], expected[i]) << "box " << i;
    // The stored 55.5 is shown in whole km/h, without its fraction.
    EXPECT_EQ(level, "55");
    if (reply == IDCANCEL) {
      EXPECT_EQ(TurnSwitch(100), 0);
      EXPECT_EQ(TurnSwitch(500), 1);
      EXPECT_EQ(list_.FindById(kPromptArrival)->Enabled, 1);
      EXPECT_EQ(list_.GetSpeedLimit(), 55);
      // The fixture's file has no Sound500, so a missing switch counts as on and is entered in the
      // settings without an OK.
      EXPECT_EQ(Stored("Sound500"), "1");
      continue;
    }
    // Each distance box switches the prompts of all six classes; the list
    // is the guide's, so the change is live, and it is saved.
    EXPECT_EQ(TurnSwitch(100), 1);
    EXPECT_EQ(TurnSwitch(500), 0);
    // The script left the 2000 m box alone, so its prompts stay on through the OK.
    EXPECT_EQ(TurnSwitch(2000), 1);
    EXPECT_EQ(list_.FindById(kPromptArrival)->Enabled, 0);
    EXPECT_EQ(list_.FindById(kPromptStraight)->Enabled, 1);
    EXPECT_EQ(list_.GetSpeedLimit(), 75);
    EXPECT_EQ(Stored("Sound100"), "1");
    EXPECT_EQ(Stored("Sound500"), "0");
    EXPECT_EQ(Stored("SoundEnd"), "0");
    EXPECT_EQ(Stored("SoundDirect"), "1");
    // The level is saved as a decimal number with six places, the form the fixture's file uses.
    EXPECT_EQ(Stored("LevelSpeed"), "75.000000");
  }
}

TEST_F(VoicePrompts, TypedLevelsBelowTheRangeAreRaisedToIt) {
  // 0 and -40 lie below the range; "abc" and an empty field hold no number and end at 1 as well.
  // "90 km" counts up to its digits' end. 1500 is above the spin's 1000 but is kept, since just
  // the lower bound is enforced.
  struct Case {
    const char16_t* typed;
    int level;
  } cases[] = {{u"0", 1}, {u"-40", 1}, {u"abc", 1}, {u"", 1}, {u"1", 1}, {u"90 km", 90}, {u"1500", 1500}};
  int lower = 0, upper = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.typed));
    DlgVoicePrompts dialog(&list_);
    Run(dialog, [&](CDialog* raw, UINT) {
      auto* d = static_cast<DlgVoicePrompts*>(raw);
      d->SpeedSpin.GetRange(lower, upper);
      d->SpeedField.SetWindowText(c.typed);
      return IDOK;
    });
    EXPECT_EQ(list_.GetSpeedLimit(), c.level);
  }
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 1000);
  // Without a list there is nothing to show or change.
  DlgVoicePrompts none(nullptr);
  // With a null list both opening and OK must do without it, and OK still closes the dialog.
  EXPECT_EQ(Run(none, [](CDialog*, UINT) { return IDOK; }), IDOK);
}

// The guidance dialog's first "Настройка..." opens the prompts of the
// engine's guide, and only when there is one.
TEST_F(VoicePrompts, TheGuidanceDialogOpensTheGuidesPrompts) {
  // Lends the fixture's list to the engine without owning it, so changes made through the dialog
  // can be read from list_ afterwards.
  class PromptGuide : public RouteGuideBase {
   public:
    explicit PromptGuide(PromptList* list) : list_(list) {}
    PromptList* GetPromptList() override { return list_; }

   private:
    PromptList* list_;
  };
  EngineFactories factories = engine_fakes::FakeFactories();
  MapEngine engine(factories);
  // The guide has to be in place before the dialog opens, as the prompts button is enabled only
  // with one.
  engine.Guide = std::make_unique<PromptGuide>(&list_);
  std::vector<UINT> opened;
  bool enabled = false;
  DlgGuidance dialog(&engine, nullptr);
  // Runs twice, one call inside the other: the press in the guidance dialog opens the prompts,
  // whose call returns IDOK, and then the outer call goes on to return IDCANCEL.
  Run(dialog, [&](CDialog* d, UINT id) {
    opened.push_back(id);
    if (id == DlgVoicePrompts::kTemplateId) {
      Check(d, DlgVoicePrompts::kFirstDistance, false);
      return IDOK;
    }
    enabled = d->GetDlgItem(DlgGuidance::kPrompts)->IsWindowEnabled() != FALSE;
    d->PressButton(DlgGuidance::kPrompts);
    return IDCANCEL;
  });
  EXPECT_TRUE(enabled);
  EXPECT_EQ(opened, (std::vector<UINT>{DlgGuidance::kTemplateId, DlgVoicePrompts::kTemplateId}));
  EXPECT_EQ(TurnSwitch(50), 0) << "the prompts' OK holds even when the guidance dialog is cancelled";
  EXPECT_EQ(Stored("Sound50"), "0");
}

TEST_F(Guidance, RerouteShowsMetresAndStoresWorldUnits) {
  // A map of 2 m a world unit.
  GuideParams params;
  params.DeltaRoute = 25;
  params.DeltaCalc = 140;
  params.CounterFilter = 5;
  params.DeltaFinish = 33;
  params.Alpha = 200;
  // The expected values stand in the order DeltaFinish, DeltaRoute, DeltaCalc, Alpha,
  // CounterFilter. At 2 m a unit, 51 m gives 25 (the fraction is dropped) and 300 m gives 150. A
  // typed 0, 5 or "x" is raised to 10 m, that is 5 units.
  struct Case {
    const char16_t* typed[3];
    GuideParams expected;
  } cases[] = {
      {{u"51", u"7", u"300"}, {33, 25, 150, 200, 7}},
      // Below the ranges: raised to 10 m and 1; larger values are kept.
      {{u"0", u"-3", u"5"}, {33, 5, 5, 200, 1}},
      {{u"50000", u"2000", u"x"}, {33, 25000, 5, 200, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.typed[0]));
    DlgReroute dialog(params, 2.0);
    std::string shown[3];
    EXPECT_EQ(Run(dialog,
                  [&](CDialog* raw, UINT) {
                    auto* d = static_cast<DlgReroute*>(raw);
                    for (int i = 0; i < 3; ++i) {
                      shown[i] = Text(&d->Fields[i]);
                      d->Fields[i].SetWindowText(c.typed[i]);
                    }
                    return IDOK;
                  }),
              IDOK);
    // 25 units are 50 m and 140 units are 280 m. The counter in the middle is no distance, so its
    // 5 is shown unscaled.
    EXPECT_EQ(shown[0], "50");
    EXPECT_EQ(shown[1], "5");
    EXPECT_EQ(shown[2], "280");
    // DeltaFinish and Alpha have no field in the dialog and must come through with their 33 and
    // 200.
    const GuideParams& p = dialog.Params;
    EXPECT_EQ(p.DeltaFinish, c.expected.DeltaFinish);
    EXPECT_EQ(p.DeltaRoute, c.expected.DeltaRoute);
    EXPECT_EQ(p.DeltaCalc, c.expected.DeltaCalc);
    EXPECT_EQ(p.Alpha, c.expected.Alpha);
    EXPECT_EQ(p.CounterFilter, c.expected.CounterFilter);
  }
  int lower = 0, upper = 0;
  // A factor of 0 would show every distance as 0 and divide by zero on the way back; it is taken
  // as 1, so 25 units show as 25 m.
  DlgReroute ranges(params, 0.0);
  Run(ranges, [&](CDialog* raw, UINT) {
    auto* d = static_cast<DlgReroute*>(raw);
    d->Spins[1].GetRange(lower, upper);
    EXPECT_EQ(Text(&d->Fields[0]), "25") << "a factor not above 0 counts as 1";
    return IDCANCEL;
  });
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 1000);
}

TEST_F(Guidance, ShowsTheSwitchesAndTakesThemBack) {
  EngineFactories factories = engine_fakes::FakeFactories();
  MapEngine engine(factories);
  DlgGuidance dialog(&engine, nullptr);
  dialog.SpeakTurns = 1;
  dialog.SpeakBookmarks = 0;
  dialog.Replan = 1;
  dialog.TrackingMode = 2;
  dialog.TurnPanel = 1;
  bool shown[5] = {};
  // Both start as the opposite of what is expected, so a script that did not run fails the checks.
  bool promptsEnabled = true, panelVisible = true;
  EXPECT_EQ(Run(dialog,
                [&](CDialog* d, UINT) {
                  shown[0] = Checked(d, DlgGuidance::kTurns);
                  shown[1] = Checked(d, DlgGuidance::kBookmarks);
                  shown[2] = Checked(d, DlgGuidance::kReplan);
                  shown[3] = Checked(d, DlgGuidance::kModeOff + 2);
                  shown[4] = Checked(d, DlgGuidance::kTurnPanel);
                  promptsEnabled = d->GetDlgItem(DlgGuidance::kPrompts)->IsWindowEnabled() != FALSE;
                  panelVisible = d->GetDlgItem(DlgGuidance::kTurnPanel)->IsWindowVisible() != FALSE;
                  Check(d, DlgGuidance::kTurns, false);
                  Check(d, DlgGuidance::kBookmarks, true);
                  Check(d, DlgGuidance::kReplan, false);
                  Check(d, DlgGuidance::kTurnPanel, false);
                  // The old mode's button is cleared by hand; otherwise modes 2 and 3 would both
                  // be set when OK reads them.
                  Check(d, DlgGuidance::kModeOff + 2, false);
                  Check(d, DlgGuidance::kModeOff + 3, true);
                  return IDOK;
                }),
            IDOK);
  // The bookmarks box is the one expected off, so it is inverted to join the others in a single
  // check.
  for (bool s : {shown[0], !shown[1], shown[2], shown[3], shown[4]}) EXPECT_TRUE(s);
  EXPECT_FALSE(promptsEnabled) << "an engine without a guide has no prompts to set";
  EXPECT_FALSE(panelVisible) << "the turn-panel switch is created hidden";
  EXPECT_EQ(dialog.SpeakTurns, 0);
  EXPECT_EQ(dialog.SpeakBookmarks, 1);
  EXPECT_EQ(dialog.Replan, 0);
  // The hidden switch is still read on OK, so its cleared state reaches the field.
  EXPECT_EQ(dialog.TurnPanel, 0);
  EXPECT_EQ(dialog.TrackingMode, 3);
}

TEST_F(Guidance, ReroutingReplacesTheParametersOnlyOnOk) {
  EngineFactories factories = engine_fakes::FakeFactories();
  MapEngine engine(factories);
  // Half a metre a unit: the typed 100 m becomes 200 units, while a cancelled dialog leaves the
  // default 70.
  engine.Config.ScaleFactor = 0.5f;
  for (int reply : {IDCANCEL, IDOK}) {
    DlgGuidance dialog(&engine, nullptr);
    Run(dialog, [&](CDialog* d, UINT id) {
      if (id == DlgReroute::kTemplateId) {
        static_cast<DlgReroute*>(d)->Fields[0].SetWindowText(u"100");
        return reply;
      }
      d->PressButton(DlgGuidance::kReroute);
      // The guidance dialog itself ends with OK in both passes, so the difference comes from the
      // inner reply alone.
      return IDOK;
    });
    EXPECT_EQ(dialog.Params.DeltaRoute, reply == IDOK ? 200 : 70);
    // The field nobody edits survives the conversion both ways: 140 units show as 70 m and are
    // read back as 140.
    EXPECT_EQ(dialog.Params.DeltaCalc, 140);
  }
}

}  // namespace

// The hidden "..." of the turn panel: the panel settings run on the guide's
// panel, the map drawn again only after their OK, nothing without a guide.
TEST_F(Guidance, ThePanelButtonRunsThePanelSettingsOnTheGuidesPanel) {
  class PanelGuide : public RouteGuideBase {
   public:
    // The panel is part of the guide, so the pointer is valid while the engine owns the guide.
    ScreenPanelBase* GetPanel() override { return &panel; }
    ScreenPanelBase panel;
  };
  class CountingHost : public MapHost {
   public:
    void RedrawNow() override { ++redraws; }
    int redraws = 0;
  };
  // Statics, so that the lambda below can use them without a capture. They keep their values
  // between cases and are set anew for each.
  static ScreenPanelBase* seen;
  static int reply;
  DialogFactories factories;
  factories.panelSetup = [](ScreenPanelBase* panel, CWnd*) {
    seen = panel;
    return reply;
  };
  ScopedService<DialogFactories> scoped(&factories);
  // The reply is what the panel settings return: 1 stands for OK and asks for one redraw, 0 for
  // none. Without a guide the settings must not run at all, whatever the reply.
  struct Case {
    bool guide;
    int reply;
    int redraws;
  };
  for (const Case& c : {Case{true, 1, 1}, Case{true, 0, 0}, Case{false, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "guide " << c.guide << " reply " << c.reply);
    EngineFactories fakes = engine_fakes::FakeFactories();
    MapEngine engine(fakes);
    auto* guide = new PanelGuide;
    if (c.guide) {
      // The engine takes ownership here; in the other branch the unused guide is deleted, and the
      // pointer is cleared because the check below compares against it.
      engine.Guide.reset(guide);
    } else {
      delete guide;
      guide = nullptr;
    }
    // The dialog keeps a pointer to the host, so the host is declared first and outlives it.
    CountingHost host;
    seen = nullptr;
    reply = c.reply;
    DlgGuidance dialog(&engine, &host);
    Run(dialog, [&](CDialog* d, UINT id) {
      if (id == DlgGuidance::kTemplateId) d->PressButton(DlgGuidance::kPanelSetup);
      // The guidance dialog is cancelled, so a counted redraw can come only from the panel
      // settings' own OK.
      return IDCANCEL;
    });
    EXPECT_EQ(seen, guide != nullptr ? &guide->panel : nullptr);
    EXPECT_EQ(host.redraws, c.redraws);
  }
}
