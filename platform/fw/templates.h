// The resource template types of the class library, which the program's
// resource tables are written in: dialogs (ResKind::Dialog), accelerator
// tables (ResKind::Accel) and toolbars. Menus are the window layer's
// MENUTEMPLATE (platform/wm/winuser.h). Texts are UTF-8.
#pragma once

#include <cstddef>

#include "platform/text/wintypes.h"

// One control of a dialog. Positions are pixels at 96 dpi in the dialog's
// client area; they are scaled to the screen when the dialog is made.
struct DialogItemTemplate {
  int id;
  const char* className;  // "BUTTON", "STATIC", "LISTBOX", "SCROLLBAR" or any registered class
  const char* text;
  DWORD style;  // WS_CHILD is added
  DWORD exStyle;
  int x;
  int y;
  int cx;
  int cy;
};

// A dialog: its caption, style and client area (96-dpi pixels; x and y
// from the owner's top-left, or the work area's without an owner), the font
// (none: the interface font) and the controls in tab order.
struct DialogTemplate {
  const char* caption;
  DWORD style;
  DWORD exStyle;
  int x;
  int y;
  int cx;
  int cy;
  const char* fontFace;  // null: the interface font
  int fontPoints;
  const DialogItemTemplate* items;
  std::size_t count;
};

// Accelerator entries.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
struct ACCEL {
  BYTE fVirt;  // FVIRTKEY: key is a virtual key, else a character
  WORD key;
  WORD cmd;
};
struct AcceleratorTable {
  const ACCEL* entries;
  std::size_t count;
};

// A toolbar: a bitmap strip with one image per button (left to right, in
// the order of the buttons that are not separators) and the buttons'
// command ids, 0 for a separator.
struct ToolbarTemplate {
  int bitmapId;
  int imageWidth;
  int imageHeight;
  const UINT* commands;
  std::size_t count;
};

// Toolbars are kept in a table of their own, by id.
struct ToolbarResource {
  int id;
  const ToolbarTemplate* toolbar;
};
// Adds a table (it must outlive the program); a later id replaces an
// earlier one.
void RegisterToolbarTemplates(const ToolbarResource* items, std::size_t count);
void ClearToolbarTemplates();
const ToolbarTemplate* FindToolbarTemplate(int id);

// The dialog and accelerator templates of the resources, checked to be of
// the template type; null when missing.
const DialogTemplate* FindDialogTemplate(int id);
const AcceleratorTable* FindAcceleratorTable(int id);
