/*
 * Saves the first surface's pixels to a file together with a zoom and window, and brings them
 * back. Both ways go through a Section, a bitmap whose bytes can be reached directly: saving blits
 * the surface into it and writes the header and the bytes, loading checks the header, fills the
 * section and blits it back. ReadDisplayCache does the checking for LoadDisplayCache and sets the
 * view as its last step. With a path given, a save or load that fails also deletes the file there.
 */
#include "render/display_cache.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "core/fileutil.h"
#include "core/stream.h"
#include "render/map_renderer.h"

namespace {

// A memory DC compatible with another and a 24-bit top-down section of
// width x height selected into it; both freed when it goes.
class Section {
 public:
  // Each step that fails returns with the later members still null. old_ is set last, so Ready can
  // tell from it that the DC and the bitmap exist too.
  Section(HDC like, const BITMAPINFOHEADER& header) {
    dc_ = CreateCompatibleDC(like);
    if (dc_ == nullptr) return;
    BITMAPINFO info{};
    info.bmiHeader = header;
    info.bmiHeader.biSizeImage = 0;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (bitmap_ == nullptr) return;
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Section() {
    // The bitmap has to leave the DC before it can be deleted, so the old one is selected back
    // first.
    if (old_ != nullptr) SelectObject(dc_, old_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  bool Ready() const { return old_ != nullptr && bits_ != nullptr; }
  HDC Dc() const { return dc_; }
  BYTE* Bits() const { return static_cast<BYTE*>(bits_); }
  // Bytes per row times rows, as the section holds them; 0 when unknown.
  std::int64_t ImageSize() const {
    DIBSECTION ds{};
    if (GetObjectW(bitmap_, sizeof ds, &ds) == 0) return 0;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 16 bytes, not 15, and 3
    // such rows take 48.
    return static_cast<std::int64_t>(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight;
  }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

BITMAPINFOHEADER SectionHeader(const BITMAP& bm) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = bm.bmWidth;
  // A negative height makes the section top-down, its first row first in memory; ReadDisplayCache
  // insists on the same sign.
  h.biHeight = -bm.bmHeight;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  h.biSizeImage = 0;
  h.biXPelsPerMeter = kDisplayCachePelsPerMetre;
  h.biYPelsPerMeter = kDisplayCachePelsPerMetre;
  return h;
}

bool WriteAll(SafeFileWriter* file, const void* data, std::int64_t n) {
  if (n < 0 || n > INT32_MAX) return false;
  // A short write counts as a failure, not just an error result.
  return file->Write(data, static_cast<std::int32_t>(n)) == n;
}

bool ReadAll(FileHandle* file, void* data, std::int64_t n) {
  if (n < 0 || n > INT32_MAX) return false;
  return file->Read(data, static_cast<std::int32_t>(n)) == n;
}

}  // namespace

int MapRenderer::SaveDisplayCache(const WCHAR* path) {
  if (path == nullptr) return -1;
  bool saved = false;
  {
    // Written beside the old file and put in its place in one rename, so a
    // write that breaks off leaves no torn image behind.
    SafeFileWriter file;
    if (file.OpenCreate(path) == 0) {
      RenderSurface& surface = surfaces_[0];
      BITMAP bm{};
      if (width_ != 0 && height_ != 0 && surface.Dc.GetSafeHdc() != nullptr &&
          surface.Bitmap.GetSafeHandle() != nullptr && surface.Bitmap.GetBitmap(&bm) != 0) {
        DisplayCacheHeader header{};
        std::memcpy(header.Magic, kDisplayCacheMagic, sizeof header.Magic);
        header.Zoom = cachedZoom_;
        std::memcpy(header.Window, cachedWindow_, sizeof header.Window);
        // These are the renderer's own sizes, while Info carries the bitmap's; loading compares
        // each with its own counterpart.
        header.Width = width_;
        header.Height = height_;
        header.Info = SectionHeader(bm);
        Section section(surface.Dc.GetSafeHdc(), header.Info);
        if (section.Ready() &&
            BitBlt(section.Dc(), 0, 0, bm.bmWidth, bm.bmHeight, surface.Dc.GetSafeHdc(), 0, 0, SRCCOPY)) {
          const std::int64_t image = section.ImageSize();
          // Known once the section exists, and filled in before the header is written, because
          // loading compares it with the size it works out itself.
          header.Info.biSizeImage = static_cast<DWORD>(image);
          saved = image > 0 && WriteAll(&file, &header, sizeof header) && WriteAll(&file, section.Bits(), image);
        }
      }
      if (saved) {
        // A failing Close turns the save into a failure even though every byte was written.
        saved = file.Close() == 0;
      } else {
        file.Discard();
      }
    }
  }
  if (!saved) {
    // An older image at the path goes as well, so a later load cannot bring back a picture from
    // before the failed save.
    DeleteFileForce(path);
    return -1;
  }
  return 0;
}

int MapRenderer::LoadDisplayCache(const WCHAR* path) {
  if (path == nullptr) return -1;
  bool loaded = false;
  if (FileExists(path) != 0) {
    FileHandle file;
    if (file.OpenRead(path) == 0) {
      loaded = ReadDisplayCache(&file);
      // Closed before the deletion below, which would otherwise meet a file still open.
      file.Close();
    }
  }
  if (!loaded) {
    DeleteFileForce(path);
    return -1;
  }
  return 0;
}

// Reads the header in two parts, so that a file with the wrong mark or size is turned away after
// the first. The surface is not touched until all checks have passed and all pixels are read.
bool MapRenderer::ReadDisplayCache(FileHandle* file) {
  if (width_ == 0 || height_ == 0) return false;
  const std::int64_t fileSize = file->GetSize();
  BYTE raw[sizeof(DisplayCacheHeader)];
  DisplayCacheHeader header;
  if (!ReadAll(file, raw, kDisplayCacheLead)) return false;
  std::memcpy(&header, raw, kDisplayCacheLead);
  if (std::memcmp(header.Magic, kDisplayCacheMagic, sizeof header.Magic) != 0) return false;
  if (header.Width != width_ || header.Height != height_) return false;

  RenderSurface& surface = surfaces_[0];
  BITMAP bm{};
  if (surface.Dc.GetSafeHdc() == nullptr || surface.Bitmap.GetSafeHandle() == nullptr ||
      surface.Bitmap.GetBitmap(&bm) == 0) {
    return false;
  }
  if (!ReadAll(file, raw + kDisplayCacheLead, sizeof raw - kDisplayCacheLead)) return false;
  std::memcpy(&header, raw, sizeof header);
  const BITMAPINFOHEADER& info = header.Info;
  // The height is negated in 64 bits, where even the lowest 32-bit value has a counterpart.
  if (info.biWidth != bm.bmWidth ||
      static_cast<std::int64_t>(info.biHeight) != -static_cast<std::int64_t>(bm.bmHeight)) {
    return false;
  }
  // The header must describe exactly the image written, and the file must
  // hold it, before anything is allocated for the pixels.
  const std::int64_t image = DisplayCacheStride(bm.bmWidth) * bm.bmHeight;
  if (info.biSize != sizeof(BITMAPINFOHEADER) || info.biPlanes != 1 || info.biBitCount != 24 ||
      info.biCompression != BI_RGB || static_cast<std::int64_t>(info.biSizeImage) != image || image <= 0 ||
      fileSize - static_cast<std::int64_t>(sizeof header) < image) {
    return false;
  }
  // The pixels go into a block of their own first, so a file that ends early is noticed before a
  // section is made.
  std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[static_cast<std::size_t>(image)]);
  if (pixels == nullptr || !ReadAll(file, pixels.get(), image)) return false;
  Section section(surface.Dc.GetSafeHdc(), info);
  // The copy below writes image bytes into the section, so its real size has to match exactly.
  if (!section.Ready() || section.ImageSize() != image) return false;
  std::memcpy(section.Bits(), pixels.get(), static_cast<std::size_t>(image));
  if (!BitBlt(surface.Dc.GetSafeHdc(), 0, 0, bm.bmWidth, bm.bmHeight, section.Dc(), 0, 0, SRCCOPY)) return false;
  std::int32_t window[4];
  // Taken from the raw bytes by offset into a local array, which SetViewWindow is then given.
  std::memcpy(window, raw + offsetof(DisplayCacheHeader, Window), sizeof window);
  // Comes after the blit has succeeded, so a load that fails leaves the zoom and window as they
  // were.
  SetViewWindow(window, header.Zoom);
  return true;
}
