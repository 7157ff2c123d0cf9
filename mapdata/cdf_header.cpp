/*
 * Recognises and produces the fixed headers by copying or comparing whole 128-byte blocks. The
 * blocks are encoded once, on the first call that needs them, and Text, Fill and IdentifyBytes
 * read that shared constant table. Write takes its bytes from Fill, while Identify collects them
 * from a stream and leaves the decision to IdentifyBytes.
 */
#include "mapdata/cdf_header.h"

#include <cstring>

#include "core/map_object_record.h"
#include "core/stream.h"

namespace {

// The version texts as they read; stored in Windows Cyrillic.
constexpr const char* kTexts[kCdfHeaderVersions] = {
    "Это временная идентификационная информация",
    "Список слоев: формат 10.02.98",
    "Список слоев: формат 12.04.99",
    "Список слоев: формат 17.05.99",
    "Список слоев: формат 27.06.03",
    "Список слоев: формат 07.07.04_с_днем_рождения_коллеги",
    "Список слоев: формат 04.04.05",
};

struct EncodedTexts {
  BYTE text[kCdfHeaderVersions][kCdfHeaderSize];
  int length[kCdfHeaderVersions];
  BYTE header[kCdfHeaderVersions][kCdfHeaderSize];

  EncodedTexts() {
    for (int v = 0; v < kCdfHeaderVersions; ++v) {
      int n = 0;
      const auto* s = reinterpret_cast<const unsigned char*>(kTexts[v]);
      while (*s != 0 && n < kCdfHeaderSize) {
        unsigned c = *s++;
        if (c >= 0x80 && (c & 0xE0) == 0xC0 && *s != 0) {
          // Two-byte UTF-8: the texts use only Cyrillic letters there.
          unsigned code = ((c & 0x1F) << 6) | (*s++ & 0x3F);
          // The letters from А to я follow each other in both codes, so one offset serves them:
          // bytes D0 90 decode to 0x410 and become 0xC0. Ё and ё lie outside that run and need
          // their own cases.
          if (code >= 0x410 && code <= 0x44F) {
            c = 0xC0 + (code - 0x410);
          } else if (code == 0x401) {
            c = 0xA8;
          } else if (code == 0x451) {
            c = 0xB8;
          } else {
            c = '?';
          }
        }
        text[v][n++] = static_cast<BYTE>(c);
      }
      length[v] = n;
      // Padding goes in first and the text overwrites its start; the underscores take part in the
      // comparison in IdentifyBytes.
      std::memset(header[v], '_', kCdfHeaderSize);
      std::memcpy(header[v], text[v], static_cast<std::size_t>(n));
    }
  }
};

const EncodedTexts& Texts() {
  static const EncodedTexts texts;
  return texts;
}

}  // namespace

const BYTE* CdfHeader::Text(int version, int* length) {
  if (version < 0 || version >= kCdfHeaderVersions) {
    if (length != nullptr) *length = 0;
    return nullptr;
  }
  if (length != nullptr) *length = Texts().length[version];
  return Texts().text[version];
}

bool CdfHeader::Fill(int version, BYTE out[kCdfHeaderSize]) {
  if (version < 0 || version >= kCdfHeaderVersions) return false;
  std::memcpy(out, Texts().header[version], kCdfHeaderSize);
  return true;
}

int CdfHeader::IdentifyBytes(const BYTE header[kCdfHeaderSize]) {
  for (int v = 0; v < kCdfHeaderVersions; ++v) {
    if (std::memcmp(header, Texts().header[v], kCdfHeaderSize) == 0) return v;
  }
  // Reached only when no text header matches. The sum wraps in 32 bits, and the remaining 112
  // bytes are not looked at. With w2 = 1 and w3 = 2, w1 must be 0x31464440.
  std::uint32_t w0 = le::U32(header), w1 = le::U32(header + 4);
  std::uint32_t w2 = le::U32(header + 8), w3 = le::U32(header + 12);
  if (w0 == kCdfBinaryMarker && (w1 ^ kCdfBinaryMarker) == w2 + w3) return 0;
  return -1;
}

int CdfHeader::Identify(StreamBase* stream) {
  if (stream == nullptr) return -1;
  BYTE header[kCdfHeaderSize];
  for (int i = 0; i < kCdfHeaderSize; ++i) {
    if (stream->ReadByte(&header[i]) != 0) return -1;
  }
  return IdentifyBytes(header);
}

int CdfHeader::Write(ByteWriter out, int version) {
  BYTE header[kCdfHeaderSize];
  if (!Fill(version, header)) return 0;
  return out.Write(header, kCdfHeaderSize) == kCdfHeaderSize ? 0 : -1;
}
