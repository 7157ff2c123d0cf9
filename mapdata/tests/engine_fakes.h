// Recording fakes of the subsystems the map engine owns, and the table that
// makes them. Every call that matters to the engine's order of work is
// written to one event log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mapdata/engine_factories.h"
#include "mapdata/map_engine.h"
#include "platform/text/utf.h"
#include "platform/text/wstr.h"
#include "routing/route_files.h"

namespace engine_fakes {

// A static local of an inline function is one object for the whole program, so fakes and tests
// compiled in different source files share the same log.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
inline void Record(const std::string& event) { Log().push_back(event); }
// Keeps only what follows the last backslash, so that events do not depend on the temporary
// folder: a path ending in "\town\marp.pmr" gives "marp.pmr". A path without a backslash is kept
// whole, and null gives "(none)".
inline std::string Name(const WCHAR* path) {
  if (path == nullptr) return "(none)";
  std::u16string p(path);
  const std::size_t slash = p.find_last_of(u'\\');
  return Utf16ToUtf8(slash == std::u16string::npos ? p : p.substr(slash + 1));
}

// What the fakes answer; tests change it before they build an engine.
struct Script {
  // The int results follow the engine's convention: 0 is success and a negative value a failure.
  // The fakes read them at the moment of the call, so a test may also change them while an engine
  // lives.
  int bookmarksLoad = 0;
  int graphLoad = 0;  // LoadGraph of "cdf.grf"
  int importResult = 0;
  int gpsSettings = 0;
  bool makeGuide = true;
  bool makeTraffic = true;
  int screenRendererInit = 0;  // Init(1)
  int bufferRendererInit = 0;  // Init(0)
  int bufferCreate = 0;
  int gpsPoll = 0;
  int gpsHasFix = 0;
  // GetFix hands out the address of this member, so the engine sees whatever the test writes here,
  // even after construction.
  GpsFix fix{};
  bool guidePanel = true;
  const char* streetName = "";
  int exportResult = 0;
  // Still -1 after a test means the factory was never called.
  int labelGroups = -1;  // arguments the label cache factory saw
  int labelEntries = -1;
  // From here on the fields are written by the fakes, not by the tests. Kept here, they can still
  // be read after the engine has deleted the buffer or renderer.
  double bufferAspectX = 0.0;
  double bufferAspectY = 0.0;
  int bufferKilobytes = 0;
  COLORREF bufferColour = 0;
  COLORREF rendererColour = 0;
};
// ResetFakes assigns a new value to this one object, so its address, and that of the fix inside
// it, stays the same.
inline Script& Answers() {
  static Script script;
  return script;
}

class FakeSavedRoute : public SavedRoute {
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

class FakeSavedRouteList : public SavedRouteList {
 public:
  int Load(const WCHAR* path) override {
    Record("routes.Load " + Name(path));
    return 0;
  }
};

class FakeRouteNet : public RouteNet {
 public:
  int LoadGraph(const WCHAR* path) override {
    Record("net.LoadGraph " + Name(path));
    // A failed load also clears the flag left by an earlier success.
    loaded_ = Answers().graphLoad == 0;
    return Answers().graphLoad;
  }
  int ExportGraph(const WCHAR* path, double factor) override {
    Record("net.ExportGraph " + Name(path));
    exportFactor = factor;
    // A string cannot be assigned from null, so a null path is stored as empty text.
    exportPath = path != nullptr ? path : u"";
    return Answers().exportResult;
  }
  // Points at a member: the net keeps ownership, and the pointer is good only as long as the net
  // lives.
  SavedRouteList* GetSavedRoutes() override { return &saved_; }
  SavedRoute* GetCurrentRoute() override { return &current_; }
  int GetLoadStatus() override { return loaded_ ? 0 : -1; }
  int UnloadGraph() override {
    Record("net.UnloadGraph");
    loaded_ = false;
    return 0;
  }
  const char* StreetNameNear(std::int32_t x, std::int32_t y, std::int32_t radius, WCHAR* text, int length) override {
    nearX = x;
    nearY = y;
    nearRadius = radius;
    std::u16string name = Utf8ToUtf16(Answers().streetName);
    // Copies at most length - 1 characters and terminates the text, so a long name is cut rather
    // than written past the caller's buffer.
    lstrcpynW(text, name.c_str(), length);
    return nullptr;
  }

