/*
 * Reads, checks, upgrades and writes the layer list of a map set, and lets the user edit one
 * record's style. A read takes each record from the list file, replaces it by the record file in
 * the layer's folder when that loads, and admits it through CanAddLayer; the style records follow.
 * A save builds the whole list in memory, commits it, and only then writes the record files.
 * LoadLayerList joins the two: it saves a list of an older version as soon as it has been read.
 */
#include "mapdata/layer_list.h"

#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "core/fileutil.h"
#include "core/pathbuffer.h"
#include "core/stream.h"
#include "mapdata/cdf_header.h"
#include "mapdata/dialog_factories.h"
#include "mapdata/map_config.h"
#include "platform/text/wformat.h"
#include "platform/text/wstr.h"
#include "ui/layer_setup_dialog_base.h"

namespace {

// folder + stem + "\" + file; false when it does not fit a path buffer.
bool LayerFilePath(const WCHAR* folder, const WCHAR* stem, const WCHAR* file, WCHAR* out, int size) {
  // No separator is put between folder and stem, so folder must already end with a backslash.
  return swprintf(out, static_cast<std::size_t>(size), u"%s%s\\%s", folder, stem, file) >= 0;
}

void ApplyStyle(LayerRecord* record, COLORREF fill, COLORREF outline, std::uint8_t width, std::int16_t sign) {
  record->SetStyle({fill, 0, 0, outline, width});
  record->SignCode = sign;
}

}  // namespace

LayerList::LayerList() { ResetDefaults(); }

void LayerList::ResetDefaults() { ResetStyleDefaults(); }

void LayerList::ResetStyleDefaults() {
  // COLORREF keeps red in the lowest byte: the three fills are magenta, red and white.
  ApplyStyle(&StyleRecords[0], 0xFF00FF, 0, 2, 0);
  ApplyStyle(&StyleRecords[1], 0x0000FF, 0, 1, 2);
  ApplyStyle(&StyleRecords[2], 0xFFFFFF, 0, 1, 2);
}

int LayerList::CanAddLayer(const LayerRecord* record, const MapConfig* config) const {
  if (record == nullptr) return 0;
  for (const LayerRecord* other : *this) {
    if (other == nullptr) continue;
    // Both keys must be unique because layers are looked up by number and by folder name; with a
    // duplicate, the first match would hide the other.
    if (other->Id == record->Id || _wcsicmp(other->FileStem, record->FileStem) == 0) return 0;
  }
  // A folder name that leaves the map folder would let a list file point
  // reads and writes anywhere.
  if (!IsPlainFileName(record->FileStem)) return 0;
  if (config == nullptr) return 1;
  return MatchesMapBank(*config, record->MapBank) ? 1 : 0;
}

