// The guidance settings (182) with the voice prompts (339) and the
// re-planning distances (511). They ignore the input panel's changes without
// keeping their place.
#pragma once

#include <cstdint>

#include "dialogkit/system_dialog.h"
#include "gps/route_guide_base.h"
#include "platform/fw/edit_ctrl.h"
#include "platform/fw/spin_button_ctrl.h"

class MapEngine;
class MapHost;
class PromptList;

class DlgVoicePrompts : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 339;
  static constexpr int kFirstDistance = 1203;  // 1203..1208: 50, 100, 200, 500, 1000, 2000 m
  static constexpr int kArrival = 1209;
  static constexpr int kStraight = 1210;
  static constexpr int kSpeed = 1211;
  static constexpr int kSpeedField = 1212;
  static constexpr int kSpeedSpin = 1213;
  // The up-down range of the speed level (km/h); a typed value below it is
  // raised to it.
  static constexpr int kMinSpeed = 1, kMaxSpeed = 1000;
  static constexpr int kDistances[6] = {50, 100, 200, 500, 1000, 2000};

  // Edits the list in place on OK and saves its switches; none: nothing
  // to edit.
  explicit DlgVoicePrompts(PromptList* prompts, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CEdit SpeedField;
  CSpinButtonCtrl SpeedSpin;

 private:
  PromptList* prompts_;
};

class DlgReroute : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 511;
  static constexpr int kOffRoute = 1293;
  static constexpr int kOffRouteSpin = 1294;
  static constexpr int kCounter = 1295;
  static constexpr int kCounterSpin = 1296;
  static constexpr int kReplan = 1297;
  static constexpr int kReplanSpin = 1298;
  // The up-down ranges; typed values below them are raised to them.
  static constexpr int kMinDistance = 10, kMaxDistance = 30000;
  static constexpr int kMinCounter = 1, kMaxCounter = 1000;

  // The parameters (distances in world units) and the map's metres per
  // world unit (1.0 when not above 0).
  DlgReroute(const GuideParams& params, double factor, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  GuideParams Params;
  double Factor;
  CEdit Fields[3];
  CSpinButtonCtrl Spins[3];
};

class DlgGuidance : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 182;
  static constexpr int kTurns = 1160;
  static constexpr int kPrompts = 1000;
  static constexpr int kBookmarks = 1202;
  static constexpr int kReplan = 1161;
  static constexpr int kReroute = 1002;
  static constexpr int kModeOff = 1162;  // 1162..1165: tracking modes 0..3
  static constexpr int kTurnPanel = 1227;
  static constexpr int kPanelSetup = 1001;

  DlgGuidance(MapEngine* engine, MapHost* host, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // "Настройка..." of the turns: the voice prompts of the engine's guide.
  void OnPrompts();
  // "Настройка..." of the re-planning: the distances.
  void OnReroute();
  // "...": the settings of the guide's turn panel; the map is drawn again
  // after OK.
  void OnPanelSetup();

  std::int32_t SpeakTurns = 0;
  std::int32_t SpeakBookmarks = 0;
  std::int32_t Replan = 0;
  std::int32_t TrackingMode = 0;
  std::int32_t TurnPanel = 0;
  GuideParams Params;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  MapEngine* engine_;
  MapHost* host_;
};
