/*
 * Wraps native image lists in objects and maps a bare handle back to an object. Two maps hold the
 * shared state: one leads from a list to the object that owns it, filled by Attach and emptied by
 * Detach, and one holds non-owning wrappers that FromHandle makes on demand. Both Create overloads
 * go through Attach, so created lists are registered too.
 */
#include "platform/fw/image_list.h"

#include <memory>
#include <unordered_map>

#include "platform/fw/wnd.h"

namespace {

// Objects that own their lists, by list.
std::unordered_map<HIMAGELIST, CImageList*>& Owners() {
  static std::unordered_map<HIMAGELIST, CImageList*> owners;
  return owners;
}

std::unordered_map<HIMAGELIST, std::unique_ptr<CImageList>>& Temporaries() {
  static std::unordered_map<HIMAGELIST, std::unique_ptr<CImageList>> temps;
  return temps;
}

// A handle counts as live while the size query accepts it; the size itself is not wanted.
bool Alive(HIMAGELIST list) { return ::ImageList_GetIconSize(list, nullptr, nullptr) != FALSE; }

HBITMAP HandleOf(CBitmap* bitmap) { return bitmap != nullptr ? static_cast<HBITMAP>(*bitmap) : nullptr; }

HDC HandleOf(CDC* dc) { return dc != nullptr ? dc->m_hDC : nullptr; }

}  // namespace

CImageList::~CImageList() {
  if (!temporary_) DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST list) {
  if (list == nullptr) return nullptr;
  auto owner = Owners().find(list);
  if (owner != Owners().end()) return owner->second;
  auto& temps = Temporaries();
  // Wrappers of lists destroyed meanwhile go first.
  for (auto it = temps.begin(); it != temps.end();) {
    // erase hands back the following iterator, which keeps the loop valid after a removal.
    it = Alive(it->first) ? std::next(it) : temps.erase(it);
  }
  if (!Alive(list)) return nullptr;
  std::unique_ptr<CImageList>& slot = temps[list];
  if (!slot) {
    slot = std::make_unique<CImageList>();
    // Set directly, since Attach would enter the wrapper as owner and erase this very slot.
    slot->m_hImageList = list;
    slot->temporary_ = true;
  }
  return slot.get();
}

void CImageList::DeleteTempMap() { Temporaries().clear(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  // Tested before the list is made: Attach would refuse it later and nothing would destroy it.
  if (m_hImageList != nullptr) return FALSE;
  return Attach(::ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  if (m_hImageList != nullptr) return FALSE;
  return Attach(::ImageList_LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId), cx, grow, mask));
}

BOOL CImageList::Attach(HIMAGELIST list) {
  if (list == nullptr || m_hImageList != nullptr) return FALSE;
  m_hImageList = list;
  Owners()[list] = this;
  // Pointers that FromHandle gave out earlier for this list die here; from now on it answers this
  // object.
  Temporaries().erase(list);
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  if (list != nullptr && !temporary_) Owners().erase(list);
  m_hImageList = nullptr;
  return list;
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == nullptr || temporary_) return FALSE;
  // Detach runs first, so the owner entry is gone before the handle becomes invalid.
  return ::ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ::ImageList_Add(m_hImageList, HandleOf(image), HandleOf(mask));
}

int CImageList::Add(CBitmap* image, COLORREF maskColor) {
  return ::ImageList_AddMasked(m_hImageList, HandleOf(image), maskColor);
}

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask) {
  return ::ImageList_Replace(m_hImageList, index, HandleOf(image), HandleOf(mask));
}

BOOL CImageList::Draw(CDC* dc, int index, POINT at, UINT style) {
  return ::ImageList_Draw(m_hImageList, index, HandleOf(dc), at.x, at.y, style);
}

BOOL CImageList::DrawEx(CDC* dc, int index, POINT at, SIZE size, COLORREF background, COLORREF blend, UINT style) {
  return ::ImageList_DrawEx(m_hImageList, index, HandleOf(dc), at.x, at.y, size.cx, size.cy, background, blend, style);
}
