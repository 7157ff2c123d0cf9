// The guidance settings and the re-planning distances: the fields shown, the
// values taken back, and typed values below their ranges.
#include "gps/dialogs/guidance_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/modal_guard.h"
#include "mapdata/map_engine.h"
#include "platform/display/driver.h"
#include "platform/fw/dialog.h"
#include "platform/text/utf.h"
#include "platform/wm/ctl_button.h"
#include "res/app_resources.h"
#include "testkit/engine_fakes.h"

namespace {

std::function<int(CDialog*, UINT)>& Answer() {
  static std::function<int(CDialog*, UINT)> answer;
  return answer;
}
int AnswerHook(CDialog* dialog, UINT id) { return Answer() ? Answer()(dialog, id) : IDCANCEL; }

std::string Text(CWnd* w) {
  WCHAR text[100] = {};
  w->GetWindowText(text, 100);
  return Utf16ToUtf8(text);
}
void Check(CDialog* d, int id, bool on) { d->GetDlgItem(id)->SendMessage(BM_SETCHECK, on ? BST_CHECKED : 0, 0); }
bool Checked(CDialog* d, int id) { return d->GetDlgItem(id)->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED; }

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
    Answer() = std::move(answer);
    return dialog.DoModal();
  }

  display::HeadlessDriver driver{240, 320, 96};

 private:
  ModalDialogHook previous_ = nullptr;
};

TEST_F(Guidance, RerouteShowsMetresAndStoresWorldUnits) {
  // A map of 2 m a world unit.
  GuideParams params;
  params.DeltaRoute = 25;
  params.DeltaCalc = 140;
  params.CounterFilter = 5;
  params.DeltaFinish = 33;
  params.Alpha = 200;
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
    EXPECT_EQ(shown[0], "50");
    EXPECT_EQ(shown[1], "5");
    EXPECT_EQ(shown[2], "280");
    const GuideParams& p = dialog.Params;
    EXPECT_EQ(p.DeltaFinish, c.expected.DeltaFinish);
    EXPECT_EQ(p.DeltaRoute, c.expected.DeltaRoute);
    EXPECT_EQ(p.DeltaCalc, c.expected.DeltaCalc);
    EXPECT_EQ(p.Alpha, c.expected.Alpha);
    EXPECT_EQ(p.CounterFilter, c.expected.CounterFilter);
  }
  int lower = 0, upper = 0;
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
                  Check(d, DlgGuidance::kModeOff + 2, false);
                  Check(d, DlgGuidance::kModeOff + 3, true);
                  return IDOK;
                }),
            IDOK);
  for (bool s : {shown[0], !shown[1], shown[2], shown[3], shown[4]}) EXPECT_TRUE(s);
  EXPECT_FALSE(promptsEnabled) << "no voice-prompt dialog behind the button";
  EXPECT_FALSE(panelVisible) << "the turn-panel switch is created hidden";
  EXPECT_EQ(dialog.SpeakTurns, 0);
  EXPECT_EQ(dialog.SpeakBookmarks, 1);
  EXPECT_EQ(dialog.Replan, 0);
  EXPECT_EQ(dialog.TurnPanel, 0);
  EXPECT_EQ(dialog.TrackingMode, 3);
}

TEST_F(Guidance, ReroutingReplacesTheParametersOnlyOnOk) {
  EngineFactories factories = engine_fakes::FakeFactories();
  MapEngine engine(factories);
  engine.Config.ScaleFactor = 0.5f;
  for (int reply : {IDCANCEL, IDOK}) {
    DlgGuidance dialog(&engine, nullptr);
    Run(dialog, [&](CDialog* d, UINT id) {
      if (id == DlgReroute::kTemplateId) {
        static_cast<DlgReroute*>(d)->Fields[0].SetWindowText(u"100");
        return reply;
      }
      d->PressButton(DlgGuidance::kReroute);
      return IDOK;
    });
    EXPECT_EQ(dialog.Params.DeltaRoute, reply == IDOK ? 200 : 70);
    EXPECT_EQ(dialog.Params.DeltaCalc, 140);
  }
}

}  // namespace
