// The reader of command sentences: "$" keyword, comma-separated fields, ";",
// read byte by byte from a file. "DrawMB" is a named track of geographic
// points, "Erase" erases a track, "ChoiceRoad" asks for a route between two
// points, "EraseRoad" clears the route. Parsed objects are applied to a
// ScriptObjectList and the map through the MapHost. It stands alone: nothing
// in the program reads such files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/stream.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/wintypes.h"

class MapEngine;
class MapHost;

#pragma pack(push, 1)
struct ScriptPoint {
  std::int32_t x;  // world units
  std::int32_t y;
  char textA[11];
  char textB[9];
};
#pragma pack(pop)
static_assert(sizeof(ScriptPoint) == 28, "ScriptPoint is 28 bytes");

class ScriptObject {
 public:
  static constexpr std::uint32_t kNone = 0, kDrawMB = 1, kErase = 2, kChoiceRoad = 3, kEraseRoad = 4;

  virtual ~ScriptObject() = default;

  std::vector<ScriptPoint> points;
  // Display fields as an overlay item's, from its sign code on; nothing
  // draws them.
  std::uint16_t sign = 0;
  std::uint16_t pen = 3;
  std::uint16_t width = 3;
  std::uint16_t height = 3;
  COLORREF lineColour = 0;
  COLORREF fillColour = 0xFFFFFF;
  std::uint32_t reserved = 0;
  COLORREF textColour = 0;
  char name[64] = {};
  std::uint32_t type = kNone;
  char id[64] = {};  // the list's key
  std::uint8_t mergeMode = 0;
  std::uint8_t flag = 0;
  std::uint8_t fitFlag = 0;
  std::uint8_t followFlag = 0;
};

class ScriptObjectList {
 public:
  // The first object with the id, byte for byte, or none.
  ScriptObject* FindById(const char* id) const;
  // A new empty object appended; none when memory is short.
  ScriptObject* AddNew();
  int Count() const { return static_cast<int>(objects_.size()); }
  ScriptObject* At(int i) const {
    return i >= 0 && i < Count() ? objects_[static_cast<std::size_t>(i)].get() : nullptr;
  }

  // Each takes the object it is given. Host may be null.
  static int ApplyTrack(ScriptObjectList* list, MapHost* host, std::unique_ptr<ScriptObject> object);
  static int ApplyErase(ScriptObjectList* list, MapHost* host, std::unique_ptr<ScriptObject> object);
  static int ApplyChoiceRoad(MapHost* host, std::unique_ptr<ScriptObject> object);
  static int ApplyEraseRoad(MapHost* host, std::unique_ptr<ScriptObject> object);

 private:
  void Remove(ScriptObject* object);
  std::vector<std::unique_ptr<ScriptObject>> objects_;
};

class CmdScriptParser {
 public:
  // A sentence longer than this is dropped whole.
  static constexpr std::size_t kMaxSentence = 64 * 1024;

  explicit CmdScriptParser(MapEngine* engine) : engine_(engine) {}

  // 0, or -1 when the file cannot be opened for reading.
  int Open(const WCHAR* path);
  // One byte of the file into the sentence: 1 when it completed a sentence
  // that parsed, 0 otherwise, -1 when the read fails (end of file too).
  int ReadStep();
  // One byte as ReadStep feeds it.
  int Feed(char b);
  // The buffered sentence into a new current object: 1, or 0.
  int ParseSentence();
  // The parsed object, handed over.
  std::unique_ptr<ScriptObject> TakeObject() { return std::move(object_); }
  const ScriptObject* Object() const { return object_.get(); }

  // Field readers: 1 when field n exists and converts, else 0.
  int GetField(int n, char* buffer, int size) const;
  int GetHexField(int n, std::uint32_t* value) const;
  int GetBinaryField(int n, std::uint32_t* value) const;
  int GetIntField(int n, std::int32_t* value) const;
  int GetDoubleField(int n, double* value, int* length = nullptr) const;
  // Units of 1e-5 degree, in radians.
  int GetAngleField(int n, double* radians) const;
  // hhmmss as seconds of the day.
  int GetTimeField(int n, std::int32_t* seconds) const;

  // The sentence being built (tests).
  const std::vector<char>& Buffer() const { return buffer_; }

 private:
  int GetDigitsField(int n, int base, std::uint32_t* value) const;
  // Latitude and longitude fields to world units; 0 when either is
  // missing, bad or lands outside the world units.
  int GetPoint(int latField, int lonField, std::int32_t* x, std::int32_t* y) const;

  int opened_ = 0;
  MapEngine* engine_;
  FileHandle file_;
  std::vector<char> buffer_;
  std::unique_ptr<ScriptObject> object_;
};
