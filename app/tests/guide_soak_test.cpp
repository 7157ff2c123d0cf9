// Soak of route guidance: the demo town open in the program's view, its
// drive replayed in a loop through the real receiver for two hours of the
// virtual clock (about a second of real time), the guide following the
// drive's loop as its route with the voice prompts on. After the last loop
// the resident memory stays within 1 MB of that after the first (not under
// the address sanitizer, whose quarantine keeps freed memory), and the open
// file descriptors and GDI objects have not grown.
#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/view_test_fixture.h"
#include "gps/gps_receiver.h"
#include "gps/route_guide_base.h"
#include "platform/gdi/wingdi.h"
#include "routing/route_net_base.h"
#include "tools/mapset/demo_drive.h"
#include "tools/mapset/demo_town.h"

using namespace viewtest;

namespace {

// A graph that is loaded and holds one route: the drive's loop, a junction
// at every corner.
class LoopNet : public RouteNetBase {
 public:
  LoopNet() {
    points_ = mapset::DemoDriveCorners();
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const bool corner = i > 0 && i + 1 < points_.size();
      entries_.push_back(RouteNodeEntry{0, 0, static_cast<std::int16_t>(corner ? 4 : 2), 0});
    }
    ResultEntries = entries_.data();
    ResultCount = static_cast<std::int32_t>(points_.size());
  }
  int LoadGraph(const WCHAR* /*path*/) override { return 0; }
  int GetLoadStatus() override { return 0; }
  int GetRouteState() override { return 2; }
  int GetRouteNodeCount() override { return ResultCount; }
  const IntPoint* GetRoutePoints() override { return points_.data(); }

 private:
  std::vector<IntPoint> points_;
  std::vector<RouteNodeEntry> entries_;
};
std::unique_ptr<RouteNetBase> MakeLoopNet(MapEngine* /*engine*/) { return std::make_unique<LoopNet>(); }

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int OpenFiles() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d) != nullptr) ++n;
    ::closedir(d);
  }
  return n;
}

struct Sample {
  long residentKb;
  int files;
  DWORD gdiObjects;
  std::size_t sounds;
};

class GuideSoak : public ViewTestBase<PlainFrame> {
 protected:
  Sample Measure() {
    std::size_t sounds = 0;
    for (const std::string& line : driver.Log()) sounds += line.rfind("sound ", 0) == 0 ? 1 : 0;
    return Sample{ResidentKilobytes(), OpenFiles(), GetGuiResources(nullptr, GR_GDIOBJECTS), sounds};
  }
};

TEST_F(GuideSoak, TwoHoursOfGuidanceKeepMemoryFilesAndGdiObjects) {
  const std::u16string town = folder.Path("demo") + u"\\";
  std::filesystem::create_directories(folder.Native("demo"));
  ASSERT_EQ(mapset::WriteDemoTown(town.c_str()), 0);
  GetService<EngineFactories>().routeNet = &MakeLoopNet;
  MapToOpen() = town + u"config.cdf";
  app.AddDocTemplate(
      new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(PlainFrame), RUNTIME_CLASS(RecordingView)));
  CCommandLineInfo info;
  ASSERT_TRUE(app.ProcessShellCommand(info));
  Found();
  MapEngine* engine = Engine();
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(engine->Guide, nullptr);
  EXPECT_EQ(engine->Guide->GetVoiceSwitch(), 1);

  // The drive replayed in a loop.
  auto* gps = static_cast<GpsReceiver*>(engine->Gps.get());
  GpsPortSettings* port = gps->GetPortSettings();
  port->ReplayOn = 1;
  port->ReplayLoop = 1;
  ASSERT_EQ(gps->Open(), 0);
  AlignToTick();

  const std::string log = mapset::DemoDriveLog(mapset::DemoProjection());
  int fixes = 0;
  for (std::size_t at = log.find("$GPGGA"); at != std::string::npos; at = log.find("$GPGGA", at + 1)) ++fixes;
  const int loopTicks = fixes + fixes / 10;
  const int totalTicks = 2 * 3600 * 1000 / static_cast<int>(CQuorView::kTickMs);

  // Each tick with a redraw of the map, the car and the turn panel, as a map
  // that follows the car has. The messages are pumped with the class
  // library's idle work, as the program's own loop does (it frees the
  // wrappers of the paints' device contexts), and the status texts the test
  // view keeps are let go: both would grow with every tick otherwise.
  auto run = [this](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      Ticks(1);
      view->RedrawNow();
      app.PumpPending();
      view->statuses.clear();
    }
  };
  run(loopTicks);
  const Sample first = Measure();
  const int paintsFirst = view->redraws + view->invalidates;
  run(totalTicks - loopTicks);
  const Sample last = Measure();
  std::printf("soak: %d ticks, %d a loop; resident %ld kB after the first loop, %ld kB after the last; "
              "%d files, %u GDI objects after the first, %d and %u after the last; %zu sounds, %zu in the first loop; "
              "%d redraws and invalidations, %d in the first loop\n",
              totalTicks, loopTicks, first.residentKb, last.residentKb, first.files, first.gdiObjects, last.files,
              last.gdiObjects, last.sounds, first.sounds, view->redraws + view->invalidates, paintsFirst);
  // The first loop's prompts, in order.
  std::string heard;
  for (const std::string& line : driver.Log()) {
    if (line.rfind("sound ", 0) == 0 && heard.size() < 400) heard += line.substr(6, line.find(' ', 6) - 6) + " ";
  }
  std::printf("soak: heard %s...\n", heard.c_str());
  EXPECT_GT(first.sounds, 0u);
  EXPECT_GT(last.sounds, first.sounds * 5);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LE(last.residentKb - first.residentKb, 1024);
#endif
  EXPECT_LE(last.files, first.files);
  EXPECT_LE(last.gdiObjects, first.gdiObjects);
  Close();
}

}  // namespace
