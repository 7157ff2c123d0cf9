/*
 * Builds the map engine from optional factories, answers questions about map objects, and saves
 * and releases everything on closing. Object calls go from the object's number to a layer index
 * through FindLayer, then to the LayerData at the same index, so Layers and LayerDataList must
 * stay parallel. Close writes settings and files first, then frees renderers and guidance, and
 * finally resets the folders those saves depend on. Paths are built in the shared buffers WorkPath
 * and WorkPath2, so a path is good only until the next one is built.
 */
#include "mapdata/map_engine.h"

#include <iterator>
#include <utility>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/frame_fonts.h"
#include "core/geometry.h"
#include "core/resstring.h"
#include "core/shell_services.h"
#include "mapdata/engine_util.h"
#include "mapdata/fonts_file.h"
#include "mapdata/maphost.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "res/strings_mapdata.h"
#include "routing/route_files_base.h"

using engine_util::JoinPieces;

// ---------------------------------------------------------------------------
// Small types

void SetFolderList(FolderList* list, const WCHAR* first, const WCHAR* second) {
  if (list == nullptr) return;
  list->Entries[0] = list->Entries[1] = nullptr;
  list->Count = 0;
  // A second folder without a first is ignored, leaving the list empty.
  if (first == nullptr || first[0] == 0) return;
  // The pointer itself is stored, so the caller's string must outlive the list.
  list->Entries[list->Count++] = first;
  if (second != nullptr && second[0] != 0) list->Entries[list->Count++] = second;
}

void TableLinks::Clear() {
  for (Entry& e : Entries) e = Entry{0, -1};
  Count = 0;
}

int TableLinks::Add(std::int32_t layer, std::int32_t table) {
  if (Count >= kCapacity) return -1;
  // Duplicate layer numbers are accepted; Find then returns the earliest entry.
  Entries[Count++] = Entry{layer, table};
  return 0;
}

int TableLinks::Find(std::int32_t layer) const {
  for (int i = 0; i < Count; ++i) {
    if (Entries[i].Layer == layer) return i;
  }
  return -1;
}

int TableLinks::Swap(int i, int j) {
  // The range test also turns away a -1 handed on from Find.
  if (i < 0 || i >= Count || j < 0 || j >= Count) return -1;
  std::swap(Entries[i], Entries[j]);
  return 0;
}

// Sorts in place by swapping each layer's link into the next free position. With layers 7, 3, 5
// and links 3, 5, 7, the first swap gives 7, 5, 3 and the second 7, 3, 5. Links whose layer is not
// in the list end up behind the placed ones, possibly in a different order.
int TableLinks::OrderByLayers(const LayerList* layers) {
  if (layers == nullptr) return 0;
  int next = 0;
  for (const LayerRecord* record : *layers) {
    if (record == nullptr || next >= Count) continue;
    // A missing link gives -1, which is below next and so is skipped by the same test.
    const int found = Find(record->Id);
    // An entry already placed belongs to an earlier layer of the same number.
    if (found < next) continue;
    Swap(found, next);
    ++next;
  }
  return 0;
}

void MapImageCache::Release() {
  // The renderer is closed while the buffer still exists. Both pointers are null afterwards, so a
  // repeated call does nothing.
  if (BufferRenderer != nullptr) {
    BufferRenderer->Close();
    BufferRenderer.reset();
  }
  if (Buffer != nullptr) {
    Buffer->Release();
    Buffer.reset();
  }
}

