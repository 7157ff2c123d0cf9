// The layers of a map set in display order ("layers.cdf" and each layer
// folder's "mlay.cdf"), with four style records kept with the list.
//
// "layers.cdf": a header of any version 0-6 (version 6 is written), an int16
// count, the records in the file version's layout, then the style records:
// none in versions 0-2, three in versions 3-5, four in version 6.
#pragma once

#include "core/arrays.h"
#include "mapdata/layer_record.h"

class CWnd;
class MapConfig;
class MapEngine;

inline constexpr int kStyleRecordCount = 4;

class LayerList : public PtrArray<LayerRecord> {
 public:
  LayerList();

  void ResetDefaults();
  // [0] highlight of marked objects, [1] bookmarks and own routes, [2] route
  // marks; [3] keeps its record defaults.
  void ResetStyleDefaults();
  // 1 when the record may join the list: no record of the list has the same
  // Id or (ignoring case) the same FileStem, the FileStem names a plain
  // folder below the map folder, and with a configuration the map bank
  // matches. Else 0.
  int CanAddLayer(const LayerRecord* record, const MapConfig* config) const;

  LayerRecord StyleRecords[kStyleRecordCount];
};

// Told of each record that a list read leaves out because its folder name
// is not a plain folder name.
class RefusedLayerSink {
 public:
  virtual ~RefusedLayerSink() = default;
  virtual void Refused(const LayerRecord& record) = 0;
};

// Fills the list from "layers.cdf" (each record replaced by its folder's
// record file when that reads); 0, or -1 when the file cannot be read, or
// when its count was not 0 and no layer was admitted. The version read goes
// to *version; records refused for their folder name go to *refused
// (optional) before they are deleted.
int ReadLayerList(LayerList* list, const WCHAR* path, const WCHAR* folder, const WCHAR* recordFile,
                  const MapConfig* config, int* version, RefusedLayerSink* refused = nullptr);
// ReadLayerList, then, for a list older than version 6, SaveLayerList at
// once. The result of the read; the result of that upgrade goes to *saved
// (optional; 0 when none was needed). A failed upgrade keeps the old files
// and the list as read.
int LoadLayerList(LayerList* list, const WCHAR* path, const WCHAR* folder, const WCHAR* recordFile,
                  const MapConfig* config, int* saved = nullptr, RefusedLayerSink* refused = nullptr);
// Writes "layers.cdf" in version 6 and, with folder and record file name,
// every layer's record file. 0, or -1 when the list file cannot be written
// (the old file is then kept); failures of the record files do not count.
int SaveLayerList(const LayerList* list, const WCHAR* path, const WCHAR* folder, const WCHAR* recordFile);

// Edits a copy of the record in the layer setup dialog and copies it back
// only on OK. 0, or -1 without record or dialog.
int EditLayerStyle(MapEngine* owner, LayerRecord* record, CWnd* parent);

// The map engine's raster list: emptied and given 256 slots (grow step 1024,
// owning); the path is not read. -1 when the slots cannot be had.
template <class T, class D>
int ResetRasterList(PtrArray<T, D>* list, const WCHAR* /*path*/) {
  if (list == nullptr) return -1;
  return list->Allocate(256, 1024, 1) == 0 ? 0 : -1;
}
template <class T, class D>
void ClearRasterList(PtrArray<T, D>* list, const WCHAR* /*path*/ = nullptr) {
  if (list != nullptr) list->RemoveAll();
}
