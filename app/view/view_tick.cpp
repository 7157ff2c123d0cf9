// The view's periodic tick: the held button's hint, tap and hold, the GPS
// status line, the watchdog and framing scan of the receiver, the engine's
// poll, the end of a replay, keeping the device awake, re-planning from the
// first GPS fix and redrawing for new traffic data.
#include "app/view/view_tick.h"

#include <new>

#include "app/view/quor_view.h"
#include "core/modal_guard.h"
#include "core/resstring.h"
#include "core/service_slot.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/map_engine.h"
#include "platform/os/clock.h"
#include "platform/text/wformat.h"
#include "platform/wm/winuser.h"
#include "res/strings_app.h"
#include "routing/route_net_base.h"
#include "ui/actions.h"
#include "ui/screen_panel_base.h"

namespace {

constexpr DWORD kHintDelayMs = 500;
constexpr DWORD kForcedRedrawMs = 5000;
constexpr DWORD kFramingBytes = 800;
constexpr DWORD kSilentTicksBeforeReconnect = 27;

// "s:%d v:%2d  lt:%02d°%02d'%02.2f"  ln:%02d°%02d'%02.2f""
constexpr WCHAR kGpsFixFormat[] = u"s:%d v:%2d  lt:%02d\u00B0%02d'%02.2f\"  ln:%02d\u00B0%02d'%02.2f\"";
constexpr WCHAR kGpsBytesFormat[] = u"GPS  byte(s):%d";

}  // namespace

GpsTickAccess* GetGpsTickAccess(MapEngine* engine) {
  const GpsTickAccessProvider& provider = GetService<GpsTickAccessProvider>();
  return provider.ForEngine != nullptr && engine != nullptr ? provider.ForEngine(engine) : nullptr;
}

void StepSerialFraming(ComPortSettings* settings) {
  if (settings == nullptr) return;
  if (++settings->parity < 5) return;
  settings->parity = 0;
  if (++settings->stopBits < 3) return;
  settings->stopBits = 0;
  if (++settings->dataBits >= 9) settings->dataBits = 7;
}

void CQuorView::OnTick() {
  if (TickBusy != 0) return;
  TickBusy = 1;
  if (StatusBuffer == nullptr) StatusBuffer.reset(new (std::nothrow) WCHAR[kStatusBufferSize]());
  if (StatusBuffer != nullptr) GpsTick();
  TickBusy = 0;
}

int CQuorView::GpsOn(GpsTickAccess* receiver) {
  GpsReplanArmed = -1;
  if (receiver == nullptr) return -1;
  const int result = receiver->Open();
  if (receiver->IsOpen() != 0 && StartFollowsGps()) GpsReplanArmed = 1;
  return result;
}

void CQuorView::GpsTick() {
  StatusBuffer[0] = 0;
  const DWORD now = GetTickCount();

  // A held action button names its action once.
  ScreenPanelBase* held = Tracker.PressedPanel;
  if (held != nullptr && Tracker.Pressed != 0 && held->IsDragging() == 0 && now - Tracker.PressTick >= kHintDelayMs &&
      held->Type == kPanelButton && held->HintShown == 0) {
    held->HintShown = 1;
    ResString name;
    GetActionName(name, held->Val);
    POINT point{Tracker.CurX, Tracker.CurY};
    if (m_hWnd != nullptr) CWnd::ClientToScreen(&point);
    ShowHint(name.GetText(), point.x, point.y);
  }

  // A still press on the map opens the tap-and-hold menu.
  if (MenuBusy == 0 && HoldSuppression == 0) {
    MenuBusy = 1;
    if (Tracker.PressedPanel == nullptr && Tracker.Pressed != 0 && now - Tracker.PressTick >= HoldTime &&
        Tracker.Moved == 0) {
      Tracker.EndPress(now);
      ShowTapMenu(Tracker.PressX, Tracker.PressY);
    }
    MenuBusy = 0;
  }

  if (ModalGuard::IsOpen()) return;
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;

  GpsTickAccess* receiver = GetGpsTickAccess(engine);
  ComPortSettings* port = receiver != nullptr ? receiver->GetPortSettings() : nullptr;
  if (port != nullptr && port->switchedOn != 0) {
    const DWORD bytes = receiver->GetBytesReceived();
    const GpsTickStatus* status = receiver->GetStatus();
    if (ShowStatusGPS == 2 && receiver->IsOpen() != 0 && status != nullptr) {
      if (receiver->GetFixCount() == 0) {
        swprintf(StatusBuffer.get(), kStatusBufferSize, kGpsBytesFormat, static_cast<int>(bytes));
      } else {
        swprintf(StatusBuffer.get(), kStatusBufferSize, kGpsFixFormat, status->SatellitesWithSignal, status->Speed,
                 static_cast<int>(status->LatDeg), static_cast<int>(status->LatMin), status->LatSec,
                 static_cast<int>(status->LonDeg), static_cast<int>(status->LonMin), status->LonSec);
      }
      ShowStatusText(StatusBuffer.get(), 1, TickShowStatusGPS);
      if (now - LastPaintTime > kForcedRedrawMs) RedrawNow();
    }

    if (bytes == LastByteCount && bytes != 0) {
      // Silent: reconnect on the 29th tick in a row without new bytes.
      if (SilentTicks++ > kSilentTicksBeforeReconnect) {
        receiver->Reconnect();
        SilentTicks = 0;
      }
    } else {
      SilentTicks = 0;
      // Bytes without a sentence whose checksum matches: another framing.
      // A receiver on the right framing that has no fix yet keeps its
      // settings.
      if (receiver->GetFixCount() == 0 && receiver->GetCheckedLines() == 0 && bytes > kFramingBytes &&
          port->autoSetup != 0) {
        StepSerialFraming(port);
        receiver->SaveSettings();
        receiver->Reconnect();
        SilentTicks = 0;
      }
    }
    LastByteCount = receiver->GetBytesReceived();
  }

  if (engine->PollGps(this) == MapEngine::kPollReplayEnded) {
    // The replayed log ended: back to the receiver's port.
    port = receiver != nullptr ? receiver->GetPortSettings() : nullptr;
    if (port != nullptr && port->switchedOn != 0) {
      ResString text;
      text.Load(txt::kReplayEnded);
      ShowStatusText(text.GetText(), 0, 0);
      receiver->StopReplayAndRecord();
      if (GpsOn(receiver) == 0) {
        text.Load(txt::kGpsReceiverMode);
      } else {
        text.Load(txt::kGpsSwitchOnFailed);
      }
      ShowStatusText(text.GetText(), 0, 0);
    }
    return;
  }

  // Open as the status line and the watchdog see it.
  GpsReceiverBase* gps = engine->Gps.get();
  const bool open = receiver != nullptr ? receiver->IsOpen() != 0 : gps != nullptr && gps->IsActive() != 0;
  if (open && SleepOff != 0) SystemIdleTimerReset();

  // The start waits for the first fix: place it there and plan; without a
  // route it is cleared again for the next tick.
  RouteNetBase* net = GetRouteNet();
  if (GpsReplanArmed > 0 && gps != nullptr && gps->HasFix() != 0 && StartFollowsGps() && net != nullptr &&
      net->GetFinishX() != 0 && net->GetFinishY() != 0 && (net->GetStartX() == 0 || net->GetStartY() == 0)) {
    SetRouteEnd(0, 0, 0, nullptr, 0);
    if (net->GetRouteState() != 2) net->InsertStartPoint(0, 0, nullptr, nullptr);
  }

  if (net != nullptr && net->RefreshJams() > 0) Invalidate();
}
