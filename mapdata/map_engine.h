// The map engine: the one object that holds an open map set and everything
// that works on it (folders and settings, configuration, layers and layer
// data, attribute tables, projection, renderers and map buffer, and the
// navigation services), opened by the configuration loader and saved and
// closed in a fixed order.
//
// World coordinates are metres; map units are the integers of the layer
// files; world = map units * ScaleFactor of the configuration.
//
// MapEngine is defined over these files of mapdata/:
//   map_engine.cpp     construction, closing, objects and marks, the
//                      renderer and display cache, the GPS poll, buttons,
//                      fonts and the graph export
//   config_loader.cpp  LoadConfiguration and its steps
//   layer_ops.cpp      the layer list operations
//   object_query.cpp   object names, information lines and positions
#pragma once

#include <cstdint>
#include <memory>

#include "core/arrays.h"
#include "core/linefile.h"
#include "core/map_object_record.h"
#include "core/objtest.h"
#include "core/settings.h"
#include "gps/gps_receiver_base.h"
#include "mapdata/attr_db.h"
#include "mapdata/bitset.h"
#include "mapdata/engine_factories.h"
#include "mapdata/layer_data.h"
#include "mapdata/layer_list.h"
#include "mapdata/map_config.h"
#include "mapdata/object_id.h"
#include "mapdata/overlay_item.h"
#include "mapdata/projection_params.h"
#include "mapdata/search_area.h"
#include "mapdata/transform_records.h"
#include "platform/text/wintypes.h"
#include "ui/button_panel_base.h"
#include "ui/keyboard_state_base.h"
#include "ui/panel_list_base.h"

class MapHost;

inline constexpr int kEnginePathSize = 260;

// Up to two folders searched in order for sound files; the entries point
// into the engine's own folder buffers.
struct FolderList {
  const WCHAR* Entries[2] = {nullptr, nullptr};
  std::int32_t Count = 0;
};

// Empties the list; a non-empty first folder becomes entry 0, then a
// non-empty second one the next entry.
void SetFolderList(FolderList* list, const WCHAR* first, const WCHAR* second);

// Links of layer numbers to attribute tables, kept in the order of the
// layers.
class TableLinks {
 public:
  static constexpr int kCapacity = 128;
  struct Entry {
    std::int32_t Layer;
    std::int32_t Table;  // index into the attribute database
  };

  TableLinks() { Clear(); }
  // Count 0 and every entry {0, -1}.
  void Clear();
  // -1 when all entries are used.
  int Add(std::int32_t layer, std::int32_t table);
  // Index of the first entry of the layer, or -1.
  int Find(std::int32_t layer) const;
  // -1 when either index lies outside the entries in use.
  int Swap(int i, int j);
  // For each layer of the list in order, its first entry is swapped into the
  // next position; entries of layers not in the list end up last. 0.
  int OrderByLayers(const LayerList* layers);

  const Entry* At(int i) const { return i >= 0 && i < Count ? &Entries[i] : nullptr; }

  Entry Entries[kCapacity];
  std::int32_t Count = 0;
};

// What the map buffer image holds.
struct CachedView {
  std::int32_t Values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  double Zoom = -1.0;
  ScreenTransform Transform = kIdentityTransform;

  // The last four values 0 and the zoom -1.0: nothing cached.
  void Reset() {
    for (int i = 4; i < 8; ++i) Values[i] = 0;
    Zoom = -1.0;
  }
};

// The map buffer with the renderer made for it; both owned.
class MapImageCache {
 public:
  MapImageCache() {
    Views[0].Reset();
    Views[1].Reset();
  }
  MapImageCache(const MapImageCache&) = delete;
  MapImageCache& operator=(const MapImageCache&) = delete;
  ~MapImageCache() { Release(); }

  // Closes and deletes the buffer's renderer, then releases and deletes the
  // buffer; missing ones are skipped.
  void Release();

  std::int32_t Unused = 0;
  CachedView Views[2];
  std::unique_ptr<MapRendererBase> BufferRenderer;
  std::unique_ptr<MapBufferBase> Buffer;
};

// The eight texts of the engine, loaded from the string table at every load.
struct EngineTexts {
  static constexpr int kShortSize = 80;
  static constexpr int kLongSize = 255;
  WCHAR Longitude[kShortSize] = {};
  WCHAR Latitude[kShortSize] = {};
  WCHAR Degrees[kShortSize] = {};
  WCHAR Minutes[kShortSize] = {};
  WCHAR Seconds[kShortSize] = {};
  WCHAR Bookmark[kShortSize] = {};
  WCHAR WaitingForGps[kLongSize] = {};
  WCHAR CannotOpenGps[kLongSize] = {};
};

// An overlay item list of the engine: its items can be reserved with their
// defaults and emptied without losing the block.
class OverlayList : public OverlayItemArray {
 public:
  // Frees the block, then n items set to their defaults with the growth
  // step (count 0); 1 when the block cannot be had (the list stays empty).
  int AllocItems(int n, int growStep) {
    if (Allocate(n, growStep) != 0) return 1;
    for (int i = 0; i < capacity_; ++i) data_[i].Init();
    return 0;
  }
  // Count 0; the block stays.
  void Empty() { count_ = 0; }
};

