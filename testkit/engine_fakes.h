// Recording fakes of the subsystems the map engine owns, and the table that
// makes them. Every call that matters to the engine's order of work or to
// the drawing passes is written to one event log. The fakes hold real data
// where the drawing needs it: a fix, a small road graph with a route, the
// bookmarks of the script, panels with a box of their own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "mapdata/engine_factories.h"
#include "mapdata/map_engine.h"
#include "platform/gdi/afxgdi.h"
#include "platform/text/utf.h"
#include "platform/text/wstr.h"
#include "render/route_draw.h"
#include "routing/route_files_base.h"
#include "ui/keyboard_state.h"
#include "ui/screen_panel_base.h"
#include "ui/ui_factories.h"

namespace engine_fakes {

// A static inside an inline function is one object for the whole program, so every source file
// that includes this header writes to the same log. It lasts from test to test until ResetFakes
// clears it.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
inline void Record(const std::string& event) { Log().push_back(event); }

// The events of the log that start with the prefix, in order.
inline std::vector<std::string> Events(const std::string& prefix = "") {
  std::vector<std::string> out;
  for (const std::string& e : Log()) {
    // The prefix is plain text, not a whole word: "route" also finds "routes.Load", and
    // "renderer1" also finds "renderer10". An empty prefix matches every event.
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  }
  return out;
}
inline int CountOf(const std::string& prefix) { return static_cast<int>(Events(prefix).size()); }
// Index of the first event with the prefix, -1 when none.
inline int IndexOf(const std::string& prefix) {
  // The index counts all events of the log, not just the matching ones, so the results for two
  // prefixes can be compared to check which came first.
  for (std::size_t i = 0; i < Log().size(); ++i) {
    if (Log()[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
  }
  return -1;
}
inline std::string Name(const WCHAR* path) {
  if (path == nullptr) return "(none)";
  std::u16string p(path);
  // Only backslashes separate folders: "\maps\cdf.grf" gives "cdf.grf", and a path without one is
  // kept whole. This keeps the log free of the folder a test runs in.
  const std::size_t slash = p.find_last_of(u'\\');
  return Utf16ToUtf8(slash == std::u16string::npos ? p : p.substr(slash + 1));
}

// What the fakes answer; tests change it before they build an engine.
struct Script {
  // The result codes are returned unchanged by the fakes, which read them at the time of the call,
  // so a change also reaches fakes that already exist.
  int bookmarksLoad = 0;
  int graphLoad = 0;  // LoadGraph of "cdf.grf"
  int importResult = 0;
  int gpsSettings = 0;
  // When false, the factory returns null in place of a guide; makeTraffic does the same for the
  // traffic receiver.
  bool makeGuide = true;
  bool makeTraffic = true;
  int screenRendererInit = 0;  // Init(1)
  int bufferRendererInit = 0;  // Init(0)
  int bufferCreate = 0;
  int gpsPoll = 0;
  int gpsActive = 0;
  int gpsFollow = 0;
  int gpsHeadingUp = 0;
  // Independent of fix: GetFix returns the address of fix even while this is 0.
  int gpsHasFix = 0;
  GpsFix fix{};
  bool guidePanel = true;
  int guideFullWindow = 0;
  std::vector<PointRecord> bookmarks;  // what the store loads
  const char* streetName = "";
  int exportResult = 0;
  int labelGroups = -1;  // arguments the label cache factory saw
  int labelEntries = -1;
  // The fields for the buffer run the other way: FakeBuffer::Create stores its arguments here for
  // the test to read.
  double bufferAspectX = 0.0;
  double bufferAspectY = 0.0;
  int bufferKilobytes = 0;
  COLORREF bufferColour = 0;
  // The last colour given to SetBackColor by any renderer, as all of them write to this one field.
  COLORREF rendererColour = 0;
};
inline Script& Answers() {
  static Script script;
  return script;
}

class FakeSavedRoute : public SavedRouteBase {
 public:
  int Load(const WCHAR* path) override {
    Record("route.Load " + Name(path));
    return 0;
  }
  int Save(const WCHAR* path) override {
    Record("route.Save " + Name(path));
    return 0;
  }
};

class FakeSavedRouteList : public SavedRouteListBase {
 public:
  int Load(const WCHAR* path) override {
    Record("routes.Load " + Name(path));
    return 0;
  }
};

// A small road graph: a cross of four edges around node 0 from node 4 to
// node 1, and a route set by the test.
class FakeRouteNet : public RouteNetBase {
 public:
  // Edge k leads to node k + 1, so the four edges reach nodes 1 to 4, each 1000 units from node 0
  // at (2000, 2000).
  FakeRouteNet() {
    nodes_[0] = RouteNode{2000, 2000, 0, 4};
    nodes_[1] = RouteNode{2000, 3000, 4, 0};
    nodes_[2] = RouteNode{3000, 2000, 4, 0};
    nodes_[3] = RouteNode{2000, 1000, 4, 0};
    nodes_[4] = RouteNode{1000, 2000, 4, 0};
    for (int k = 0; k < 4; ++k) {
      edges_[k] = RouteEdge{};
      edges_[k].toNode = k + 1;
      edges_[k].flags = 1;
      attrs_[k] = RouteEdgeAttr{};
    }
    NodeCount = 5;
    // The pointers of the base lead into this object's own arrays, so they hold only while the net
    // lives and stays at its address.
    Nodes = nodes_;
    EdgeCount = 4;
    Edges = edges_;
    EdgeAttrs = attrs_;
    StartNode = 4;
    FinishNode = 1;
  }

  // The route through the given points (none: no route).
  void SetRoute(const std::vector<IntPoint>& points) {
    // Setting the count to 0 before adding makes the new points replace the old route. The points
    // are not checked against the graph. With an empty list GetRoutePoints returns null and
    // GetRouteBox returns -1.
    RoutePoints.count = 0;
    for (const IntPoint& p : points) RoutePoints.Add(p);
    ResultCount = static_cast<std::int32_t>(points.size());
  }

  int LoadGraph(const WCHAR* path) override {
    Record("net.LoadGraph " + Name(path));
    // The status follows the latest load, so a failed one after a good one makes GetLoadStatus
    // return -1 again.
    loaded_ = Answers().graphLoad == 0;
    return Answers().graphLoad;
  }
  int ExportGraph(const WCHAR* path, double factor) override {
    Record("net.ExportGraph " + Name(path));
    exportFactor = factor;
    // The log holds only the file name, so the full path is kept here, with an empty string for
    // null.
    exportPath = path != nullptr ? path : u"";
    return Answers().exportResult;
  }
  SavedRouteListBase* GetSavedRoutes() override { return &saved_; }
  SavedRouteBase* GetCurrentRoute() override { return &current_; }
  int GetLoadStatus() override { return loaded_ ? 0 : -1; }
  int UnloadGraph() override {
    Record("net.UnloadGraph");
    // Only the status changes; the nodes, the edges and the route stay in place.
    loaded_ = false;
    return 0;
  }
  // Keeps the arguments of the latest call for the test and answers through text. The return value
  // is null even when a name was written.
  const char* StreetNameNear(std::int32_t x, std::int32_t y, std::int32_t radius, WCHAR* text, int length) override {
    nearX = x;
    nearY = y;
    nearRadius = radius;
    std::u16string name = Utf8ToUtf16(Answers().streetName);
    // Copies at most length - 1 characters and adds the zero, so a length of 4 turns "Lenina" into
    // "Len".
    lstrcpynW(text, name.c_str(), length);
    return nullptr;
  }
  // Grows a box from the first point over the others: (1000, 2000), (2000, 2000) and (2000, 3000)
  // give 1000, 2000, 2000, 3000. Without a route it returns -1 and leaves the outputs as they
  // were. Each output may be null.
  int GetRouteBox(std::int32_t* x1, std::int32_t* y1, std::int32_t* x2, std::int32_t* y2) override {
    if (RoutePoints.count < 1) return -1;
    IntRect b{RoutePoints.data[0].x, RoutePoints.data[0].y, RoutePoints.data[0].x, RoutePoints.data[0].y};
    for (int i = 1; i < RoutePoints.count; ++i) {
      const IntPoint& p = RoutePoints.data[i];
      b = IntRect{std::min(b.x1, p.x), std::min(b.y1, p.y), std::max(b.x2, p.x), std::max(b.y2, p.y)};
    }
    if (x1 != nullptr) *x1 = b.x1;
    if (y1 != nullptr) *y1 = b.y1;
    if (x2 != nullptr) *x2 = b.x2;
    if (y2 != nullptr) *y2 = b.y2;
    return 0;
  }
  int GetRouteNodeCount() override { return RoutePoints.count; }
  int GetResultNodeCount() override { return RoutePoints.count; }
  const IntPoint* GetRoutePoints() override { return RoutePoints.count > 0 ? RoutePoints.data : nullptr; }
  int Draw(CDC* dc, const RouteNetStyle* style, const std::int32_t* clip, const std::int32_t* window,
           ScreenTransform transform) override {
    Record("net.Draw");
    // The drawing is done by the program's own DrawRoute over this small graph, so the pixels can
    // be tested as well as the event.
    return DrawRoute(this, dc, style, clip, window, transform);
  }
  int DrawRotated(CDC* dc, const RouteNetStyle* style, const std::int32_t* clip, const std::int32_t* window,
                  RotatedTransform transform) override {
    Record("net.DrawRotated");
    return DrawRouteRotated(this, dc, style, clip, window, transform);
  }

  std::int32_t nearX = 0, nearY = 0, nearRadius = 0;
  double exportFactor = 0.0;
  std::u16string exportPath;

 private:
  bool loaded_ = false;
  FakeSavedRoute current_;
  FakeSavedRouteList saved_;
  RouteNode nodes_[5];
  RouteEdge edges_[4];
  RouteEdgeAttr attrs_[4];
};

class FakeBookmarks : public BookmarkStoreBase {
 public:
  int Load(const WCHAR* path, const WCHAR* soundFolder) override {
    Record("bookmarks.Load " + Name(path));
    soundFolderSeen = soundFolder != nullptr ? soundFolder : u"";
    // Emptied first so that a second Load does not double the points. The list is filled from the
    // script even when bookmarksLoad reports a failure.
    points_.Free();
    for (const PointRecord& point : Answers().bookmarks) points_.Append(point);
    return Answers().bookmarksLoad;
  }
  int Save(const WCHAR* path) override {
    // A null path is logged as "(kept)", which sets it apart from the "(none)" that Name would
    // give.
    Record(std::string("bookmarks.Save ") + (path == nullptr ? "(kept)" : Name(path)));
    // Clears the mark of unsaved changes on every save, whatever the path.
    Modified = 0;
    return 0;
  }
  // Logs which list was meant: null stands for the bookmarks themselves, anything else for a
  // group. The scale appears with six decimals, so 0.5 is logged as "0.500000".
  int CheckProximity(std::int32_t x, std::int32_t y, double scale, PointRecordArray* points) override {
    Record("bookmarks.CheckProximity " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(scale) + (points == nullptr ? " bookmarks" : " group"));
    return 0;
  }
  std::u16string soundFolderSeen;
};

class FakeMyRoutes : public MyRoutesStoreBase {
 public:
  // Always answers -1, and no field of the script changes that, so the engine always sees this
  // load fail.
  int Load(const WCHAR* path, MappedFileCache*) override {
    Record("myroutes.Load " + Name(path));
    return -1;
  }
  int Save(const WCHAR* path) override {
    Record(std::string("myroutes.Save ") + (path == nullptr ? "(kept)" : Name(path)));
    return 0;
  }
};

// Answers from the script at each call, so a test can change the state of the receiver between two
// polls. The plain queries are not logged; only loading, polling, drawing and KeepLastDrawn are.
class FakeGps : public GpsReceiverBase {
 public:
  int IsActive() override { return Answers().gpsActive; }
  void KeepLastDrawn() override { Record("gps.KeepLastDrawn"); }
  int LoadSettings(MapEngine*) override {
    Record("gps.LoadSettings");
    return Answers().gpsSettings;
  }
  int Poll(MapHost*) override {
    Record("gps.Poll");
    return Answers().gpsPoll;
  }
  int DrawMark(CDC*, ScreenTransform) override {
    Record("gps.DrawMark");
    return 0;
  }
  int GetFollow() override { return Answers().gpsFollow; }
  int GetHeadingUp() override { return Answers().gpsHeadingUp; }
  int HasFix() override { return Answers().gpsHasFix; }
  const GpsFix* GetFix() override { return &Answers().fix; }
};

class FakeHardKeys : public HardKeyTableBase {
 public:
  int Load(MapEngine*) override {
    Record("hardkeys.Load");
    return 0;
  }
  // Writes a key into "set.txt", as the real table does.
  int Save(MapEngine* engine) override {
    Record("hardkeys.Save");
    // The key goes into the settings in memory. A settings file written before this call would
    // lack it, so the order of the two saves can be seen in the file.
    SetSettingInt(engine->GetSettings(), "HardKeysSaved", 1, kSettingsMap);
    return 0;
  }
};

// A panel of an 8 x 8 box of its own (one row per type) that logs its
// drawing and fills its box black.
class FakePanel : public ScreenPanelBase {
 public:
  explicit FakePanel(int type) {
    Type = type;
    X1 = 4;
    // Rows are 12 apart and 8 high, so panels of different types never overlap: type 2 covers y 28
    // to 35 and type 3 starts at 40.
    Y1 = 4 + 12 * type;
    DX = 8;
    DY = 8;
  }
  int Draw(CDC* dc, MapRendererBase*, int a, int b, int c, int d, double zoom,
           const RotatedTransform* transform) override {
    // A call reads like "panel 2 0 0 240 320 z1.000000 plain", where "turned" replaces "plain" if
    // a transform was given. It is logged even when there is no device context to fill.
    Record("panel " + std::to_string(Type) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
           std::to_string(c) + " " + std::to_string(d) + " z" + std::to_string(zoom) +
           (transform != nullptr ? " turned" : " plain"));
    if (dc != nullptr) dc->FillSolidRect(X1, Y1, DX, DY, 0x000000);
    return 0;
  }
};

// The colour the fake guide fills its guidance screen with: blue.
inline constexpr COLORREF kGuideScreenColour = 0xFF0000;

class FakeGuide : public RouteGuideBase {
 public:
  explicit FakeGuide(MapEngine* engine) : engine_(engine) { panel_.Type = kPanelGuide; }
  // Release and deletion are separate events, so a test can check that both happen and in which
  // order.
  ~FakeGuide() override { Record("guide.delete"); }
  void Release() override { Record("guide.Release"); }
  ScreenPanelBase* GetPanel() override { return Answers().guidePanel ? &panel_ : nullptr; }
  // Saving writes a key into "setglb.txt".
  int LoadSaveParams(int load) override {
    // Zero means save and writes the key; any other value is only logged.
    Record("guide.LoadSaveParams " + std::to_string(load));
    if (load == 0) SetSettingInt(engine_->GetSettings(), "GuideSaved", 1, kSettingsGlobal);
    return 0;
  }
  int OnGpsUpdate(MapHost*) override {
    Record("guide.OnGpsUpdate");
    return -1;
  }
  int GetFullWindow() override { return Answers().guideFullWindow; }
  // Marks the rectangle it draws into.
  int DrawState(CDC* dc, MapRendererBase* renderer, int left, int top, int right, int bottom) override {
    Record("guide.DrawState " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
           " " + std::to_string(bottom));
    // The fill depends on the device context alone. Without a renderer the rectangle is still
    // filled, but the result is -1.
    if (dc != nullptr) dc->FillSolidRect(left, top, right - left, bottom - top, kGuideScreenColour);
    return renderer != nullptr ? 0 : -1;
  }

 private:
  MapEngine* engine_;
  FakePanel panel_{kPanelGuide};
};

class FakeTraffic : public UpiReceiverBase {
 public:
  ~FakeTraffic() override { Record("traffic.delete"); }
  int Close() override {
    Record("traffic.Close");
    return 0;
  }
  int Poll(MapHost*) override {
    Record("traffic.Poll");
    return 0;
  }
};

// Several renderers can exist at once, so each puts its serial number in front of its events, such
// as "renderer0.Init 1". The background colour is not logged and goes to the script instead.
class FakeRenderer : public MapRendererBase {
 public:
  explicit FakeRenderer(int serial) : serial_(serial) {}
  ~FakeRenderer() override { Record(Tag() + ".delete"); }
  int Close() override {
    Record(Tag() + ".Close");
    return 0;
  }
  int Init(int surfaces) override {
    Record(Tag() + ".Init " + std::to_string(surfaces));
    // The argument selects the answer, which lets a test fail the screen's renderer while the
    // buffer's still starts, or the reverse.
    return surfaces != 0 ? Answers().screenRendererInit : Answers().bufferRendererInit;
  }
  int SetBackColor(COLORREF colour) override {
    Answers().rendererColour = colour;
    return 0;
  }
  IconTable* GetIconTable() override { return &icons; }
  int CreateSurfaces() override {
    Record(Tag() + ".CreateSurfaces");
    return 0;
  }
  double* SetViewWindow(const std::int32_t* window, double zoom) override {
    // Whether a window was passed is logged, but not its values. The result is always null.
    Record(Tag() + ".SetViewWindow " + (window == nullptr ? "none " : "window ") + std::to_string(zoom));
    return nullptr;
  }
  int LoadDisplayCache(const WCHAR* path) override {
    Record(Tag() + ".LoadDisplayCache " + Name(path));
    return 0;
  }
  int SaveDisplayCache(const WCHAR* path) override {
    Record(Tag() + ".SaveDisplayCache " + Name(path));
    return 0;
  }
  std::string Tag() const { return "renderer" + std::to_string(serial_); }

  IconTable icons;

 private:
  int serial_;
};

class FakeBuffer : public MapBufferBase {
 public:
  ~FakeBuffer() override { Record("buffer.delete"); }
  void Release() override { Record("buffer.Release"); }
  // The event carries no arguments; they are found in the script, where a later Create overwrites
  // them.
  int Create(double ax, double ay, std::int32_t kilobytes, COLORREF colour) override {
    Record("buffer.Create");
    Answers().bufferAspectX = ax;
    Answers().bufferAspectY = ay;
    Answers().bufferKilobytes = kilobytes;
    Answers().bufferColour = colour;
    return Answers().bufferCreate;
  }
  int SetState(double scale, const std::int32_t* window) override {
    // Reads the first value of the window without a check, so unlike SetViewWindow this call needs
    // a window that is not null.
    Record("buffer.SetState " + std::to_string(scale) + " " + std::to_string(window[0]));
    return 0;
  }
};

inline int& RendererSerial() {
  static int serial = 0;
  return serial;
}

// A table whose every slot makes a fake.
inline EngineFactories FakeFactories() {
  EngineFactories f;
  f.renderer = []() -> std::unique_ptr<MapRendererBase> {
    // The number is taken before it is raised, so the first renderer made after ResetFakes is
    // renderer0, the next renderer1.
    return std::make_unique<FakeRenderer>(RendererSerial()++);
  };
  f.mapBuffer = []() -> std::unique_ptr<MapBufferBase> { return std::make_unique<FakeBuffer>(); };
  f.labelCache = [](int groups, int entries) -> LabelCachePtr {
    // Makes no cache: it notes the arguments and returns null, so an engine built with these
    // factories runs without one.
    Answers().labelGroups = groups;
    Answers().labelEntries = entries;
    return nullptr;
  };
  f.routeNet = [](MapEngine*) -> std::unique_ptr<RouteNetBase> { return std::make_unique<FakeRouteNet>(); };
  f.bookmarks = [](MapEngine*) -> std::unique_ptr<BookmarkStoreBase> { return std::make_unique<FakeBookmarks>(); };
  f.myRoutes = [](MapEngine*) -> std::unique_ptr<MyRoutesStoreBase> { return std::make_unique<FakeMyRoutes>(); };
  f.gpsReceiver = [](MapEngine*) -> std::unique_ptr<GpsReceiverBase> { return std::make_unique<FakeGps>(); };
  f.hardKeys = [](MapEngine*) -> std::unique_ptr<HardKeyTableBase> { return std::make_unique<FakeHardKeys>(); };
  f.panel = [](MapEngine*, int type) -> std::unique_ptr<ScreenPanelBase> { return std::make_unique<FakePanel>(type); };
  // The slots assigned below this call hold the fakes whatever it installs.
  InstallUiFactories(&f);  // the working panel list, buttons and keyboard state
  f.routeGuide = [](MapEngine* engine) -> std::unique_ptr<RouteGuideBase> {
    // Logged before the script is asked, so the attempt shows in the log even when no guide is
    // made. The traffic receiver's factory logs nothing.
    Record("guide.Create");
    if (!Answers().makeGuide) return nullptr;
    return std::make_unique<FakeGuide>(engine);
  };
  f.trafficReceiver = [](const WCHAR*, SettingsPair*) -> std::unique_ptr<UpiReceiverBase> {
    if (!Answers().makeTraffic) return nullptr;
    return std::make_unique<FakeTraffic>();
  };
  // The third argument is ignored, and no file is read or written.
  f.importGraph = [](const WCHAR* exchange, const WCHAR* device, double) -> int {
    Record("importGraph " + Name(exchange) + " " + Name(device));
    return Answers().importResult;
  };
  return f;
}

// Log, answers, renderer numbering and the program's keyboard state back to
// their start.
inline void ResetFakes() {
  // Fakes that still exist keep logging, even from their destructors, so an engine should be
  // destroyed before this call or its last events land in the new log. Restarting the serial
  // numbers would also give an older renderer and a new one the same name.
  Log().clear();
  Answers() = Script{};
  RendererSerial() = 0;
  VirtualKeyboardState::SetLayout(0);
  VirtualKeyboardState::SetCaps(0);
}

// A turn panel that keeps a small size of its own, as the guide's does.
class TurnPanel : public ScreenPanelBase {
 public:
  TurnPanel() {
    Type = kPanelGuide;
    DX = 80;
    DY = 100;
  }
  // The panel is its own guide box, so callers that ask for the box reach the small size kept
  // below.
  ScreenPanelBase* GetGuideBox() override { return this; }
  int GetSmallSize(std::int32_t* dx, std::int32_t* dy) override {
    *dx = smallDX;
    *dy = smallDY;
    return 0;
  }
  int SetSmallSize(std::int32_t dx, std::int32_t dy) override {
    // Stores the size as given, without limits, and leaves DX and DY alone: the panel stays 80 x
    // 100 while its small size starts at 60 x 50.
    smallDX = dx;
    smallDY = dy;
    return 0;
  }
  std::int32_t smallDX = 60;
  std::int32_t smallDY = 50;
};

}  // namespace engine_fakes
