// The class library's image list: owns the list it created or attached and
// destroys it when it goes.
#pragma once

#include "platform/fw/cmd_target.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/afxtypes.h"
#include "platform/gdi/imagelist.h"
#include "platform/text/wintypes.h"

class CImageList : public CObject {
 public:
  CImageList() = default;
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;

  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT: as in the class library
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  // The object of a list: the one that owns it, else a temporary one that
  // never destroys it (kept while the list lives, or until DeleteTempMap).
  static CImageList* FromHandle(HIMAGELIST list);
  static void DeleteTempMap();

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // The pictures of bitmap resource bitmapId, cx wide; mask is the colour
  // key (CLR_NONE: no mask).
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  // Takes ownership; fails when the object already holds a list.
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
  BOOL SetImageCount(UINT count) { return ::ImageList_SetImageCount(m_hImageList, count); }
  // The index of the (first) new picture, -1 on failure.
  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF maskColor);
  int Add(HICON icon) { return ::ImageList_AddIcon(m_hImageList, icon); }
  int Replace(int index, HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, index, icon); }
  BOOL Replace(int index, CBitmap* image, CBitmap* mask);
  BOOL Remove(int index) { return ::ImageList_Remove(m_hImageList, index); }
  COLORREF SetBkColor(COLORREF color) { return ::ImageList_SetBkColor(m_hImageList, color); }
  COLORREF GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
  BOOL Draw(CDC* dc, int index, POINT at, UINT style);
  BOOL DrawEx(CDC* dc, int index, POINT at, SIZE size, COLORREF background, COLORREF blend, UINT style);

 private:
  bool temporary_ = false;
};
