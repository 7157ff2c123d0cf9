// The view's periodic tick: the held button's hint, tap and hold, the GPS
// status line, the watchdog and framing scan of the receiver, the engine's
// poll, the end of a replay and keeping the device awake.
#include "app/view_tick.h"

#include <iterator>
#include <new>

#include "app/quor_view.h"
#include "app/shell_services.h"
#include "core/resstring.h"
#include "gps/gps_receiver.h"
#include "mapdata/map_engine.h"
#include "platform/os/clock.h"
#include "platform/text/wformat.h"
#include "platform/wm/winuser.h"
#include "res/fallback_texts.h"
#include "res/string_ids.h"
#include "ui/screen_panel.h"

namespace {

// While this is null GetGpsTickAccess returns null, and GpsTick passes over the status line and
// the watchdog.
GpsTickAccessProvider g_provider = nullptr;

constexpr DWORD kHintDelayMs = 500;
constexpr DWORD kForcedRedrawMs = 5000;
constexpr DWORD kFramingBytes = 800;
// Compared with the count before the present tick is added: 0 to 27 pass, and 28 triggers the
// reconnect.
constexpr DWORD kSilentTicksBeforeReconnect = 27;

// String ids of the action names by action code.
constexpr int kActionNameIds[] = {
    sid::kActNone,
    sid::kActZoomIn,
    sid::kActZoomOut,
    sid::kActPanUp,
    sid::kActPanDown,
    sid::kActPanLeft,
    sid::kActPanRight,
    sid::kActFullScreen,
    sid::kActFollowCentre,
    sid::kActFollowBottom,
    sid::kActFollowPointer,
    sid::kActFollowOff,
    sid::kActGeneralSearch,
    sid::kActAddressSearch,
    sid::kActDatabaseSearch,
    sid::kActBookmarkSearch,
    sid::kActHardKeySetup,
    sid::kActFinishAtBookmark,
    sid::kActStartAtBookmark,
    sid::kActFinishAtGps,
    sid::kActStartAtGps,
    sid::kActCoordinateSearch,
    sid::kActRouteStreets,
    sid::kActTrafficPortSetup,
    sid::kActTrafficViewSetup,
    sid::kActGuidanceSetup,
    sid::kActGpsSetup,
    sid::kActCancelRoute,
    sid::kActToggleTurnPanel,
    sid::kActToggleScaleBarPanel,
    sid::kActMainMenu,
    sid::kActChooseFinish,
    sid::kActToggleFollowBottom,
    sid::kActToggleGpsGaugePanel,
    sid::kActToggleZoomPanel,
    sid::kActToggleHelpPanel,
    sid::kActToggleSoftButtons,
    sid::kActToggleAllPanels,
    sid::kActChooseStart,
    sid::kActExit,
    sid::kActHelp,
    sid::kActSetBookmark,
    sid::kActStartOnMap,
    sid::kActFinishOnMap,
    sid::kActMinimize,
    sid::kActInterfaceViewDialog,
    sid::kActSwitchInterfaceView,
    sid::kActEditRoadGraph,
    sid::kActCutMapFragment,
    sid::kActToggleFollowCentre,
    sid::kActToggleFollowLow,
    sid::kActToggleFollowPointer,
    sid::kActSwitchFollowMode,
    sid::kActSaveRoute,
    sid::kActToggleAutoZoom,
    sid::kActToggleMyRoutes,
    sid::kActShowWholeRoute,
    sid::kActBookmarkHere,
    sid::kActReopenGps,
    sid::kActShowPanelsForSetup,
};
// The table is indexed by the action code, so a name's position is its code. The assertion checks
// the count but not the order: an entry inserted in the middle would shift the names after it.
static_assert(std::size(kActionNameIds) == 60, "one name per action code");

// "s:%d v:%2d  lt:%02d°%02d'%02.2f"  ln:%02d°%02d'%02.2f""
constexpr WCHAR kGpsFixFormat[] = u"s:%d v:%2d  lt:%02d\u00B0%02d'%02.2f\"  ln:%02d\u00B0%02d'%02.2f\"";
constexpr WCHAR kGpsBytesFormat[] = u"GPS  byte(s):%d";

}  // namespace