namespace {

// ReadLayerList over the open list file.
int ReadOpenLayerList(LayerList* list, MappedFileStream& file, const WCHAR* folder, const WCHAR* recordFile,
                      const MapConfig* config, int* version, RefusedLayerSink* refused) {
  PathBuffer recordPath;
  if (recordPath.Data() == nullptr) return -1;
  int v = CdfHeader::Identify(&file);
  if (v < 0 || v > 6) return -1;
  std::int16_t count = 0;
  if (file.Read(&count, 2) != 2) return -1;
  // A count of 0 or less still gets 64 slots, so layers can be added later. A negative count skips
  // the loop and fails at the end, since it is not 0 and the list is empty.
  int capacity = count < 1 ? 64 : count;
  if (list->Allocate(capacity, capacity, 1) != 0) return -1;
  for (int i = 0; i < count; ++i) {
    LayerRecord* record = new (std::nothrow) LayerRecord();
    if (record == nullptr) return -1;
    // Records follow one another without markers, so after a failed read the next start is unknown
    // and the whole read ends. Records admitted before stay in the list.
    if (LayerRecord::Read(record, &file, v) != 0) {
      delete record;
      return -1;
    }
    // The name is tested before it becomes part of a path; CanAddLayer tests it again, but only
    // after the record file has been read.
    if (folder != nullptr && recordFile != nullptr && IsPlainFileName(record->FileStem)) {
      // A missing record file fails the open silently.
      MappedFileStream own;
      if (LayerFilePath(folder, record->FileStem, recordFile, recordPath.Data(), recordPath.Size()) &&
          own.Open(recordPath.Data()) == 0) {
        LayerRecord* second = new (std::nothrow) LayerRecord();
        if (second != nullptr && LoadLayerRecord(&own, second) == 0) {
          // The folder name in the list wins over the one in the record file; otherwise the layer
          // could end up pointing at a folder other than the one it was read from.
          SetWideField(second->FileStem, 9, record->FileStem);
          LayerRecord::Copy(record, second);
        }
        delete second;
        own.Close();
      }
    }
    // Must come before CanAddLayer, which compares the bank: below version 4 the record takes it
    // from the configuration.
    if (v < 4 && config != nullptr) record->MapBank.FromConfig(*config);
    if (list->CanAddLayer(record, config) == 0) {
      // Duplicates and layers of another map bank are dropped without a report. The sink gets a
      // reference that ends with the delete below, so it must copy what it wants to keep.
      if (refused != nullptr && !IsPlainFileName(record->FileStem)) refused->Refused(*record);
      delete record;
      continue;
    }
    if (list->Add(record) != 0) delete record;
  }
  // Set before the version test, so lists of versions 0 to 2, which have no style records, get
  // these defaults.
  list->ResetStyleDefaults();
  if (v >= 3) {
    LayerRecord::Read(&list->StyleRecords[0], &file, v);
    LayerRecord::Read(&list->StyleRecords[1], &file, v);
    if (LayerRecord::Read(&list->StyleRecords[2], &file, v) != 0) {
      ApplyStyle(&list->StyleRecords[2], 0xFFFFFF, 0, 1, 2);
    }
    if (v == 6) LayerRecord::Read(&list->StyleRecords[3], &file, v);
  }
  if (version != nullptr) *version = v;
  // Five records that are all refused give -1, while a file with count 0 is a valid empty list.
  return (count != 0 && list->Count() == 0) ? -1 : 0;
}

}  // namespace

int ReadLayerList(LayerList* list, const WCHAR* path, const WCHAR* folder, const WCHAR* recordFile,
                  const MapConfig* config, int* version, RefusedLayerSink* refused) {
  if (list == nullptr || path == nullptr) return -1;
  MappedFileStream file;
  if (file.Open(path) != 0) return -1;
  return ReadOpenLayerList(list, file, folder, recordFile, config, version, refused);
}

int ReadLayerList(LayerList* list, const BYTE* data, std::int32_t size, const WCHAR* folder, const WCHAR* recordFile,
                  const MapConfig* config, int* version, RefusedLayerSink* refused) {
  if (list == nullptr) return -1;
  MappedFileStream file;
  if (file.OpenBytes(data, size) != 0) return -1;
  return ReadOpenLayerList(list, file, folder, recordFile, config, version, refused);
}

int LoadLayerList(LayerList* list, const WCHAR* path, const WCHAR* folder, const WCHAR* recordFile,
                  const MapConfig* config, int* saved, RefusedLayerSink* refused) {
  if (saved != nullptr) *saved = 0;
  int version = -1;
  if (ReadLayerList(list, path, folder, recordFile, config, &version, refused) != 0) return -1;
  if (version < kLayerListVersion) {
    // The stream that read the list was local to ReadLayerList and is gone by now, so the same
    // path can be replaced. A failed save does not change the return value.
    int result = SaveLayerList(list, path, folder, recordFile);
    if (saved != nullptr) *saved = result;
  }
  return 0;
}

