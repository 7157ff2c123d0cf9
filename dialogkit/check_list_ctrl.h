// A list view whose items show a check box as their state image: bitmap
// 132 clear (state image 1), bitmap 133 ticked (state image 2). A tap on an
// item's state image toggles it.
#pragma once

#include "platform/fw/image_list.h"
#include "platform/fw/list_ctrl.h"
#include "platform/gdi/afxtypes.h"
#include "platform/text/wintypes.h"

class CheckListCtrl : public CListCtrl {
 public:
  // The list with its check pictures; FALSE when either cannot be made.
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Gives the list (made or bound already) the check pictures as its state
  // images, once; FALSE without a window or the bitmaps.
  BOOL InitCheckImages();

  // CListCtrl::GetCheck and SetCheck read and set the state image.
  // Exchanges the two items' texts (every column), images, data and check
  // states; selection and focus stay where they are. FALSE for a missing
  // item.
  BOOL SwapItems(int first, int second);

 protected:
  void OnLButtonDown(UINT flags, CPoint point) override;

 private:
  CImageList states_;
};
