// The document: the data a template's frames and views show.
#pragma once

#include <vector>

#include "platform/fw/cmd_target.h"
#include "platform/fw/cstring.h"
#include "platform/text/wintypes.h"

class CDocTemplate;
class CFrameWnd;
class CView;

using POSITION = struct POSITION__*;

// A document's byte stream to or from its file.
class CArchive {
 public:
  enum Mode { load = 1, store = 0 };
  CArchive(HANDLE file, Mode mode) : file_(file), mode_(mode) {}
  bool IsLoading() const { return mode_ == load; }
  bool IsStoring() const { return mode_ == store; }
  // Bytes read (less at the end of the file).
  UINT Read(void* buf, UINT n);
  BOOL Write(const void* buf, UINT n);

 private:
  HANDLE file_;
  Mode mode_;
};

class CDocument : public CCmdTarget {
 public:
  CDocument() = default;
  // Leaves its template.
  ~CDocument() override;

  // Deleted when its last view goes.
  BOOL m_bAutoDelete = TRUE;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCWSTR title);
  const CString& GetPathName() const { return m_strPathName; }
  // With addToRecent the path joins the application's recent files.
  virtual void SetPathName(LPCWSTR path, BOOL addToRecent = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& pos) const;
  // OnUpdate of every view but sender.
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  // DeleteContents, modified flag cleared.
  virtual BOOL OnNewDocument();
  // Reads the file through Serialize.
  virtual BOOL OnOpenDocument(LPCWSTR path);
  virtual BOOL OnSaveDocument(LPCWSTR path);
  // Destroys the frames of the views, then (with m_bAutoDelete) itself.
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  // Whether closing may go on; nothing is saved by the library.
  virtual BOOL SaveModified() { return TRUE; }
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void Serialize(CArchive& ar) { (void)ar; }
  // The last view left: the document closes (with m_bAutoDelete).
  virtual void OnChangedViewList();

  // The document's own handlers.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

 protected:
  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  std::vector<CView*> m_viewList;
  BOOL m_bModified = FALSE;

  friend class CDocTemplate;
  friend class CSingleDocTemplate;
};
