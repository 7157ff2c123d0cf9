#include "platform/fw/data_exchange.h"

BOOL CWnd::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  DoDataExchange(&dx);
  return dx.m_bFailed ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange* dx) { (void)dx; }

HWND CDataExchange::PrepareCtrl(int id) {
  HWND h = m_pDlgWnd != nullptr ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  if (h == nullptr) Fail();
  return h;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (dx == nullptr || control.m_hWnd != nullptr) return;
  HWND h = dx->PrepareCtrl(id);
  if (h == nullptr) return;
  if (!control.SubclassWindow(h)) dx->Fail();
}
