// The configuration loader of the map engine: opens a map set in its fixed
// order of loads, with the warnings that let the load go on and the
// failures that abandon it.
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/frame_fonts.h"
#include "core/messages.h"
#include "core/shell_services.h"
#include "core/wait_cursor.h"
#include "core/stream.h"
#include "mapdata/engine_util.h"
#include "mapdata/fonts_file.h"
#include "mapdata/map_engine.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "res/strings_mapdata.h"
#include "routing/route_files_base.h"

using engine_util::JoinPieces;

namespace {


// A folder of more than one character ends in exactly one backslash.
void NormaliseFolder(WCHAR* folder, int size) {
  const int n = static_cast<int>(wcslen(folder));
  // Empty and one-character folders stay as they are, which also keeps folder[n - 2] below from
  // reading before the buffer.
  if (n <= 1) return;
  if (folder[n - 1] != u'\\') {
    // The backslash and the new terminator must both fit: C:\MAPS has 7 characters, so indexes 7
    // and 8 are written and size has to be at least 9.
    if (n + 1 < size) {
      folder[n] = u'\\';
      folder[n + 1] = 0;
    }
  } else if (folder[n - 2] == u'\\') {
    folder[n - 1] = 0;
  }
}

// A layer left out of the list for its folder name is reported as a
// missing layer.
class RefusedLayerWarning : public RefusedLayerSink {
 public:
  void Refused(const LayerRecord& record) override { ShowError(txt::kMissingLayer, record.Name); }
};

}  // namespace

// Returns -1 so that a failing step can end the load with "return Abandon()". Nothing is freed
// here: objects already made stay in the engine until it is destroyed or the next
// LoadConfiguration calls CloseAndRelease.
int MapEngine::Abandon() {
  ShowError(txt::kCannotLoadMap);
  Closed = 1;
  return -1;
}

// Both paths are copied and upper-cased, then cut back to their folders; a null path gives an
// empty folder. For example, c:\maps\config.cdf becomes C:\MAPS\.
void MapEngine::DeriveFolders(const WCHAR* configPath, const WCHAR* programPath) {
  MapFolder[0] = 0;
  if (configPath != nullptr) {
    lstrcpynW(MapFolder, configPath, kEnginePathSize);
    _wcsupr(MapFolder);
    // The upper-casing above makes this match whatever the case of the caller's path. A path
    // without the file name is kept whole, so a plain folder works too.
    if (WCHAR* name = wcsstr(MapFolder, u"CONFIG.CDF")) *name = 0;
  }
  ProgramFolder[0] = 0;
  if (programPath != nullptr) {
    lstrcpynW(ProgramFolder, programPath, kEnginePathSize);
    _wcsupr(ProgramFolder);
    WCHAR* last = nullptr;
    for (WCHAR* p = ProgramFolder; *p != 0; ++p) {
      if (*p == u'\\' || *p == u'/') last = p;
    }
    // A bare file name has no folder.
    if (last != nullptr) {
      // Cutting after the separator keeps it as the folder's last character.
      last[1] = 0;
    } else {
      ProgramFolder[0] = 0;
    }
  }
  NormaliseFolder(MapFolder, kEnginePathSize);
  NormaliseFolder(ProgramFolder, kEnginePathSize);
}

// Opens the two data files of each listed layer. A layer with a missing file is reported and
// dropped and the load goes on, while a file that exists but cannot be opened fails the whole
// step.
int MapEngine::OpenLayerData() {
  const int count = Layers.Count();
  // An empty layer list still gets a list with room for 64.
  if (LayerDataList.Allocate(count > 0 ? count : 64, count > 0 ? count : 64, 1) != 0) return -1;
  int i = 0;
  while (i < Layers.Count()) {
    LayerRecord* record = Layers.At(i);
    if (record == nullptr) {
      // The next record moves into slot i, so i must not advance here or that record would be
      // skipped.
      Layers.RemoveAt(i);
      continue;
    }
    auto data = std::make_unique<LayerData>();
    JoinPieces(WorkPath, kEnginePathSize, DataFolder, record->FileStem, u"\\mdom.cdf");
    JoinPieces(WorkPath2, kEnginePathSize, DataFolder, record->FileStem, u"\\mvect.cdf");
    if (!FileExists(WorkPath) || !FileExists(WorkPath2)) {
      ShowError(txt::kMissingLayer, record->Name);
      Layers.RemoveAt(i);
      continue;
    }
    if (data->Open(record->Id, WorkPath2, WorkPath) != 0) return -1;
    if (LayerDataList.Add(data.get()) != 0) return -1;
    // The list owns the object only once Add has succeeded; until then the unique_ptr frees it on
    // the early returns.
    data.release();
    // The index moves only after an Add, so the records passed and the data objects added stay
    // equal in number and order.
    ++i;
  }
  return 0;
}