void LoadEngineTexts(EngineTexts* texts) {
  if (texts == nullptr) return;
  struct Text {
    const TextEntry& text;
    WCHAR* entry;
    int size;
  };
  // Each row pairs a destination with its capacity, so the size constant must fit the array it
  // stands beside.
  const Text table[] = {
      {txt::kLongitude, texts->Longitude, EngineTexts::kShortSize},
      {txt::kLatitude, texts->Latitude, EngineTexts::kShortSize},
      {txt::kDegrees, texts->Degrees, EngineTexts::kShortSize},
      {txt::kMinutes, texts->Minutes, EngineTexts::kShortSize},
      {txt::kSeconds, texts->Seconds, EngineTexts::kShortSize},
      {txt::kBookmarkCaption, texts->Bookmark, EngineTexts::kShortSize},
      {txt::kWaitingForGps, texts->WaitingForGps, EngineTexts::kLongSize},
      {txt::kCannotOpenGps, texts->CannotOpenGps, EngineTexts::kLongSize},
  };
  for (const Text& t : table) {
    ResString s;
    s.Load(t.text);
    // lstrcpynW copies at most size - 1 characters and adds the terminator, so a long translation
    // is cut instead of overrunning the field. The copy is needed because the ResString ends with
    // this pass of the loop.
    lstrcpynW(t.entry, s.GetText(), t.size);
  }
}

int AddOrthoLayerId(std::int32_t* ids, int count, std::int32_t number) {
  if (ids == nullptr) return -1;
  for (int i = 0; i < count; ++i) {
    // -1 marks a free slot, which is why the constructor and Reset fill the array with it. A full
    // array gives -1, and repeated numbers are not detected.
    if (ids[i] == -1) {
      ids[i] = number;
      return 0;
    }
  }
  return -1;
}

std::int32_t GetLargestLayerSize(const PtrArray<LayerData>& list) {
  std::int32_t largest = 0;
  for (LayerData* data : list) {
    if (data != nullptr && data->GetLength() > largest) largest = data->GetLength();
  }
  return largest;
}

// ---------------------------------------------------------------------------
// Construction and destruction

namespace {

// The position in the table below decides placement and initial visibility; index is merely passed
// on to the button.
struct DefaultButton {
  std::int32_t action;
  std::int32_t index;
};

constexpr DefaultButton kDefaultButtons[MapEngine::kDefaultButtonCount] = {
    {30, 5},  {29, 4},  {31, 0},  {27, 3},  {50, 1},  {28, 2},  {12, 11}, {38, 6},
    {18, 7},  {17, 8},  {1, 9},   {2, 10},  {25, 12}, {49, 13}, {40, 15}, {41, 16},
    {42, 17}, {43, 18}, {47, 20}, {44, 19}, {39, 14}, {48, 21}, {45, 22}, {55, 23},
};

// Counts buttons actually added, not table rows, so a skipped action does not use up a visible
// place.
constexpr int kShownDefaultButtons = 6;

}  // namespace

// A factory may be absent and may return null, so the other methods test these parts before using
// them. Factories receive the engine while it is still being built: a part created further down is
// not there yet, which makes the order of these calls matter to them.
MapEngine::MapEngine(const EngineFactories& factories) : factories_(factories) {
  for (std::int32_t& id : OrthoLayerIds) id = -1;
  CarMark.SetDefaults();
  if (factories_.routeNet != nullptr) Routes = factories_.routeNet(this);
  if (factories_.bookmarks != nullptr) Bookmarks = factories_.bookmarks(this);
  if (factories_.gpsReceiver != nullptr) Gps = factories_.gpsReceiver(this);
  auto makePanel = [this](int type) {
    std::unique_ptr<ScreenPanelBase> panel;
    if (factories_.panel != nullptr) panel = factories_.panel(this, type);
    // The engine is set here, whatever the factory did about it.
    if (panel != nullptr) panel->Engine = this;
    return panel;
  };
  GpsGauge = makePanel(kPanelGpsGauge);
  ArrowDial = makePanel(kPanelArrow);
  TextLine = makePanel(kPanelTextLine);
  if (factories_.hardKeys != nullptr) HardKeys = factories_.hardKeys(this);
  ScaleBar = makePanel(kPanelScaleBar);
  ZoomSlider = makePanel(kPanelZoomSlider);
  if (factories_.buttons != nullptr) Buttons = factories_.buttons(this);
  if (factories_.panelList != nullptr) Panels = factories_.panelList(this);
  if (factories_.keyboard != nullptr) Keyboard = factories_.keyboard(this);
  if (factories_.myRoutes != nullptr) MyRoutes = factories_.myRoutes(this);
  Reset();
  // Close returns at once while this is set, so destroying an engine in this state writes no
  // settings or routes.
  Closed = 1;
  LayOutDefaultButtons();
}

