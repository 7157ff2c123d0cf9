// The view: the child of a frame that shows a document. WM_PAINT calls
// OnDraw with a CPaintDC.
#pragma once

#include "platform/fw/cmd_target.h"
#include "platform/fw/wnd.h"

class CDocument;

class CView : public CWnd {
 public:
  CView() = default;
  // Leaves its document.
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnDraw(CDC* dc) = 0;
  // Runs OnUpdate(null, 0, null).
  virtual void OnInitialUpdate();
  // Invalidates the view.
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The view's own handlers, then its document's.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

 protected:
  // Joins the document of the creation context.
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  // Views own themselves.
  void PostNcDestroy() override;

  CDocument* m_pDocument = nullptr;
  friend class CDocument;
};
