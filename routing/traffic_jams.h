// Traffic jams on the road graph: the levels of the receiver's jam text put
// onto the edges, the status line that says how fresh they are, and when
// that is due again. The route net runs these over its edge attributes; the
// route search then caps the time modes' speed on jammed edges and the route
// drawing shows levels 2 and 3.
#pragma once

#include <cstdint>

#include "platform/os/clock.h"
#include "platform/text/wintypes.h"
#include "routing/route_net_base.h"

class UpiReceiverBase;
struct SettingsPair;

// Seconds since 1 January 1970 of a local time, read as calendar time (no
// zone); -1 when it is no date.
std::int64_t JamClockSeconds(const SYSTEMTIME& time);
// The current local time in those seconds.
std::int64_t JamClockNow();

// The level of a traffic slot: the jam text's character at slot modulo its
// length, "0" to "3" giving 0 to 3 and anything else 0; 0 for a negative slot
// or without a text.
int JamLevelAt(const char* text, int length, int slot);

// The status line for the jam kind (0 none, 1 towards the centre, 2 from the
// centre, 3 all) and the time of the data into out; false, out empty, for
// another kind.
bool FormatJamStatus(int kind, const SYSTEMTIME& time, WCHAR* out, int size);

// The jam fields of the route net.
struct JamSettings {
  std::uint32_t lastJamTime = 0;  // when the data were last applied, clock seconds
  std::int32_t jamKind = 1;       // "Graf_RPShow"
  std::int32_t useJams = 1;       // "Graf_RPUse"
  std::int32_t jamLimit = 10800;  // seconds after which data are out of date, "Graf_RPortTime"
};

// Every edge's level to 0, then the receiver's levels onto the passable
// edges with a traffic slot, and the status line (the main frame's, step 0,
// through MapStatusSink).
// 1 when applied (also for a jam kind outside 0..3, without a status line);
// -1 without edges, receiver or with the receiver switched off (levels 0,
// no status); -2 when the data are older than the limit, -3 without data
// (levels 0, their status line). now: JamClockNow().
int ApplyJamLevels(RouteEdgeAttr* attrs, int count, UpiReceiverBase* receiver, const JamSettings& settings,
                   std::int64_t now);

// True when the data are to be applied again: more than 60 seconds since
// the last application, or data that came at least 11 seconds after it.
// Differences are signed, so data older than the last application are never
// new.
bool JamRefreshDue(const JamSettings& settings, UpiReceiverBase* receiver, std::int64_t now);

// When due: the time is kept and, unless neither the jam kind nor the use of
// jams is on, the levels applied. 0 when nothing was done; otherwise
// ApplyJamLevels' result, but 1 when it cleared levels that were set, since
// the drawing changed then too.
int RefreshJamLevels(RouteEdgeAttr* attrs, int count, UpiReceiverBase* receiver, JamSettings* settings,
                     std::int64_t now);

// The jam keys of the view's settings with load 1 read into the net and
// its style ("Graf_RPShow", "Graf_RPUse", "Graf_RPWidth", "Graf_RPC",
// "Graf_RPC3", "Graf_RPortTime"; missing keys are added with their
// defaults), with 0 written from them. 0, or -1 without a net or settings.
int LoadSaveJamKeys(RouteNetBase* net, SettingsPair* pair, int load);