void MapEngine::LayOutDefaultButtons() {
  if (Buttons == nullptr) return;
  std::int32_t x = 8;
  std::int32_t y = 8;
  int added = 0;
  for (const DefaultButton& entry : kDefaultButtons) {
    // A skipped action leaves no gap, since x, y and the count move only after a successful Add.
    if (!IsBindableAction(entry.action)) continue;
    ButtonPanelBase button;
    button.Val = entry.action;
    button.Index = entry.index;
    button.Show = added < kShownDefaultButtons ? 1 : 0;
    button.X1 = x;
    button.Y1 = y;
    button.Engine = this;
    if (Buttons->Add(button) != 0) break;
    ++added;
    // Buttons run left to right with 7 between them. A width of 30, for instance, would give x =
    // 8, 45, 82, 119, 156, 193; the next value, 230, reaches 220 and starts a new row.
    x += button.DX + 7;
    if (x >= 220) {
      x = 8;
      y += button.DY + 7;
    }
  }
}

MapEngine::~MapEngine() { CloseAndRelease(); }

void MapEngine::CloseAndRelease() {
  // Close does nothing on an engine already closed, so the releases below are repeated here for
  // parts that were attached in that state. After a full Close they find null pointers.
  Close();
  ReleaseTrafficReceiver();
  ReleaseRenderers();
  ReleaseGuide();
}

void MapEngine::Reset() {
  MapFolder[0] = 0;
  DataFolder[0] = 0;
  ProgramFolder[0] = 0;
  // The list holds bare pointers, so it is emptied along with the folder names.
  SetFolderList(&Folders, nullptr, nullptr);
  SaveDisplay = 1;
  for (std::int32_t& id : OrthoLayerIds) id = -1;
}

void MapEngine::ReleaseTrafficReceiver() {
  if (TrafficReceiver == nullptr) return;
  TrafficReceiver->Close();
  TrafficReceiver.reset();
}

void MapEngine::ReleaseRenderers() {
  if (Renderer != nullptr) {
    Renderer->Close();
    Renderer.reset();
  }
  ImageCache.Release();
}

void MapEngine::ReleaseGuide() {
  if (Guide == nullptr) return;
  // The panel is taken out of the list while the guide can still name it; afterwards the list
  // would keep a panel whose guide is gone.
  if (Panels != nullptr) Panels->Remove(Guide->GetPanel());
  Guide->Release();
  Guide.reset();
}

// ---------------------------------------------------------------------------
// Closing