namespace {

// Writes a file built in memory at once and commits it; -1 when a write or
// the commit fails (the temporary file is then dropped).
int WriteWhole(SafeFileWriter* writer, const std::vector<BYTE>& bytes) {
  const std::int32_t size = static_cast<std::int32_t>(bytes.size());
  // One write for the whole file leaves a single result to check; a short write counts as a
  // failure.
  if (writer->Write(bytes.data(), size) != size) {
    writer->Discard();
    return -1;
  }
  return writer->Close();
}

// One layer's own record file in the current version; -1 when it cannot be
// opened, written or committed (the old file is then kept).
int SaveRecordFile(const LayerRecord* record, const WCHAR* path) {
  std::vector<BYTE> bytes;
  bytes.reserve(static_cast<std::size_t>(kCdfHeaderSize + kLayerRecordSize[kLayerListVersion]));
  // Both parts are built before a file is created, so a failure here touches nothing on disk.
  if (CdfHeader::Write(&bytes, kLayerListVersion) != 0 || LayerRecord::Write(record, &bytes) != 0) return -1;
  SafeFileWriter own;
  if (own.OpenCreate(path) != 0) return -1;
  return WriteWhole(&own, bytes);
}

}  // namespace

int SaveLayerList(const LayerList* list, const WCHAR* path, const WCHAR* folder, const WCHAR* recordFile) {
  if (list == nullptr || path == nullptr) return -1;
  SafeFileWriter writer;
  if (writer.OpenCreate(path) != 0) return -1;
  // The list is built in memory and written at once.
  std::vector<BYTE> bytes;
  const std::size_t records = static_cast<std::size_t>(list->Count()) + std::size(list->StyleRecords);
  bytes.reserve(static_cast<std::size_t>(kCdfHeaderSize) + 2 +
                records * static_cast<std::size_t>(kLayerRecordSize[kLayerListVersion]));
  ByteWriter out(&bytes);
  bool built = CdfHeader::Write(out, kLayerListVersion) == 0;
  // The count field has 16 bits, so the list must not hold more than 32767 layers.
  std::int16_t count = static_cast<std::int16_t>(list->Count());
  built = built && out.Put(count) == 2;
  for (const LayerRecord* record : *list) {
    // Once a part fails, the rest is skipped and the writer is discarded below, so a partly built
    // list is not committed.
    if (!built) break;
    built = LayerRecord::Write(record, out) == 0;
  }
  for (const LayerRecord& style : list->StyleRecords) {
    if (!built) break;
    built = LayerRecord::Write(&style, out) == 0;
  }
  if (!built) {
    writer.Discard();
    return -1;
  }
  if (WriteWhole(&writer, bytes) != 0) return -1;
  // Each layer's own record file once the list stands; one that fails keeps
  // its old content and does not fail the list.
  if (folder == nullptr || recordFile == nullptr) return 0;
  for (const LayerRecord* record : *list) {
    if (!IsPlainFileName(record->FileStem)) continue;
    PathBuffer recordPath;
    // Without a buffer the remaining layers are given up too, whereas a path that does not fit
    // skips just its own layer.
    if (recordPath.Data() == nullptr) break;
    if (!LayerFilePath(folder, record->FileStem, recordFile, recordPath.Data(), recordPath.Size())) continue;
    SaveRecordFile(record, recordPath.Data());
  }
  return 0;
}

int EditLayerStyle(MapEngine* owner, LayerRecord* record, CWnd* parent) {
  if (record == nullptr) return -1;
  std::unique_ptr<LayerRecord> copy(new (std::nothrow) LayerRecord());
  if (copy == nullptr) return -1;
  LayerRecord::Copy(copy.get(), record);
  auto factory = GetService<DialogFactories>().layerSetup;
  if (factory == nullptr) return -1;
  // Declared after the copy and so destroyed before it, which matters because the dialog was given
  // a pointer to the copy.
  std::unique_ptr<DlgLayerSetupBase> dialog = factory(owner, copy.get(), parent);
  if (dialog == nullptr) return -1;
  // 1 is IDOK. Cancelling also returns 0, so the caller cannot tell from the result whether the
  // record changed.
  if (dialog->DoModal() == 1) LayerRecord::Copy(record, copy.get());
  return 0;
}
