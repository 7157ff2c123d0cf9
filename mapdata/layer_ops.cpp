// The layer list operations of the map engine. Layers and LayerDataList stay
// parallel: index i of both belongs to the same layer; every change puts the
// table links back into layer order.
#include <memory>
#include <utility>

#include "core/codepage.h"
#include "core/fileutil.h"
#include "core/messages.h"
#include "core/stream.h"
#include "mapdata/engine_util.h"
#include "mapdata/map_engine.h"
#include "platform/text/wstr.h"
#include "res/strings_mapdata.h"

using engine_util::JoinPieces;

// Adds the layer in the given folder to the open map. The record, the data files and the visited
// set are all prepared before either list is touched, so a failure up to then leaves both lists as
// they were. Each failure shows the same message and returns -1.
int MapEngine::AddLayerFolder(const WCHAR* name) {
  if (name == nullptr) name = u"";
  auto fail = [name]() {
    ShowError(txt::kMissingLayer, name);
    return -1;
  };

  // Only a folder right below the data folder can be a layer.
  if (!IsPlainFileName(name)) return fail();
  auto record = std::make_unique<LayerRecord>();
  {
    FileHandle file;
    if (file.OpenRead(JoinPieces(WorkPath, kEnginePathSize, DataFolder, name, u"\\mlay.cdf")) != 0) return fail();
    const int read = LoadLayerRecord(&file, record.get());
    file.Close();
    if (read != 0) return fail();
  }
  // The folder name replaces the stem read from the file, and must do so before CanAddLayer
  // compares stems.
  lstrcpynW(record->FileStem, name, static_cast<int>(sizeof record->FileStem / sizeof(WCHAR)));
  if (Layers.CanAddLayer(record.get(), &Config) == 0) return fail();

  auto data = std::make_unique<LayerData>();
  JoinPieces(WorkPath, kEnginePathSize, DataFolder, name, u"\\mvect.cdf");
  JoinPieces(WorkPath2, kEnginePathSize, DataFolder, name, u"\\mdom.cdf");
  if (data->Open(record->Id, WorkPath, WorkPath2) != 0) return fail();

  // The shared visited set must cover the largest layer file.
  const std::uint32_t bits = static_cast<std::uint32_t>(data->GetLength()) / 4;
  // Undoes the bits / 8 + 1 of the next test: 1000 bits need 126 bytes, and (126 - 1) x 8 gives
  // 1000 again. The old size is asked for again when the larger one cannot be had.
  const std::uint32_t oldBits = VisitedSet.ByteCount() > 0 ? (VisitedSet.ByteCount() - 1) * 8 : 0;
  if (bits / 8 + 1 > VisitedSet.ByteCount() && VisitedSet.Allocate(bits) != 0) {
    VisitedSet.Allocate(oldBits);
    return fail();
  }

  if (LayerDataList.Add(data.get()) != 0) return fail();
  // Ownership is given up only after Add succeeded; on failure the unique_ptr still deletes the
  // object.
  LayerData* added = data.release();
  if (Layers.Add(record.get()) != 0) {
    // Takes the data out again, so that both lists keep the same length and index i still means
    // one layer.
    LayerDataList.RemoveAt(LayerDataList.IndexOf(added));
    return fail();
  }
  record.release();
  Links.OrderByLayers(&Layers);
  return 0;
}

int MapEngine::RemoveLayer(const WCHAR* name) {
  int result = -1;
  int index = -1;
  for (int i = 0; i < Layers.Count(); ++i) {
    const LayerRecord* record = Layers.At(i);
    if (record != nullptr && name != nullptr && CompareNoCaseW(record->FileStem, name) == 0) {
      index = i;
      break;
    }
  }
  if (index >= 0) {
    const std::int32_t number = Layers.At(index)->Id;
    bool open = false;
    for (const LayerData* data : LayerDataList) open = open || (data != nullptr && data->LayerNumber == number);
    // The layer is removed only when its data is open and both lists reach the index; the two
    // removals must stay together.
    if (open && index < LayerDataList.Count()) {
      Layers.RemoveAt(index);
      LayerDataList.RemoveAt(index);
      result = 0;
    }
  }
  // Runs even when nothing was removed.
  Links.OrderByLayers(&Layers);
  return result;
}

int MapEngine::GetLayerCount() { return Layers.Count(); }

LayerRecord* MapEngine::GetLayerByNumber(std::int32_t number) { return Layers.At(FindLayer(number)); }

LayerRecord* MapEngine::GetObjectLayer(ObjectId id) { return GetLayerByNumber(ObjectLayer(id)); }

LayerRecord* MapEngine::GetLayer(int index) { return Layers.At(index); }

int MapEngine::MoveLayer(LayerRecord* record, int index) {
  if (record == nullptr || index < 0 || index >= GetLayerCount()) return -1;
  const int k = Layers.IndexOf(record);
  if (k < 0) return -1;
  if (k >= LayerDataList.Count() || index >= LayerDataList.Count()) return -1;
  // Exchanges two slots rather than shifting those between: moving D to index 0 in A B C D gives D
  // B C A. Swapping the bare pointers leaves the objects themselves in place.
  std::swap(Layers.Data()[k], Layers.Data()[index]);
  std::swap(LayerDataList.Data()[k], LayerDataList.Data()[index]);
  Links.OrderByLayers(&Layers);
  return 0;
}

int MapEngine::SaveDisplaySettings() {
  // Both invalidations come before the save, so they take effect even when writing fails.
  InvalidateRendererWindow();
  InvalidateMapBuffer();
  JoinPieces(WorkPath, kEnginePathSize, MapFolder, u"layers.cdf");
  if (SaveLayerList(&Layers, WorkPath, MapFolder, u"mlay.cdf") != 0) {
    ShowError(txt::kCannotSaveDisplay);
    return -1;
  }
  return 0;
}

LayerRecord* MapEngine::GetStyleRecord0() { return &Layers.StyleRecords[0]; }

// The style records are stored in the layer list file, so saving them writes the whole list.
int MapEngine::SaveStyles() { return SaveDisplaySettings(); }

LayerRecord* MapEngine::GetStyleRecord1() { return &Layers.StyleRecords[1]; }

LayerRecord* MapEngine::GetStyleRecord2() { return &Layers.StyleRecords[2]; }

int MapEngine::SaveStyles2() { return SaveDisplaySettings(); }