int MapEngine::Close() {
  // Makes repeated closing harmless: the saves below run once per opened map.
  if (Closed != 0) return 0;
  // Keys set from here on reach the files through SaveSettingsPair in step 10, so any new key has
  // to be set before that step.
  SettingsPair* pair = &Settings;

  // 1. Keys.
  SetSettingInt(pair, "Lang", GetLangSet(), kSettingsByKey);
  if (Keyboard != nullptr) {
    SetSettingInt(pair, "indLangVKB", Keyboard->GetLayout(), kSettingsByKey);
    SetSettingInt(pair, "flCaps", Keyboard->GetCaps(), kSettingsByKey);
  }
  SetSettingInt(pair, "TypeCar", CarMark.Kind, kSettingsByKey);
  // The array order fixes the key names: CarColor0 and CarColorPen0 belong to the car, CarColor1
  // and CarColorPen1 to the arrow.
  const GpsMarkColours* pairs[2] = {&CarMark.Car, &CarMark.Arrow};
  for (int i = 0; i < 2; ++i) {
    char key[32];
    FormatText8(key, sizeof key, "CarColor%d", i);
    WriteColourKey(pair, key, pairs[i]->Fill, kSettingsByKey);
    FormatText8(key, sizeof key, "CarColorPen%d", i);
    WriteColourKey(pair, key, pairs[i]->Outline, kSettingsByKey);
  }
  if (Bookmarks != nullptr) SetSettingInt(pair, "SoundZakl", Bookmarks->AlertOn, kSettingsByKey);

  // 2. Attribute tables.
  Links.Count = 0;
  // The links refer to tables, so they are emptied before the tables close.
  Database.Close();

  // 3. Road graph and the current route.
  if (Routes != nullptr) {
    Routes->UnloadGraph();
    SavedRouteBase* route = Routes->GetCurrentRoute();
    // Without a data folder there is nowhere to put the route, so it is not saved. Reset clears
    // that folder, which is why it comes after this step.
    if (route != nullptr && DataFolder[0] != 0) {
      route->Save(JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"marp.pmr"));
    }
  }

  // 4. Traffic receiver.
  ReleaseTrafficReceiver();

  // 5, 6. Bookmarks when changed, own routes always.
  if (Bookmarks != nullptr && Bookmarks->Modified != 0) Bookmarks->Save(nullptr);
  if (MyRoutes != nullptr) MyRoutes->Save(nullptr);

  // 7. The label cache is dropped: no pass may trust it any more.
  Labels.reset();

  // 8, 9. Keys of the hardware keys and the guidance.
  if (HardKeys != nullptr) HardKeys->Save(this);
  if (Guide != nullptr) Guide->LoadSaveParams(0);

  // 10. Both settings files.
  SaveSettingsPair(pair);

  // 11, 12. Renderers, map buffer, guidance.
  ReleaseRenderers();
  // The guide must last until here because its parameters are stored in step 9.
  ReleaseGuide();

  // 13.
  Reset();
  Closed = 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Objects

int MapEngine::FindLayer(std::int32_t number) const {
  // The result is an index into Layers, not a layer number. Empty slots are skipped, and of two
  // layers with one number the first is found.
  for (int i = 0; i < Layers.Count(); ++i) {
    const LayerRecord* record = Layers.At(i);
    if (record != nullptr && record->Id == number) return i;
  }
  return -1;
}

const BYTE* MapEngine::GetObjectData(ObjectId id, std::size_t* avail) {
  // Set first, so every failure below reports 0 bytes.
  if (avail != nullptr) *avail = 0;
  const int index = FindLayer(ObjectLayer(id));
  if (index < 0 || Layers.At(index) == nullptr) return nullptr;
  // The index found in Layers is used for the data list as well; a layer may be listed without
  // having data.
  LayerData* data = LayerDataList.At(index);
  if (data == nullptr) return nullptr;
  return data->RecordAt(id, avail);
}

const MapObjectRecord* MapEngine::GetObjectRecord(ObjectId id) {
  // The number of bytes behind the pointer is dropped here. A caller that walks past the fixed
  // part needs GetObjectData, which reports it. An unknown object gives null.
  return reinterpret_cast<const MapObjectRecord*>(GetObjectData(id, nullptr));
}

int MapEngine::GetObjectBounds(ObjectId id, std::int32_t* bounds) {
  std::size_t avail = 0;
  const BYTE* record = GetObjectData(id, &avail);
  if (record == nullptr) return -1;
  IntRect box{};
  if (GetRecordBounds(record, avail, &box) != 0) return -1;
  // Null bounds are allowed and turn the call into a test of whether the object has readable
  // bounds. On failure the array is left untouched.
  if (bounds != nullptr) {
    bounds[0] = box.x1;
    bounds[1] = box.y1;
    bounds[2] = box.x2;
    bounds[3] = box.y2;
  }
  return 0;
}

int MapEngine::GetObjectRect(ObjectId id, double* x1, double* y1, double* x2, double* y2) {
  std::int32_t b[4];
  if (GetObjectBounds(id, b) != 0) return -1;
  // Stored units times the factor give the result: with a factor of 0.5, a bound of 100 becomes
  // 50.0. ClampToMapUnits goes the other way.
  const double f = static_cast<double>(Config.ScaleFactor);
  if (x1 != nullptr) *x1 = b[0] * f;
  if (y1 != nullptr) *y1 = b[1] * f;
  if (x2 != nullptr) *x2 = b[2] * f;
  if (y2 != nullptr) *y2 = b[3] * f;
  return 0;
}

