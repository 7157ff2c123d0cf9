// Command and window ids the class library itself knows.
#pragma once

// Commands.
#define ID_FILE_NEW 0xE100   // 57600
#define ID_FILE_OPEN 0xE101  // 57601
#define ID_APP_ABOUT 0xE140  // 57664
#define ID_APP_EXIT 0xE141   // 57665
#define ID_SEPARATOR 0

// Child windows of a frame.
#define AFX_IDW_TOOLBAR 0xE800     // 59392, also the command bar
#define AFX_IDW_STATUS_BAR 0xE801  // 59393
#define AFX_IDW_PANE_FIRST 0xE900  // the view

// Control bar styles (kept by the bar object, not the window).
#define CBRS_ALIGN_LEFT 0x1000u
#define CBRS_ALIGN_TOP 0x2000u
#define CBRS_ALIGN_RIGHT 0x4000u
#define CBRS_ALIGN_BOTTOM 0x8000u
#define CBRS_ALIGN_ANY 0xF000u
#define CBRS_BORDER_LEFT 0x0100u
#define CBRS_BORDER_TOP 0x0200u
#define CBRS_BORDER_RIGHT 0x0400u
#define CBRS_BORDER_BOTTOM 0x0800u
#define CBRS_TOOLTIPS 0x0010u
#define CBRS_FLYBY 0x0020u
#define CBRS_ALL 0x0040FFFFu
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
