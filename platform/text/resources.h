// The program module's resources: string table, bitmaps, icons and templates,
// registered at start-up from the res/ tables and looked up by kind and id.
#pragma once

#include <cstddef>

#include "platform/text/wintypes.h"

enum class ResKind {
  String,  // data: UTF-8 text, size in bytes (no terminator needed)
  Bitmap,  // data: PNG or BMP file image
  Icon,    // data: PNG file image (alpha is the mask)
  Dialog,  // data: a template object of the window layer
  Menu,    // data: a template object of the window layer
  Accel,   // data: a table object of the window layer
  Raw,     // data: any bytes (sounds, documents)
};

struct ResourceItem {
  ResKind kind;
  int id;
  const void* data;
  std::size_t size;
};

// Adds a table of resources; the table must outlive the program. A later
// registration of the same kind and id replaces the earlier one.
void RegisterResources(const ResourceItem* items, std::size_t count);

// Forgets every registered table (tests).
void ClearResources();

// The resource of that kind and id, or none.
const ResourceItem* FindResourceItem(ResKind kind, int id);

// The module handle of the program itself.
HINSTANCE GetModuleHandleW(LPCWSTR name);

// Copies string resource id into buf (at most max - 1 characters, always
// terminated when max > 0); returns the number of characters copied, 0 when
// the resource is missing or empty.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buf, int max);
