// A receiver bound to an engine of a temporary map folder with the demo
// town's projection, a renderer that records the marks drawn, the message
// boxes shown, and sentences made from world positions.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gps/gps_receiver.h"
#include "gps/tests/gps_fixtures.h"
#include "gps/tests/nmea_test_util.h"
#include "mapdata/map_engine.h"
#include "mapdata/maphost.h"
#include "platform/os/message_box.h"
#include "platform/text/utf.h"
#include "render/map_renderer_base.h"
#include "tools/mapset/demo_drive.h"

namespace gpstest {

inline std::vector<std::string>& Boxes() {
  static std::vector<std::string> boxes;
  return boxes;
}

inline int RecordBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
  Boxes().push_back(Utf16ToUtf8(text));
  return 1;
}

struct MarkCall {
  int kind;
  COLORREF outline, fill;
  std::int32_t x, y;
  int width, height;
  double heading;
};

class MarkRenderer : public MapRendererBase {
 public:
  int DrawCarSymbolAt(CDC*, ScreenTransform, int kind, COLORREF outline, COLORREF fill, const std::int32_t* point,
                      int width, int height, double angle) override {
    marks.push_back({kind, outline, fill, point[0], point[1], width, height, angle});
    return 0;
  }
  std::vector<MarkCall> marks;
};

// What the receiver tells its host.
class RecordingHost : public MapHost {
 public:
  void Invalidate() override { ++invalidated; }
  int AutoScale(const GpsFix* fix, const GpsFix*, int follow, double heading, int headingUp, double) override {
    fixes.push_back(*fix);
    lastFollow = follow;
    lastHeading = heading;
    lastHeadingUp = headingUp;
    return 0;
  }
  int invalidated = 0;
  std::vector<GpsFix> fixes;
  int lastFollow = -1;
  double lastHeading = -1;
  int lastHeadingUp = -1;
};

class ReceiverTest : public ::testing::Test {
 protected:
  ReceiverTest() : engine(EngineFactories{}) {}

  void SetUp() override {
    Boxes().clear();
    previousHook_ = SetMessageBoxHook(&RecordBox);
    const std::u16string f = folder.Folder();
    ASSERT_LT(f.size(), 200u);
    for (std::size_t i = 0; i <= f.size(); ++i) engine.MapFolder[i] = i < f.size() ? f[i] : 0;
    OpenSettingsFile(engine.GetSettings(), 0, (f + u"set.txt").c_str());
    OpenSettingsFile(engine.GetSettings(), 1, (f + u"setglb.txt").c_str());
    engine.Projection = mapset::DemoProjection();
    engine.Config.ScaleFactor = 1.0f;
    auto renderer = std::make_unique<MarkRenderer>();
    marks = renderer.get();
    engine.Renderer = std::move(renderer);
    ASSERT_EQ(receiver.LoadSettings(&engine), 0);
  }
  void TearDown() override {
    receiver.Close();
    SetMessageBoxHook(previousHook_);
  }

  // A replay of the log text, with the speed factor.
  void Replay(const std::string& log, int speed = 1, int loop = 0) { ReplayOn(&receiver, log, speed, loop); }
  void ReplayOn(GpsReceiver* on, const std::string& log, int speed = 1, int loop = 0) {
    folder.Write("replay.log", log);
    GpsPortSettings* s = on->GetPortSettings();
    const std::u16string name = u"replay.log";
    for (std::size_t i = 0; i <= name.size(); ++i) s->ReplayFile[i] = i < name.size() ? name[i] : 0;
    s->ReplayOn = 1;
    s->ReplaySpeed = speed;
    s->ReplayLoop = loop;
    ASSERT_EQ(on->Open(), 0);
  }

  // The point of the demo town's projection as degrees and minutes.
  static std::string Angle(double radians, int degreeDigits) {
    const double deg = std::fabs(radians) * 180.0 / 3.14159265358979323846;
    const int d = static_cast<int>(deg);
    char text[40];
    std::snprintf(text, sizeof text, "%0*d%011.8f", degreeDigits, d, (deg - d) * 60.0);
    return text;
  }
  // Latitude and longitude of a world point with the height the projection
  // gives it, so that it projects back onto the point.
  std::string Position(double x, double y, double* height) const {
    double b = 0, l = 0;
    ProjectInverse(engine.Projection, x, y, 0.0, &b, &l, height);
    return Angle(b, 2) + ",N," + Angle(l, 3) + ",E";
  }
  static std::string Time(int second) {
    char t[16];
    std::snprintf(t, sizeof t, "%02d%02d%02d", second / 3600, second / 60 % 60, second % 60);
    return t;
  }
  // A fix at a world point.
  std::string Gga(int second, double x, double y) const {
    double h = 0;
    const std::string position = Position(x, y, &h);
    char altitude[32];
    std::snprintf(altitude, sizeof altitude, "%.4f", h);
    return Sentence("GPGGA," + Time(second) + "," + position + ",1,08,0.9," + altitude + ",M,0.0,M,,");
  }
  // A fix with its speed (knots) and course.
  std::string Rmc(int second, double x, double y, const std::string& knots, const std::string& course) const {
    double h = 0;
    return Sentence("GPRMC," + Time(second) + ",A," + Position(x, y, &h) + "," + knots + "," + course +
                    ",150624,,,A");
  }

  TempFolder folder;
  MapEngine engine;
  GpsReceiver receiver;
  MarkRenderer* marks = nullptr;
  RecordingHost host;

 private:
  MessageBoxHook previousHook_ = nullptr;
};

}  // namespace gpstest