double MapEngine::GetObjectLayerScale(ObjectId id) {
  const LayerRecord* record = GetObjectLayer(id);
  // Entry 3 is the zoom level at which the layer's objects disappear, 257 for a default layer. An
  // object without a layer gets 1.0.
  return record != nullptr ? static_cast<double>(record->OffLevels[3]) : 1.0;
}

int MapEngine::SetObjectMark(ObjectId id, int flag) {
  const int index = FindLayer(ObjectLayer(id));
  if (index < 0 || Layers.At(index) == nullptr) return -1;
  LayerData* data = LayerDataList.At(index);
  if (data == nullptr) return -1;
  // One mark bit serves four bytes of layer data: offset 4096 uses bit 1024, as would 4097 to
  // 4099. Records must therefore start in different groups of four to be marked separately.
  // GetObjectMark has to use the same shift.
  const std::uint32_t bit = ObjectOffset(id) >> 2;
  return flag != 0 ? data->Marks.Set(bit) : data->Marks.Clear(bit);
}

int MapEngine::GetObjectMark(ObjectId id) {
  const int index = FindLayer(ObjectLayer(id));
  // A missing layer gives -1, which is nonzero, so callers must compare the result instead of
  // using it as a plain truth value.
  if (index < 0 || Layers.At(index) == nullptr) return -1;
  LayerData* data = LayerDataList.At(index);
  if (data == nullptr) return -1;
  return data->Marks.Test(ObjectOffset(id) >> 2);
}

int MapEngine::ClearObjectMarks() {
  for (LayerData* data : LayerDataList) {
    if (data != nullptr) data->ClearMarks();
  }
  OverlayItems2.Empty();
  // Marks are cleared before the renderer window and map buffer are invalidated, so a picture
  // drawn with the old marks is not kept. SetObjectMark does no such invalidation itself.
  InvalidateRendererWindow();
  InvalidateMapBuffer();
  return 0;
}

// ---------------------------------------------------------------------------
// Renderer and display cache

int MapEngine::InvalidateRendererWindow() {
  if (Renderer == nullptr) return -1;
  Renderer->SetViewWindow(nullptr, -1.0);
  return 0;
}

int MapEngine::InvalidateMapBuffer() {
  // The buffer stays allocated; only its recorded state is overwritten. Having no buffer counts as
  // success, unlike a missing renderer above.
  if (ImageCache.Buffer != nullptr) {
    const std::int32_t none[4] = {-1, -1, -1, -1};
    ImageCache.Buffer->SetState(-1.0, none);
  }
  return 0;
}

int MapEngine::SaveDisplayCache() {
  // Needs both the renderer and DataFolder, and Close drops both, so a cache to be kept must be
  // saved before closing.
  if (Renderer == nullptr) return -1;
  JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"_td.dat");
  if (SaveDisplay != 0) return Renderer->SaveDisplayCache(WorkPath);
  // With saving switched off the old file is removed, otherwise LoadDisplayCache could pick up a
  // picture from an earlier session.
  if (FileExists(WorkPath)) DeleteFileForce(WorkPath);
  return 0;
}

int MapEngine::LoadDisplayCache() {
  if (Renderer == nullptr) return -1;
  return Renderer->LoadDisplayCache(JoinPieces(WorkPath, kEnginePathSize, DataFolder, u"_td.dat"));
}

int MapEngine::CreateSurfaces() { return Renderer != nullptr ? Renderer->CreateSurfaces() : -1; }

// ---------------------------------------------------------------------------
// Small services

const WCHAR* MapEngine::GetMapTitle() {
  // Converted again on each call into a member buffer, so the returned pointer stays valid with
  // the engine but its text is overwritten by the next call.
  ToWide(Config.Title, static_cast<int>(sizeof Config.Title), MapTitle, static_cast<int>(std::size(MapTitle)));
  return MapTitle;
}

