/*
 * Keeps a document's path, title, modified flag and list of views, and moves its data to and from
 * a file. Opening and saving wrap a file handle in a CArchive and leave the format to Serialize.
 * AddView and RemoveView keep the list and each view's back pointer in step. When the last view
 * leaves, an auto-deleting document closes and deletes itself, so code that removes a view must
 * not count on the document afterwards unless m_bAutoDelete is off.
 */
#include "platform/fw/document.h"

#include <algorithm>
#include <cstdint>

#include "platform/fw/doc_template.h"
#include "platform/fw/frame_wnd.h"
#include "platform/fw/view.h"
#include "platform/fw/win_app.h"
#include "platform/os/files.h"
#include "platform/os/handles.h"

UINT CArchive::Read(void* buf, UINT n) {
  if (!IsLoading() || buf == nullptr || n == 0) return 0;
  DWORD got = 0;
  // A failed read, the wrong mode and the end of the file all come back as 0.
  if (!ReadFile(file_, buf, n, &got, nullptr)) return 0;
  return got;
}

BOOL CArchive::Write(const void* buf, UINT n) {
  if (!IsStoring() || (buf == nullptr && n != 0)) return FALSE;
  DWORD written = 0;
  // A short write counts as failure. A null buffer gets this far only with n of 0.
  return WriteFile(file_, buf, n, &written, nullptr) && written == n;
}

CDocument::~CDocument() {
  // Views that outlive the document must not reach it through their pointer.
  for (CView* v : m_viewList) v->m_pDocument = nullptr;
  m_viewList.clear();
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCWSTR title) { m_strTitle = title; }

void CDocument::SetPathName(LPCWSTR path, BOOL addToRecent) {
  m_strPathName = path;
  // The title is the file's name (without touching an overridden SetTitle).
  const int slash = std::max(m_strPathName.ReverseFind(u'\\'), m_strPathName.ReverseFind(u'/'));
  // With no separator slash is -1 and the whole path becomes the title. For C:\docs\a.txt slash is
  // 7, and Mid(8) gives a.txt.
  m_strTitle = m_strPathName.Mid(slash + 1);
  CWinApp* app = AfxGetApp();
  if (addToRecent && app != nullptr && path != nullptr) app->AddToRecentFileList(path);
}

void CDocument::AddView(CView* view) {
  if (view == nullptr || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end()) return;
  m_viewList.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
  if (it == m_viewList.end()) return;
  m_viewList.erase(it);
  view->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  if (m_viewList.empty() && m_bAutoDelete) OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const {
  return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& pos) const {
  // A position is the view's index plus one, which leaves null free to mean the end. With two
  // views, 1 gives the first and becomes 2, then 2 gives the second and becomes null.
  const std::size_t i = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pos));
  if (i == 0 || i > m_viewList.size()) {
    pos = nullptr;
    return nullptr;
  }
  CView* v = m_viewList[i - 1];
  pos = i < m_viewList.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1)) : nullptr;
  return v;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // OnUpdate may add or remove views, so the loop walks a copy and looks each pointer up in the
  // current list before using it.
  const std::vector<CView*> views = m_viewList;
  for (CView* v : views) {
    if (v != sender && std::find(m_viewList.begin(), m_viewList.end(), v) != m_viewList.end()) {
      v->OnUpdate(sender, hint, hintObject);
    }
  }
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  // This waits until the file is open, so a path that cannot be opened leaves the old contents in
  // place.
  DeleteContents();
  CArchive ar(file, CArchive::load);
  Serialize(ar);
  CloseHandle(file);
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  CArchive ar(file, CArchive::store);
  Serialize(ar);
  CloseHandle(file);
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // Not deleted while its views go.
  const BOOL autoDelete = m_bAutoDelete;
  // With the flag on, removing the last view would enter this method again through
  // OnChangedViewList and delete the document inside the loop.
  m_bAutoDelete = FALSE;
  while (!m_viewList.empty()) {
    CView* v = m_viewList.front();
    CFrameWnd* frame = v->GetParentFrame();
    if (frame != nullptr) {
      frame->DestroyWindow();
    } else {
      v->DestroyWindow();
    }
    // A view that stayed (no window) is let go.
    if (!m_viewList.empty() && m_viewList.front() == v) RemoveView(v);
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  // The destructor also takes the document out of its template. Nothing may touch the object after
  // this.
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
  (void)frame;
  return SaveModified();
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}