  // Public, so that a test can cast the engine's net to this class and read what it was given.
  std::int32_t nearX = 0, nearY = 0, nearRadius = 0;
  double exportFactor = 0.0;
  std::u16string exportPath;

 private:
  bool loaded_ = false;
  FakeSavedRoute current_;
  FakeSavedRouteList saved_;
};

class FakeBookmarks : public BookmarkStore {
 public:
  int Load(const WCHAR* path, const WCHAR* soundFolder) override {
    Record("bookmarks.Load " + Name(path));
    soundFolderSeen = soundFolder != nullptr ? soundFolder : u"";
    return Answers().bookmarksLoad;
  }
  int Save(const WCHAR* path) override {
    Record(std::string("bookmarks.Save ") + (path == nullptr ? "(kept)" : Name(path)));
    // Close saves the bookmarks only while this flag is set, as the two closing tests show, so a
    // save has to clear it.
    Modified = 0;
    return 0;
  }
  int CheckProximity(std::int32_t x, std::int32_t y, double scale, PointRecordArray* points) override {
    // A null array stands for the store's own bookmarks, a non-null one for the points of the
    // current group. The scale is printed with six decimals, so 0.5 reads "0.500000" in the
    // expected events.
    Record("bookmarks.CheckProximity " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(scale) + (points == nullptr ? " bookmarks" : " group"));
    return 0;
  }
  std::u16string soundFolderSeen;
};

class FakeMyRoutes : public MyRoutesStore {
 public:
  int Load(const WCHAR* path, MappedFileCache*) override {
    Record("myroutes.Load " + Name(path));
    // Fails for every path and has no switch in Script; the GPS poll test therefore adds its route
    // group by hand.
    return -1;
  }
  int Save(const WCHAR* path) override {
    Record(std::string("myroutes.Save ") + (path == nullptr ? "(kept)" : Name(path)));
    return 0;
  }
};

class FakeGps : public GpsReceiver {
 public:
  int LoadSettings(MapEngine*) override {
    Record("gps.LoadSettings");
    return Answers().gpsSettings;
  }
  int Poll(MapHost*) override {
    Record("gps.Poll");
    return Answers().gpsPoll;
  }
  int HasFix() override { return Answers().gpsHasFix; }
  const GpsFix* GetFix() override { return &Answers().fix; }
};

class FakeHardKeys : public HardKeyTable {
 public:
  int Load(MapEngine*) override {
    Record("hardkeys.Load");
    return 0;
  }
  // Writes a key into "set.txt", as the real table does.
  int Save(MapEngine* engine) override {
    Record("hardkeys.Save");
    // The key reaches the file only if the engine writes its settings after this call, which
    // CloseSavesInItsOrder checks by reading the file.
    SetSettingInt(engine->GetSettings(), "HardKeysSaved", 1, kSettingsMap);
    return 0;
  }
};

class FakePanel : public ScreenPanel {
 public:
  explicit FakePanel(int type) { Type = type; }
  int Draw(CDC*, MapRendererBase*, int, int, int, int, double, const RotatedTransform*) override {
    Record("panel.Draw " + std::to_string(Type));
    return 0;
  }
};

class FakeGuide : public RouteGuide {
 public:
  explicit FakeGuide(MapEngine* engine) : engine_(engine) { panel_.Type = kPanelGuide; }
  // Logged apart from Release, so a test can see that the engine releases the guide first and
  // deletes it afterwards.
  ~FakeGuide() override { Record("guide.delete"); }
  void Release() override { Record("guide.Release"); }
  // The panel is a member of the guide and dies with it, so the engine must take it off its panel
  // list when it lets the guide go.
  ScreenPanel* GetPanel() override { return Answers().guidePanel ? &panel_ : nullptr; }
  // Saving writes a key into "setglb.txt".
  void LoadSaveParams(int load) override {
    Record("guide.LoadSaveParams " + std::to_string(load));
    // Needs the engine's settings, so the guide has to save while they still exist and before they
    // are written out.
    if (load == 0) SetSettingInt(engine_->GetSettings(), "GuideSaved", 1, kSettingsGlobal);
  }
  void OnGpsUpdate(MapHost*) override { Record("guide.OnGpsUpdate"); }