int MapEngine::ClampToMapUnits(double x1, double y1, double x2, double y2, std::int32_t* out) {
  if (out == nullptr) return 0;
  const double inv = InverseScale();
  out[0] = engine_util::ClampToMapUnit(x1 * inv);
  out[1] = engine_util::ClampToMapUnit(y1 * inv);
  out[2] = engine_util::ClampToMapUnit(x2 * inv);
  out[3] = engine_util::ClampToMapUnit(y2 * inv);
  // Corners may come in any order: y values that convert to 600 and 200 are stored as 200 and 600.
  // Swapping after the conversion orders the values actually returned.
  if (out[1] > out[3]) std::swap(out[1], out[3]);
  if (out[0] > out[2]) std::swap(out[0], out[2]);
  return 0;
}

int MapEngine::PollGps(MapHost* host) {
  if (TrafficReceiver != nullptr) TrafficReceiver->Poll(host);
  const int r = Gps != nullptr ? Gps->Poll(host) : 0;
  // The proximity checks need a fix and a Bookmarks object; without the latter, the points of the
  // own routes are not checked either.
  if (Gps != nullptr && Gps->HasFix() != 0) {
    const GpsFix* fix = Gps->GetFix();
    if (fix != nullptr && Bookmarks != nullptr) {
      const double inv = InverseScale();
      // The fix is brought to map units here, and the scale factor is passed along with the
      // position.
      const std::int32_t x = trunc32(fix->x * inv);
      const std::int32_t y = trunc32(fix->y * inv);
      const double scale = static_cast<double>(Config.ScaleFactor);
      Bookmarks->CheckProximity(x, y, scale, nullptr);
      RouteGroup* group = MyRoutes != nullptr ? MyRoutes->GetCurrent() : nullptr;
      if (group != nullptr) Bookmarks->CheckProximity(x, y, scale, &group->Points);
    }
  }
  // Runs after the receiver was polled, so guidance sees the newest state, and also when there is
  // no fix or no receiver.
  if (Guide != nullptr) Guide->OnGpsUpdate(host);
  // Only the end of a replay is passed on; other receiver results become 0.
  return r == GpsReceiverBase::kReplayEnded ? kPollReplayEnded : 0;
}

int MapEngine::RefreshButtonPanels() {
  IconTable* icons = Renderer != nullptr ? Renderer->GetIconTable() : nullptr;
  if (icons == nullptr || Buttons == nullptr) return 0;
  for (int i = 0; i < Buttons->Count(); ++i) {
    ButtonPanelBase* button = Buttons->At(i);
    const std::int32_t v = button->Val;
    // The button's action number doubles as its icon index. One outside the table keeps its
    // present size. Only sizes change here; the positions from LayOutDefaultButtons stay.
    if (v < 0 || v >= icons->Count || v >= IconTable::kCapacity) continue;
    button->DX = icons->Entries[v].Width;
    button->DY = icons->Entries[v].Height;
  }
  return 0;
}

int MapEngine::ExportRouteNet() {
  if (Routes == nullptr || Routes->GetLoadStatus() != 0) return -1;
  JoinPieces(WorkPath2, kEnginePathSize, DataFolder, u"export");
  if (!FileExists(WorkPath2)) CreateDir(WorkPath2);
  // The folder is kept in the second buffer because this call reads it while filling WorkPath. The
  // leading backslash is needed since the folder path was built without one at its end.
  JoinPieces(WorkPath, kEnginePathSize, WorkPath2, u"\\kdf.grf");
  return Routes->ExportGraph(WorkPath, InverseScale());
}

int MapEngine::SaveFonts() {
  FrameFonts* fonts = GetFrameFonts();
  if (fonts == nullptr) return 0;
  JoinPieces(WorkPath, kEnginePathSize, MapFolder, u"fonts.cdf");
  // Done before writing, since a read-only attribute on an existing file would block overwriting
  // it.
  ClearFileAttributes(WorkPath);
  SaveFontsFile(WorkPath, fonts);
  return 0;
}
