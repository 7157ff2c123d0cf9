/*
 * Turns the level characters held by the traffic receiver into traffic levels on route edges, and
 * tells the user what is shown or why nothing is. RefreshJamLevels suits repeated calls: it asks
 * JamRefreshDue, notes the time, then lets ApplyJamLevels reset and refill the edges. Times are
 * compared as seconds of local time, with -1 for a time that is no date, so the caller's now has
 * to be counted as JamClockNow counts it.
 */
#include "routing/traffic_jams.h"

#include "core/service_slot.h"
#include "platform/text/wformat.h"
#include "render/draw_pass.h"
#include "res/strings_routing.h"
#include "routing/traffic_receiver_base.h"

namespace {

constexpr std::int64_t kDaysTo1970 = 134774;  // from 1 January 1601
constexpr std::int64_t kTicksPerSecond = 10000000;

// The status line of the main frame.
void ShowStatus(const WCHAR* text) {
  const MapStatusSink& sink = GetService<MapStatusSink>();
  if (sink.Show != nullptr) sink.Show(text, 0);
}

}  // namespace

std::int64_t JamClockSeconds(const SYSTEMTIME& time) {
  FILETIME f{};
  if (!SystemTimeToFileTime(&time, &f)) return -1;
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
  return ticks / kTicksPerSecond - kDaysTo1970 * 86400;
}

std::int64_t JamClockNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return JamClockSeconds(now);
}

// The slot wraps round the text: with a length of 865, slot 870 reads character 5. A character
// outside 0 to 3 counts as level 0.
int JamLevelAt(const char* text, int length, int slot) {
  if (text == nullptr || length <= 0 || slot < 0) return 0;
  const char c = text[slot % length];
  return c >= '0' && c <= '3' ? c - '0' : 0;
}

bool FormatJamStatus(int kind, const SYSTEMTIME& time, WCHAR* out, int size) {
  if (out == nullptr || size < 1) return false;
  out[0] = 0;
  const WCHAR* format = nullptr;
  switch (kind) {
    case 0:
      swprintf(out, static_cast<std::size_t>(size), u"%s", txt::kJamsNotShown);
      return true;
    case 1:
      format = txt::kJamsInbound;
      break;
    case 2:
      format = txt::kJamsOutbound;
      break;
    case 3:
      format = txt::kJamsAll;
      break;
    default:
      return false;
  }
  swprintf(out, static_cast<std::size_t>(size), format, static_cast<int>(time.wHour), static_cast<int>(time.wMinute),
           static_cast<int>(time.wDay), static_cast<int>(time.wMonth), static_cast<int>(time.wYear));
  return true;
}

int ApplyJamLevels(RouteEdgeAttr* attrs, int count, UpiReceiverBase* receiver, const JamSettings& settings,
                   std::int64_t now) {
  if (attrs == nullptr || count <= 0) return -1;
  // Cleared before the receiver is asked, so one that is off, out of date or empty leaves no old
  // levels behind.
  for (int i = 0; i < count; ++i) attrs[i].trafficLevel = 0;
  if (receiver == nullptr || receiver->IsEnabled() == 0) return -1;
  SYSTEMTIME time{};
  const std::int64_t at = receiver->GetJamTime(&time) == 0 ? JamClockSeconds(time) : -1;
  int length = 0;
  const char* text = receiver->GetJamText(&length);
  // Data without a time that is a date count as none.
  if (at >= 0 && now - at > settings.jamLimit) {
    ShowStatus(txt::kJamsOutOfDate);
    return -2;
  }
  if (at < 0 || text == nullptr || length <= 0) {
    ShowStatus(txt::kJamsMissing);
    return -3;
  }
  for (int i = 0; i < count; ++i) {
    RouteEdgeAttr& a = attrs[i];
    if (a.trafficSlot < 0 || (a.flags & 1) == 0) continue;
    a.trafficLevel = static_cast<std::int16_t>(JamLevelAt(text, length, a.trafficSlot));
  }
  WCHAR line[128];
  if (FormatJamStatus(settings.jamKind, time, line, 128)) ShowStatus(line);
  return 1;
}

// Due when more than 60 seconds have passed, or sooner when the data are at least 11 seconds newer
// than the last refresh: with last = 1000 and now = 1050, data from 1011 are enough and data from
// 1010 are not.
bool JamRefreshDue(const JamSettings& settings, UpiReceiverBase* receiver, std::int64_t now) {
  const std::int64_t last = settings.lastJamTime;
  if (now - last > 60) return true;
  SYSTEMTIME time{};
  if (receiver != nullptr && receiver->GetJamTime(&time) == 0) {
    const std::int64_t at = JamClockSeconds(time);
    if (at >= 0 && at - last >= 11) return true;
  }
  return false;
}

int RefreshJamLevels(RouteEdgeAttr* attrs, int count, UpiReceiverBase* receiver, JamSettings* settings,
                     std::int64_t now) {
  if (!JamRefreshDue(*settings, receiver, now)) return 0;
  settings->lastJamTime = static_cast<std::uint32_t>(now);
  if (settings->jamKind <= 0 && settings->useJams <= 0) return 0;
  bool shown = false;
  // Looked up before ApplyJamLevels, which clears the levels. If that call then fails, the 1
  // returned still tells the caller that levels shown until now are gone.
  for (int i = 0; attrs != nullptr && i < count; ++i) shown = shown || attrs[i].trafficLevel != 0;
  const int result = ApplyJamLevels(attrs, count, receiver, *settings, now);
  return result <= 0 && shown ? 1 : result;
}
