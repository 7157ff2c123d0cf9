// Document templates: which document, frame and view classes go together
// and the resources (id) of their frame.
#pragma once

#include "platform/fw/cmd_target.h"
#include "platform/fw/document.h"
#include "platform/text/wintypes.h"

class CFrameWnd;

class CDocTemplate : public CCmdTarget {
 public:
  CDocTemplate(UINT idResource, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
  ~CDocTemplate() override = default;

  UINT GetResourceId() const { return m_nIDResource; }

  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& pos) const = 0;
  virtual void AddDocument(CDocument* doc);
  virtual void RemoveDocument(CDocument* doc);

  virtual CDocument* CreateNewDocument();
  // A new frame (with its view) for the document; null on failure.
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  // path null: a new document (OnNewDocument), else the file
  // (OnOpenDocument). Null on failure.
  virtual CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE) = 0;
  virtual void SetDefaultTitle(CDocument* doc);
  virtual void CloseAllDocuments(BOOL endSession);

 protected:
  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
};

// One document at a time: FileNew reuses it (OnNewDocument runs again).
class CSingleDocTemplate : public CDocTemplate {
 public:
  CSingleDocTemplate(UINT idResource, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
  ~CSingleDocTemplate() override;

  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& pos) const override;
  void AddDocument(CDocument* doc) override;
  void RemoveDocument(CDocument* doc) override;
  CDocument* OpenDocumentFile(LPCWSTR path, BOOL makeVisible = TRUE) override;

 protected:
  CDocument* m_pOnlyDoc = nullptr;
};