// Fills the texts from the string table, the built-in text for a missing
// id, each cut to its entry.
void LoadEngineTexts(EngineTexts* texts);

// Index of the first of the entries that holds -1 is given the number; -1
// when none is free.
int AddOrthoLayerId(std::int32_t* ids, int count, std::int32_t number);
// The largest mapped size among the layer data (0 for none).
std::int32_t GetLargestLayerSize(const PtrArray<LayerData>& list);

class MapEngine {
 public:
  static constexpr int kOrthoLayerCount = 255;
  static constexpr int kDefaultButtonCount = 24;
  // What PollGps gives at the end of a replayed log.
  static constexpr int kPollReplayEnded = 3;

  // The members of the higher subsystems are made through the table.
  explicit MapEngine(const EngineFactories& factories = GetService<EngineFactories>());
  MapEngine(const MapEngine&) = delete;
  MapEngine& operator=(const MapEngine&) = delete;

  // The virtual operations in their fixed order.
  // Integer map-unit bounds of an object (x1, y1, x2, y2); 0 or -1.
  virtual int GetObjectBounds(ObjectId id, std::int32_t* bounds);
  // Saves as Close does, then frees what an abandoned load left.
  virtual ~MapEngine();
  // Opens a map set from its configuration file; 0, or -1 after message
  // 41225 with the engine closed.
  virtual int LoadConfiguration(const WCHAR* configPath, const WCHAR* programPath);
  // Saves and closes the open map set; nothing when closed. 0.
  virtual int Close();
  virtual int AddLayerFolder(const WCHAR* name);
  virtual int RemoveLayer(const WCHAR* name);
  virtual int GetLayerCount();
  virtual LayerRecord* GetLayerByNumber(std::int32_t number);
  virtual LayerRecord* GetObjectLayer(ObjectId id);
  virtual LayerRecord* GetLayer(int index);
  virtual int MoveLayer(LayerRecord* record, int index);
  virtual int SaveDisplaySettings();
  virtual LayerRecord* GetStyleRecord0();
  virtual int SaveStyles();
  virtual LayerRecord* GetStyleRecord1();
  virtual LayerRecord* GetStyleRecord2();
  virtual int SaveStyles2();
  // The world rectangle of an object; 0 or -1.
  virtual int GetObjectRect(ObjectId id, double* x1, double* y1, double* x2, double* y2);
  // The object's record, or none.
  virtual const MapObjectRecord* GetObjectRecord(ObjectId id);
  // The hide level of the object's layer; 1.0 without the layer.
  virtual double GetObjectLayerScale(ObjectId id);
  // Sets (flag non-zero) or clears the object's mark; the bit operation's
  // result, -1 when the object's layer is not open.
  virtual int SetObjectMark(ObjectId id, int flag);
  // Non-zero when marked, 0 when not, -1 when the layer is not open.
  virtual int GetObjectMark(ObjectId id);
  // Clears every mark and the second overlay list; the next pass redraws.
  virtual int ClearObjectMarks();
  // The renderer forgets its drawn window; -1 without a renderer.
  virtual int InvalidateRendererWindow();
  // The map buffer forgets its image; 0.
  virtual int InvalidateMapBuffer();
  // Saves "_td.dat" of the data folder, or deletes it while SaveDisplay is
  // 0; -1 without a renderer.
  virtual int SaveDisplayCache();
  // Restores the map image from "_td.dat"; -1 without a renderer.
  virtual int LoadDisplayCache();

  // The record of an object with the bytes from it to the end of its file;
  // none when the lookup fails.
  const BYTE* GetObjectData(ObjectId id, std::size_t* avail);
  // The index of the first layer with the number, or -1.
  int FindLayer(std::int32_t number) const;

  // The map title as wide text.
  const WCHAR* GetMapTitle();
  SettingsPair* GetSettings() { return &Settings; }
  int CreateSurfaces();
  // World values to map units: times 1 / ScaleFactor, clamped to
  // 0..2147483647, truncated, each pair ordered. 0.
  int ClampToMapUnits(double x1, double y1, double x2, double y2, std::int32_t* out);
  // The engine's part of the view's GPS tick; kPollReplayEnded at the end of
  // a replayed log, else 0.
  int PollGps(MapHost* host);
  // Every button takes the size of its action's icon. 0.
  int RefreshButtonPanels();
  // Writes the road graph into "export\kdf.grf"; -1 without a loaded graph.
  int ExportRouteNet();
  // Writes the main frame's fonts into "fonts.cdf". 0.
  int SaveFonts();
  // Empties the second overlay list.
  void ClearOverlayList() { OverlayItems2.Empty(); }