// Reads pairs of lines, first a layer number and then a table path relative to DataFolder, and
// links the two. It needs the layer list and the database's tables loaded first, since both are
// looked up here. Returns -1 only when the file is missing or cannot be opened.
int MapEngine::LoadLayerBases() {
  JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"layrbase.txt");
  if (!FileExists(WorkPath)) return -1;
  FileHandle file;
  if (file.OpenRead(WorkPath) != 0) return -1;
  for (;;) {
    if (file.ReadDataLine(LineBuffer, kEnginePathSize) <= 0) break;
    UpperText8(LineBuffer);
    int number = -1;
    // An unreadable number does not end the pair: the table line is still read, so the following
    // pairs stay in step.
    if (std::sscanf(LineBuffer, "%d", &number) != 1) number = -1;
    if (file.ReadDataLine(LineBuffer, kEnginePathSize) <= 0) break;
    UpperText8(LineBuffer);
    TrimSpacesRight8(LineBuffer, -1);
    WCHAR table[kEnginePathSize];
    ToWide(LineBuffer, static_cast<int>(strlen(LineBuffer)), table, kEnginePathSize);
    JoinPieces(WorkPath2, kEnginePathSize, DataFolder, table);
    const int index = Database.FindTableByPath(WorkPath2);
    if (index < 0) {
      ShowError(txt::kMissingTable, u"layrbase.txt", WorkPath2);
      // Only this pair is lost; reading goes on with the next number line.
      continue;
    }
    // A full table drops the link.
    if (FindLayer(number) >= 0) Links.Add(number, index);
  }
  file.Close();
  return 0;
}

// Converts kdf.grf into cdf.grf and loads the result, with the previous cdf.grf set aside as
// cdf.grf_ so that a failed import can put it back. The caller must have checked that importGraph
// is set.
int MapEngine::ImportRoadGraph() {
  WCHAR exchange[kEnginePathSize];
  WCHAR device[kEnginePathSize];
  WCHAR kept[kEnginePathSize];
  JoinPieces(exchange, kEnginePathSize, DataFolder, u"kdf.grf");
  JoinPieces(device, kEnginePathSize, DataFolder, u"cdf.grf");
  JoinPieces(kept, kEnginePathSize, DataFolder, u"cdf.grf_");

  // A leftover backup would stand in the way of the move that follows.
  if (FileExists(kept)) DeleteFileForce(kept);
  if (FileExists(device)) MoveFileTo(device, kept);

  // Success needs both the conversion and the load, so a converted file that Routes cannot read,
  // or a null Routes, also brings the old graph back.
  const bool loaded = factories_.importGraph(exchange, device, InverseScale()) == 0 && Routes != nullptr &&
                      Routes->LoadGraph(device) == 0;
  if (loaded) {
    if (FileExists(kept)) DeleteFileForce(kept);
  } else {
    // Whatever the failed import wrote goes first, freeing the name for the backup.
    if (FileExists(device)) DeleteFileForce(device);
    if (FileExists(kept)) MoveFileTo(kept, device);
  }

  // The same exchange file is imported only once.
  JoinPieces(WorkPath2, kEnginePathSize, DataFolder, u"export");
  if (!FileExists(WorkPath2)) CreateDir(WorkPath2);
  JoinPieces(WorkPath, kEnginePathSize, WorkPath2, u"\\kdf.grf");
  if (FileExists(WorkPath)) DeleteFileForce(WorkPath);
  // The move happens after a failure as well, so a bad exchange file is not tried again at the
  // next load.
  MoveFileTo(exchange, WorkPath);
  return loaded ? 0 : -1;
}