GpsTickAccessProvider SetGpsTickAccessProvider(GpsTickAccessProvider provider) {
  GpsTickAccessProvider previous = g_provider;
  g_provider = provider;
  return previous;
}

GpsTickAccess* GetGpsTickAccess(MapEngine* engine) {
  return g_provider != nullptr && engine != nullptr ? g_provider(engine) : nullptr;
}

// Counts like an odometer with parity as the fastest wheel, 5 * 3 * 2 = 30 framings in a round.
// Parity 4 with stop bits 0 goes on to parity 0 with stop bits 1; 8 data bits with parity 4 and
// stop bits 2 goes back to 7, 0 and 0.
void StepSerialFraming(ComPortSettings* settings) {
  if (settings == nullptr) return;
  if (++settings->parity < 5) return;
  settings->parity = 0;
  if (++settings->stopBits < 3) return;
  settings->stopBits = 0;
  if (++settings->dataBits >= 9) settings->dataBits = 7;
}

// A code outside the table, such as -1 or 60, gives 0 instead of reading past its ends.
int ActionNameId(int action) {
  return action >= 0 && action < static_cast<int>(std::size(kActionNameIds)) ? kActionNameIds[action] : 0;
}

void CQuorView::OnTick() {
  // A tick entered while another is still running returns at once, so GpsTick does not run nested
  // and its shared buffer and counters are not changed halfway.
  if (TickBusy != 0) return;
  TickBusy = 1;
  // Allocated on the first tick and kept. If memory is short the pointer stays null, this tick
  // does nothing and the next one tries again.
  if (StatusBuffer == nullptr) StatusBuffer.reset(new (std::nothrow) WCHAR[kStatusBufferSize]());
  if (StatusBuffer != nullptr) GpsTick();
  TickBusy = 0;
}

int CQuorView::GpsOn(GpsTickAccess* receiver) {
  // Disarmed first, so a missing receiver or a source that does not open leaves -1. The returned
  // code is what GpsTick chooses its closing message by.
  GpsReplanArmed = -1;
  if (receiver == nullptr) return -1;
  const int result = receiver->Open();
  if (receiver->IsOpen() != 0 && receiver->GetFlagStartGPS() != 0) GpsReplanArmed = 1;
  return result;
}