 private:
  MapEngine* engine_;
  FakePanel panel_{kPanelGuide};
};

class FakeTraffic : public UpiReceiver {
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

// The serial number goes into every event, which lets a test tell the renderer of an old engine
// from that of a new one.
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
    // The argument tells the two uses apart: nonzero for the screen renderer, 0 for the one that
    // draws into the buffer. Each can be made to fail alone.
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
  int Create(double ax, double ay, std::int32_t kilobytes, COLORREF colour) override {
    Record("buffer.Create");
    Answers().bufferAspectX = ax;
    Answers().bufferAspectY = ay;
    Answers().bufferKilobytes = kilobytes;
    Answers().bufferColour = colour;
    return Answers().bufferCreate;
  }
  int SetState(double scale, const std::int32_t* window) override {
    // Reads the first element without a test for null, so callers must pass a window.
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
    // Numbers follow the order of creation: after ResetFakes the first renderer is "renderer0",
    // the next "renderer1".
    return std::make_unique<FakeRenderer>(RendererSerial()++);
  };
  f.mapBuffer = []() -> std::unique_ptr<MapBufferBase> { return std::make_unique<FakeBuffer>(); };
  f.labelCache = [](int groups, int entries) -> LabelCachePtr {
    Answers().labelGroups = groups;
    Answers().labelEntries = entries;
    // The engine gets no label cache; only the requested sizes are kept.
    return nullptr;
  };
  f.routeNet = [](MapEngine*) -> std::unique_ptr<RouteNet> { return std::make_unique<FakeRouteNet>(); };
  f.bookmarks = [](MapEngine*) -> std::unique_ptr<BookmarkStore> { return std::make_unique<FakeBookmarks>(); };
  f.myRoutes = [](MapEngine*) -> std::unique_ptr<MyRoutesStore> { return std::make_unique<FakeMyRoutes>(); };
  f.gpsReceiver = [](MapEngine*) -> std::unique_ptr<GpsReceiver> { return std::make_unique<FakeGps>(); };
  f.hardKeys = [](MapEngine*) -> std::unique_ptr<HardKeyTable> { return std::make_unique<FakeHardKeys>(); };
  f.panel = [](MapEngine*, int type) -> std::unique_ptr<ScreenPanel> { return std::make_unique<FakePanel>(type); };
  f.routeGuide = [](MapEngine* engine) -> std::unique_ptr<RouteGuide> {
    // Recorded before the switch is looked at, so a refused guide still shows as an attempt.
    Record("guide.Create");
    if (!Answers().makeGuide) return nullptr;
    return std::make_unique<FakeGuide>(engine);
  };
  f.trafficReceiver = [](const WCHAR*, SettingsPair*) -> std::unique_ptr<UpiReceiver> {
    if (!Answers().makeTraffic) return nullptr;
    return std::make_unique<FakeTraffic>();
  };
  f.importGraph = [](const WCHAR* exchange, const WCHAR* device, double) -> int {
    Record("importGraph " + Name(exchange) + " " + Name(device));
    return Answers().importResult;
  };
  return f;
}

// Log, answers and renderer numbering back to their start.
inline void ResetFakes() {
  // Call this when no engine from an earlier case is alive: its destruction would write into the
  // fresh log.
  Log().clear();
  Answers() = Script{};
  RendererSerial() = 0;
}

// The events of the log that start with the prefix, in order.
inline std::vector<std::string> Events(const std::string& prefix = "") {
  std::vector<std::string> out;
  for (const std::string& e : Log()) {
    // An event shorter than the prefix compares unequal and is skipped.
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  }
  return out;
}

}  // namespace engine_fakes