// Tries the exchange file first and falls back to cdf.grf, which after a failed import is the
// restored earlier graph. A successful import has already loaded the graph into Routes, so it is
// not loaded twice.
void MapEngine::LoadRoadGraph() {
  JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"kdf.grf");
  // Without an importer the exchange file stays where it is for a program
  // that can import it.
  bool loaded = factories_.importGraph != nullptr && FileExists(WorkPath) && ImportRoadGraph() == 0;
  if (!loaded) {
    JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"cdf.grf");
    loaded = Routes != nullptr && Routes->LoadGraph(WorkPath) == 0;
    // A map set without layers gets no warning about a missing road graph.
    if (!loaded && Layers.Count() > 0) ShowError(txt::kCannotOpenRouteNet);
  }
  if (Routes == nullptr) return;
  // The route files are read whether or not the graph loaded, so that the
  // close writes back what they held.
  if (SavedRouteListBase* saved = Routes->GetSavedRoutes()) {
    saved->Load(JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"cdf.pmr"));
  }
  if (SavedRouteBase* current = Routes->GetCurrentRoute()) {
    current->Load(JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"marp.pmr"));
  }
}

// Makes the map buffer together with its own renderer, or neither. A MaxSizeBMPBuf of zero or less
// turns the buffer off.
void MapEngine::CreateMapBufferStep(COLORREF background) {
  const int kilobytes = GetSettingInt(&Settings, "MaxSizeBMPBuf", 0, 1, kSettingsByKey);
  if (kilobytes <= 0 || factories_.mapBuffer == nullptr) return;
  ImageCache.Buffer = factories_.mapBuffer();
  if (ImageCache.Buffer == nullptr) return;
  const double factor = static_cast<double>(Config.ScaleFactor);
  // The cast comes first so that the whole expression is computed in doubles: a SizeX of 5000 with
  // SizeUnit 10 and factor 100 gives 500.
  const double width = static_cast<double>(Config.SizeX) * Config.SizeUnit / factor;
  const double height = static_cast<double>(Config.SizeY) * Config.SizeUnit / factor;
  bool made = ImageCache.Buffer->Create(width, height, kilobytes, background) == 0;
  if (made) {
    if (factories_.renderer != nullptr) ImageCache.BufferRenderer = factories_.renderer();
    made = ImageCache.BufferRenderer != nullptr && ImageCache.BufferRenderer->Init(0) == 0;
    if (made) ImageCache.BufferRenderer->SetBackColor(background);
  }
  // A buffer without a working renderer is of no use, so a failure at either stage releases both.
  if (!made) ImageCache.Release();
}

// Adds the panels that exist as plain pointers; the engine's own members keep ownership. The
// guide's panel comes last, so this has to run after the guide is made.
void MapEngine::FillPanelList() {
  if (Panels == nullptr) return;
  // The buttons join the list once they are panels of the list's kind.
  ScreenPanelBase* const panels[] = {GpsGauge.get(), ArrowDial.get(), TextLine.get(), ScaleBar.get(), ZoomSlider.get()};
  for (ScreenPanelBase* panel : panels) {
    if (panel != nullptr) Panels->Add(panel);
  }
  if (Guide != nullptr) {
    if (ScreenPanelBase* panel = Guide->GetPanel()) Panels->Add(panel);
  }
}

