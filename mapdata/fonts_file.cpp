/*
 * Converts font descriptions between memory and their 50-byte file form, and loads, saves and
 * creates the three frame fonts of a holder. Loading puts the defaults in place before it reads
 * over them, so a missing or short file still leaves usable specs. Saving adds up the bytes of
 * each write and commits only when the sum is the full file size. CreateFrameFonts works from the
 * specs in the holder, so they must be filled first.
 */
#include "mapdata/fonts_file.h"

#include <cstring>

#include "core/fileutil.h"
#include "core/stream.h"
#include "platform/gdi/wingdi.h"

namespace {

void SetDefaults(FontSpec* spec, LONG height, const WCHAR* face) {
  spec->lfHeight = height;
  spec->lfWidth = 0;
  spec->lfEscapement = 0;
  spec->lfOrientation = 0;
  spec->lfWeight = 400;
  spec->lfItalic = 0;
  spec->lfUnderline = 0;
  spec->lfStrikeOut = 0;
  spec->lfClipPrecision = 0;
  spec->lfQuality = 0;
  spec->lfPitchAndFamily = 0;
  SetWideField(spec->lfFaceName, LF_FACESIZE, face);
}

}  // namespace

void SetFrameFontDefaults(FontSpec* spec) {
  if (spec != nullptr) SetDefaults(spec, 80, u"MS Sans Serif");
}

void SetLabelFontDefaults(FontSpec* spec) {
  if (spec != nullptr) SetDefaults(spec, 100, u"NTHelvetica/Cyrillic");
}

std::int32_t ReadFontSpec(FontSpec* spec, StreamBase* stream) {
  if (spec == nullptr) return 0;
  FieldReader in(stream);
  LONG* words[5] = {&spec->lfHeight, &spec->lfWidth, &spec->lfEscapement, &spec->lfOrientation, &spec->lfWeight};
  for (LONG* word : words) {
    // The signed 16-bit step keeps negative values when widened to LONG: bytes B0 FF give -80, not
    // 65456. A short read leaves the field as it was.
    std::int16_t v = 0;
    if (in.Get(&v) == 2) *word = v;
  }
  BYTE* bytes[8] = {&spec->lfItalic,       &spec->lfUnderline,     &spec->lfStrikeOut, &spec->lfCharSet,
                    &spec->lfOutPrecision, &spec->lfClipPrecision, &spec->lfQuality,   &spec->lfPitchAndFamily};
  for (BYTE* b : bytes) in.Get(b);
  in.Text(spec->lfFaceName, LF_FACESIZE);
  return in.Total();
}

std::int32_t WriteFontSpec(const FontSpec* spec, ByteWriter out) {
  if (spec == nullptr) return 0;
  std::int32_t total = 0;
  // Results below 1 are left out, so a failed write makes the total too small instead of
  // cancelling earlier bytes.
  auto add = [&total](std::int32_t n) {
    if (n > 0) total += n;
  };
  const LONG words[5] = {spec->lfHeight, spec->lfWidth, spec->lfEscapement, spec->lfOrientation, spec->lfWeight};
  for (LONG word : words) add(out.Put(static_cast<std::int16_t>(word)));
  const BYTE bytes[8] = {spec->lfItalic,       spec->lfUnderline,     spec->lfStrikeOut, spec->lfCharSet,
                         spec->lfOutPrecision, spec->lfClipPrecision, spec->lfQuality,   spec->lfPitchAndFamily};
  add(out.Write(bytes, sizeof bytes));
  add(WriteTextField(out, spec->lfFaceName, LF_FACESIZE));
  return total;
}

int LoadFontsFile(const WCHAR* path, FrameFonts* fonts) {
  if (fonts == nullptr) return 0;
  MappedFileStream file;
  bool valid = false;
  if (path != nullptr && FileExists(path) && file.Open(path) == 0) {
    char magic[4] = {1, 1, 1, 1};
    std::int16_t version = 0;
    BYTE reserved[12];
    // Comparing 4 bytes takes in the literal's ending zero. The chained reads also carry the
    // stream over 4 + 2 + 12 = 18 bytes to the first spec.
    valid = file.Read(magic, 4) == 4 && std::memcmp(magic, "fng", 4) == 0 && file.Read(&version, 2) == 2 &&
            version == kFontsFileVersion && file.Read(reserved, 12) == 12;
  }
  for (int i = 0; i < FrameFonts::kCount; ++i) {
    SetFrameFontDefaults(&fonts->specs[i]);
    fonts->words[i] = 0;
    if (valid) {
      ReadFontSpec(&fonts->specs[i], &file);
      std::uint32_t word = 0;
      if (file.Read(&word, 4) == 4) fonts->words[i] = word;
    }
  }
  file.Close();
  return 0;
}

int SaveFontsFile(const WCHAR* path, const FrameFonts* fonts) {
  if (path == nullptr || fonts == nullptr) return -1;
  SafeFileWriter writer;
  if (writer.OpenCreate(path) != 0) return -1;
  ByteWriter out(&writer);
  std::int32_t total = 0;
  total += out.Write("fng", 4);
  total += out.Put(kFontsFileVersion);
  total += out.Zeros(12);
  for (int i = 0; i < FrameFonts::kCount; ++i) {
    total += WriteFontSpec(&fonts->specs[i], out);
    total += out.Put(fonts->words[i]);
  }
  // 18 header bytes and three times 50 + 4 make 180; any short write shows up as a different
  // total.
  if (total != kFontsFileSize || writer.Failed()) {
    writer.Discard();
    return -1;
  }
  return writer.Close();
}

int CreateFrameFonts(FrameFonts* fonts) {
  if (fonts == nullptr) return -1;
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  for (int i = 0; i < FrameFonts::kCount; ++i) {
    fonts->fonts[i].Delete();
    FontSpec* spec = &fonts->specs[i];
    LONG h = spec->lfHeight;
    // Height 80 at 96 dpi gives 80 x 96 / 720 = 10.67, cut to 10 pixels. Zero and negative heights
    // end up as 1.
    LONG pixels = static_cast<LONG>(static_cast<double>(h) * dpi / 720.0);
    spec->lfHeight = pixels < 1 ? 1 : pixels;
    fonts->fonts[i].Attach(CreateFontIndirectW(spec));
    // The spec held pixels only for the call above; without this, a later save or second creation
    // would scale an already scaled height.
    spec->lfHeight = h;
  }
  ReleaseDC(nullptr, dc);
  return 0;
}