// Runs from OnTick, which guarantees the buffer. The hint and the tap-and-hold menu come first
// because they need neither an engine nor a receiver; the returns further down skip just the GPS
// work.
void CQuorView::GpsTick() {
  StatusBuffer[0] = 0;
  // Unsigned differences from this count stay right when it wraps: a press at 0xFFFFFF00 seen at
  // 0x00000100 is 512 ms old.
  const DWORD now = GetTickCount();

  // A held action button names its action once.
  ScreenPanel* held = Tracker.PressedPanel;
  if (held != nullptr && Tracker.Pressed != 0 && held->IsDragging() == 0 && now - Tracker.PressTick >= kHintDelayMs &&
      held->Type == kPanelButton && held->HintShown == 0) {
    // Without this mark the hint would be shown again on each tick while the button is held.
    held->HintShown = 1;
    ResString name;
    name.Load(static_cast<UINT>(ActionNameId(held->Val)), nullptr);
    POINT point{Tracker.CurX, Tracker.CurY};
    // The tracker's position is in client coordinates, while the hint is placed on the screen.
    if (m_hWnd != nullptr) CWnd::ClientToScreen(&point);
    ShowHint(name.GetText(), point.x, point.y);
  }

  // A still press on the map opens the tap-and-hold menu.
  if (MenuBusy == 0 && HoldSuppression == 0) {
    // Stays 1 while ShowTapMenu runs, so this block cannot be entered again from inside it.
    MenuBusy = 1;
    if (Tracker.PressedPanel == nullptr && Tracker.Pressed != 0 && now - Tracker.PressTick >= HoldTime &&
        Tracker.Moved == 0) {
      // The press position is read after this call, so EndPress has to leave PressX and PressY in
      // place.
      Tracker.EndPress(now);
      ShowTapMenu(Tracker.PressX, Tracker.PressY);
    }
    MenuBusy = 0;
  }

  // Under a modal window the byte count is not compared either, so that time does not add to
  // SilentTicks.
  if (ModalGuard::IsOpen()) return;
  MapEngine* engine = GetEngine();
  if (engine == nullptr) return;

  GpsTickAccess* receiver = GetGpsTickAccess(engine);
  ComPortSettings* port = receiver != nullptr ? receiver->GetPortSettings() : nullptr;
  // A port that is not null implies a receiver, which is why the block uses the receiver without
  // testing it.
  if (port != nullptr && port->switchedOn != 0) {
    const DWORD bytes = receiver->GetBytesReceived();
    const GpsTickStatus* status = receiver->GetStatus();
    if (ShowStatusGPS == 2 && receiver->IsOpen() != 0 && status != nullptr) {
      if (receiver->GetFixCount() == 0) {
        swprintf(StatusBuffer.get(), kStatusBufferSize, kGpsBytesFormat, static_cast<int>(bytes));
      } else {
        // Degrees and minutes are doubles but are printed with %d, so they need the casts; the
        // seconds go to %f as they are.
        swprintf(StatusBuffer.get(), kStatusBufferSize, kGpsFixFormat, status->SatellitesWithSignal, status->Speed,
                 static_cast<int>(status->LatDeg), static_cast<int>(status->LatMin), status->LatSec,
                 static_cast<int>(status->LonDeg), static_cast<int>(status->LonMin), status->LonSec);
      }
      ShowStatusText(StatusBuffer.get(), 1, TickShowStatusGPS);
      if (now - LastPaintTime > kForcedRedrawMs) RedrawNow();
    }

    // A port that has delivered nothing at all is not counted as silent: with 0 bytes the other
    // branch runs and clears the count.
    if (bytes == LastByteCount && bytes != 0) {
      // Silent: reconnect on the 29th tick in a row without new bytes.
      if (SilentTicks++ > kSilentTicksBeforeReconnect) {
        receiver->Reconnect();
        SilentTicks = 0;
      }
    } else {
      SilentTicks = 0;
      if (receiver->GetFixCount() == 0 && bytes > kFramingBytes && port->autoSetup != 0) {
        // Changes the receiver's settings in place, so saving and reconnecting must come after it
        // to use the new framing.
        StepSerialFraming(port);
        receiver->SaveSettings();
        receiver->Reconnect();
        SilentTicks = 0;
      }
    }
    // Read again instead of reusing bytes, since a reconnect above may have changed the counter.
    LastByteCount = receiver->GetBytesReceived();
  }

  // Polled even when no receiver access exists or the port is switched off.
  if (engine->PollGpsAndBookmarks(this) == 3) {
    // The replayed log ended: back to the receiver's port.
    port = receiver != nullptr ? receiver->GetPortSettings() : nullptr;
    if (port != nullptr && port->switchedOn != 0) {
      ResString text;
      text.Load(41261, fallback::kReplayEnded);
      ShowStatusText(text.GetText(), 0, 0);
      // Has to come before GpsOn, so that the source opened next is the port and not the log
      // again.
      receiver->StopReplayAndRecord();
      if (GpsOn(receiver) == 0) {
        text.Load(41263, fallback::kGpsReceiverMode);
      } else {
        text.Load(41262, fallback::kGpsSwitchOnFailed);
      }
      ShowStatusText(text.GetText(), 0, 0);
    }
    return;
  }

  GpsReceiver* gps = engine->Gps.get();
  // Repeated on each tick because a reset merely restarts the system's idle countdown. The
  // engine's own receiver is asked, so this works without a provider.
  if (gps != nullptr && gps->IsActive() != 0 && SleepOff != 0) SystemIdleTimerReset();
}