// Returns 0, or -1 through Abandon when the configuration, the layer list, the layer data, the
// visited set or the route guidance cannot be had. Failures in the other steps give a warning or
// pass silently. Settings are opened early because later steps read their keys, and WorkPath and
// WorkPath2 are reused throughout, so a path in them holds only until the next step.
int MapEngine::LoadConfiguration(const WCHAR* configPath, const WCHAR* programPath) {
  WaitCursor cursor;  // the previous cursor back on every way out
  SettingsPair* pair = &Settings;

  // 1. Close, and free what an abandoned load left.
  CloseAndRelease();
  // Cleared before the first step that can fail; Abandon sets it again.
  Closed = 0;
  LoadEngineTexts(&Texts);

  // 2, 3. Folders and settings.
  DeriveFolders(configPath, programPath);
  OpenSettingsFile(pair, 0, JoinPieces(WorkPath, kEnginePathSize, MapFolder, u"set.txt"));
  OpenSettingsFile(pair, 1, JoinPieces(WorkPath, kEnginePathSize, ProgramFolder, u"setglb.txt"));
  SetLangSet(GetSettingInt(pair, "Lang", 1, 1, kSettingsByKey));
  const int layout = GetSettingInt(pair, "indLangVKB", 0, 1, kSettingsByKey);
  const int caps = GetSettingInt(pair, "flCaps", 0, 1, kSettingsByKey);
  if (Keyboard != nullptr) {
    Keyboard->SetLayout(layout);
    Keyboard->SetCaps(caps);
  }
  SaveDisplay = GetSettingInt(pair, "SaveDisplay", SaveDisplay, 1, kSettingsByKey);

  // 4.
  lstrcpynW(DataFolder, MapFolder, kEnginePathSize);
  SetFolderList(&Folders, DataFolder, ProgramFolder);
  if (Panels != nullptr) Panels->Allocate(64, 64, 0);

  // 5, 6. Configuration and layer list.
  if (Config.Load(JoinPieces(WorkPath, kEnginePathSize, MapFolder, u"config.cdf")) != 0) return Abandon();
  JoinPieces(WorkPath, kEnginePathSize, MapFolder, u"layers.cdf");
  RefusedLayerWarning refusedLayers;
  // The list is read with Config, so the configuration has to be loaded before it.
  if (LoadLayerList(&Layers, WorkPath, DataFolder, u"mlay.cdf", &Config, nullptr, &refusedLayers) != 0) {
    return Abandon();
  }

  // 7. Raster list.
  ResetRasterList(&RasterList, JoinPieces(WorkPath, kEnginePathSize, MapFolder, u"raster"));

  // 8. Fonts of the main frame.
  if (FrameFonts* fonts = GetFrameFonts()) {
    JoinPieces(WorkPath, kEnginePathSize, MapFolder, u"fonts.cdf");
    LoadFontsFile(WorkPath, fonts);
    CreateFrameFonts(fonts);
    // A read-only fonts file would make the save below fail.
    ClearFileAttributes(WorkPath);
    // The result of the load is not tested, so the fonts are written back even when the file could
    // not be read.
    SaveFontsFile(WorkPath, fonts);
    ApplyFrameFont();
  }

  // 9, 10. Layer data and the visited set.
  if (OpenLayerData() != 0) return Abandon();
  // Sized from the layers just opened: a largest size of 200000 allocates 50000, and the fallback
  // of 65535 allocates 16383.
  std::int32_t largest = GetLargestLayerSize(LayerDataList);
  if (largest < 1) largest = 65535;
  if (VisitedSet.Allocate(static_cast<std::uint32_t>(largest) / 4) != 0) return Abandon();

  // 11. Attribute tables and their links.
  const bool hasLayers = Layers.Count() > 0;
  Links.Clear();
  // LoadList stands before hasLayers in the test, so the tables are loaded even for a set without
  // layers; only the warning depends on layers. LoadLayerBases below searches these tables.
  if (Database.LoadList(DataFolder, u"bases.txt", &KeyGroups) != 0 && hasLayers) {
    ShowError(txt::kCannotOpenDatabase);
  }
  if (LoadLayerBases() != 0 && hasLayers) {
    ShowError(txt::kCannotOpenLayerLinks);
  }

  // 12, 13. Bookmarks and own routes.
  JoinPieces(WorkPath2, kEnginePathSize, DataFolder, u"soundz");
  if (!FileExists(WorkPath2)) CreateDir(WorkPath2);
  // The backslash is added only after the folder has been tested and created under its plain name.
  AppendWide(WorkPath2, kEnginePathSize, u"\\");
  JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"mark.cdf");
  if (Bookmarks == nullptr || Bookmarks->Load(WorkPath, WorkPath2) != 0) {
    ShowError(txt::kCannotOpenBookmarks);
  }
  const int alert = GetSettingInt(pair, "SoundZakl", 1, 1, kSettingsByKey);
  if (Bookmarks != nullptr) Bookmarks->AlertOn = alert;
  // The own routes' voice notes live in the bookmarks' sound cache.
  MappedFileCache* sounds = Bookmarks != nullptr ? Bookmarks->GetSoundCache() : nullptr;
  // The bookmarks are loaded first because their sound cache is passed on here; without bookmarks
  // it is null.
  if (MyRoutes != nullptr) MyRoutes->Load(JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"gmar.cdf"), sounds);

  // 14, 15. Road graph.
  LoadRoadGraph();
  if (Routes != nullptr) Routes->SetEngine(this, static_cast<double>(Config.ScaleFactor));

  // 16. Label cache.
  Labels.reset();
  // The count is taken after OpenLayerData, so dropped layers get no group.
  if (factories_.labelCache != nullptr) Labels = factories_.labelCache(Layers.Count(), 2048);

  // 17, 18. Background colour and renderer.
  COLORREF background = 0xFFFFFF;
  ReadColourKey(pair, "BGColor", &background, 0xFFFFFF, kSettingsByKey);
  if (factories_.renderer != nullptr) Renderer = factories_.renderer();
  if (Renderer != nullptr) {
    if (Renderer->Init(1) == 0) {
      Renderer->SetBackColor(background);
    } else {
      // A renderer that fails to initialise is removed and the load goes on without one.
      Renderer->Close();
      Renderer.reset();
    }
  }

  // 19. Search area, which the database searches take from the database.
  Search.Attach(this);
  Database.SetSearchArea(&Search);

  // 20. Projection.
  Projection.Load(pair);

  // 21, 22. GPS receiver and route guidance.
  if (Gps == nullptr || Gps->LoadSettings(this) != 0) ShowError(txt::kCannotUseNavigation);
  if (factories_.routeGuide != nullptr) Guide = factories_.routeGuide(this);
  if (Guide == nullptr) {
    ShowError(txt::kCannotUseGuidance);
    // Unlike the GPS receiver above, missing guidance ends the load.
    return Abandon();
  }

  // 23. Overlay lists; a list that cannot be had stays empty.
  OverlayItems.AllocItems(1024, 4096);
  OverlayItems2.AllocItems(32, 128);

  // 24. Layers drawn heading-up.
  for (int n = 0; n < kOrthoLayerCount; ++n) {
    char key[32];
    // The number is two hexadecimal digits, so n = 10 reads the key IdLayOrto0A.
    FormatText8(key, sizeof key, "IdLayOrto%02X", n);
    if (GetSettingInt(pair, key, 1, 0, kSettingsByKey) != 0) AddOrthoLayerId(OrthoLayerIds, kOrthoLayerCount, n);
  }

  // 25. Position mark.
  CarMark.Kind = GetSettingInt(pair, "TypeCar", CarMark.Kind, 1, kSettingsByKey);
  // Only kinds 0 and 2 are kept; a setting of 1, for example, becomes 0.
  if (CarMark.Kind != 0 && CarMark.Kind != 2) CarMark.Kind = 0;
  // The order fixes the key numbers: CarColor0 and CarColorPen0 belong to the car, CarColor1 and
  // CarColorPen1 to the arrow.
  GpsMarkColours* colours[2] = {&CarMark.Car, &CarMark.Arrow};
  for (int i = 0; i < 2; ++i) {
    char key[32];
    FormatText8(key, sizeof key, "CarColor%d", i);
    ReadColourKey(pair, key, &colours[i]->Fill, colours[i]->Fill, kSettingsByKey);
    FormatText8(key, sizeof key, "CarColorPen%d", i);
    ReadColourKey(pair, key, &colours[i]->Outline, colours[i]->Outline, kSettingsByKey);
  }

  // 26, 27, 28.
  GetMapTitle();
  if (factories_.trafficReceiver != nullptr) TrafficReceiver = factories_.trafficReceiver(DataFolder, pair);
  Links.OrderByLayers(&Layers);

  // 29. Map buffer.
  CreateMapBufferStep(background);

  // 30, 31, 32. Hardware keys, panels, base objects.
  if (HardKeys != nullptr) HardKeys->Load(this);
  // Guide was made in step 22, so its panel can be added by now.
  FillPanelList();
  BaseObjects.Load(JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"baseobj.txt"));
  return 0;
}