  // Object texts. Positions are world values; text is a wide buffer of
  // length characters.
  // The name of the first object in the rectangle: 1 with a text, else 0.
  int ObjectNamesInRect(WCHAR* text, int length, double zoom, double x1, double y1, double x2, double y2);
  // The street or object name at a point into text; 0.
  int ObjectNamesAtPoint(WCHAR* text, int length, double x, double y, double zoom);
  // The geographic position of a world point (format 0 short, else long);
  // 0, or -1 without text.
  int FormatPosition(WCHAR* text, int length, double x, double y, int format);
  // The information lines of every object in the rectangle, then the
  // position line, handed to the sink; 0, or -1 when the id list cannot be
  // had.
  int ObjectInfoText(LineSink* sink, WCHAR* text, int length, double zoom, double x1, double y1, double x2,
                     double y2);
  // The name of one object: 1 with a text, 0 when it is missing.
  int ObjectNameById(ObjectId id, WCHAR* text, int length);
  // Ids of the objects in the rectangle (of one layer number, 0 every
  // layer), at most capacity; the number stored.
  int CollectObjectsInRect(ObjectId* ids, int capacity, double x1, double y1, double x2, double y2,
                           std::int32_t layer);
  // The number of records of the database whose key names no object.
  int CountMissingObjects(AttrDatabase* database);

  // The members in construction order. Objects of the higher subsystems
  // are none when the table could not make them.
  std::int32_t Closed = 1;
  std::int32_t SaveDisplay = 1;
  WCHAR WorkPath[kEnginePathSize] = {};
  WCHAR WorkPath2[kEnginePathSize] = {};
  char LineBuffer[kEnginePathSize] = {};
  PointListBuffer PickPoints{};
  WCHAR MapFolder[kEnginePathSize] = {};
  WCHAR DataFolder[kEnginePathSize] = {};
  WCHAR ProgramFolder[kEnginePathSize] = {};
  FolderList Folders;
  WCHAR MapTitle[80] = {};
  MapConfig Config;
  LayerList Layers;
  PtrArray<BYTE> RasterList;
  BitSet VisitedSet;
  PtrArray<LayerData> LayerDataList;
  std::unique_ptr<MapRendererBase> Renderer;
  MapImageCache ImageCache;
  TableLinks Links;
  AttrDatabase Database;
  std::int32_t OrthoLayerIds[kOrthoLayerCount];
  LabelCachePtr Labels;
  std::unique_ptr<RouteNetBase> Routes;
  std::unique_ptr<BookmarkStoreBase> Bookmarks;
  std::unique_ptr<GpsReceiverBase> Gps;
  std::unique_ptr<ScreenPanelBase> GpsGauge;
  std::unique_ptr<ScreenPanelBase> ArrowDial;
  std::unique_ptr<ScreenPanelBase> TextLine;
  ProjectionParams Projection;
  std::unique_ptr<RouteGuideBase> Guide;
  SearchArea Search;
  ::KeyGroups KeyGroups;
  SettingsPair Settings;
  OverlayList OverlayItems;
  OverlayList OverlayItems2;
  std::unique_ptr<UpiReceiverBase> TrafficReceiver;
  std::unique_ptr<HardKeyTableBase> HardKeys;
  std::unique_ptr<ScreenPanelBase> ScaleBar;
  std::unique_ptr<ScreenPanelBase> ZoomSlider;
  LineFile BaseObjects;
  std::unique_ptr<ButtonPanelArrayBase> Buttons;
  std::unique_ptr<PanelListBase> Panels;
  std::unique_ptr<KeyboardStateBase> Keyboard;
  GpsMarkStyle CarMark;
  std::unique_ptr<MyRoutesStoreBase> MyRoutes;
  EngineTexts Texts;

  // Metres to map units: 1 / ScaleFactor.
  double InverseScale() const { return 1.0 / static_cast<double>(Config.ScaleFactor); }

 private:
  // Folders, renderer, guide and traffic pointers forgotten, SaveDisplay 1,
  // no ortho layers.
  void Reset();
  void LayOutDefaultButtons();
  // The steps of Close, the destructor and the loader's first step that free
  // the renderers, the traffic receiver and the guide.
  void ReleaseTrafficReceiver();
  void ReleaseRenderers();
  void ReleaseGuide();
  // Close, then what an abandoned load still holds (Close does nothing after
  // one): the destructor and the loader's first step.
  void CloseAndRelease();
  // Loader steps.
  int Abandon();
  void DeriveFolders(const WCHAR* configPath, const WCHAR* programPath);
  int OpenLayerData();
  void LoadRoadGraph();
  int ImportRoadGraph();
  void CreateMapBufferStep(COLORREF background);
  void FillPanelList();
  int LoadLayerBases();
  // text = the layer's name, ": " and the object's label; 1, or 0 when the
  // object's layer is not in the list.
  int OwnName(ObjectId id, WCHAR* text, int length);
  // The first object of layer index i that the query hits; false when none.
  bool FirstHit(int index, const PickQuery& query, ObjectId* id);

  EngineFactories factories_;
};
