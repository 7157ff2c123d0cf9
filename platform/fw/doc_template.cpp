/*
 * Ties a document class to the frame and view classes that show it, and creates, opens and closes
 * documents of that kind. OpenDocumentFile drives the rest: it reuses or makes the document, makes
 * a frame whose creation also makes the view, resets or loads the document, then runs the first
 * update of the views. Template and document point at each other, so AddDocument, RemoveDocument
 * and the destructors must keep both links in step.
 */
#include "platform/fw/doc_template.h"

#include <cstdint>

#include "platform/fw/frame_wnd.h"
#include "platform/fw/view.h"
#include "platform/fw/win_app.h"

CDocTemplate::CDocTemplate(UINT idResource, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(idResource), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

void CDocTemplate::AddDocument(CDocument* doc) {
  if (doc != nullptr) doc->m_pDocTemplate = this;
}

// The link is cleared only while it still names this template, so a document that has since joined
// another one keeps its new link.
void CDocTemplate::RemoveDocument(CDocument* doc) {
  if (doc != nullptr && doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CObject* object = m_pDocClass->CreateObject();
  auto* doc = dynamic_cast<CDocument*>(object);
  if (doc == nullptr) {
    delete object;
    return nullptr;
  }
  // The call is virtual: the single-document template also records the document in m_pOnlyDoc
  // here.
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
  (void)other;
  if (m_pFrameClass == nullptr) return nullptr;
  CCreateContext context;
  // The context lives on this stack. LoadFrame hands it through window creation to
  // CFrameWnd::OnCreate, which makes the view before LoadFrame returns.
  context.m_pCurrentDoc = doc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* object = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (frame == nullptr) {
    delete object;
    return nullptr;
  }
  // A frame that fails has deleted itself.
  if (!frame->LoadFrame(m_nIDResource, WS_CLIPCHILDREN, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
  if (frame != nullptr) frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* doc) {
  // The title only; an overridden SetTitle is the program's own.
  if (doc != nullptr) doc->m_strTitle.Empty();
}

void CDocTemplate::CloseAllDocuments(BOOL endSession) {
  (void)endSession;
  // Each round starts again from the first position, because OnCloseDocument may have deleted the
  // document and changed the template's record.
  for (;;) {
    POSITION pos = GetFirstDocPosition();
    if (pos == nullptr) return;
    CDocument* doc = GetNextDoc(pos);
    if (doc == nullptr) return;
    doc->OnCloseDocument();
    // A document that stays (not auto-deleted) ends the loop.
    POSITION again = GetFirstDocPosition();
    if (again != nullptr && GetNextDoc(again) == doc) return;
  }
}

CSingleDocTemplate::CSingleDocTemplate(UINT idResource, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : CDocTemplate(idResource, docClass, frameClass, viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc != nullptr) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  // The 1 is just a non-null mark; GetNextDoc tests it and does not use it as an address.
  return m_pOnlyDoc != nullptr ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1)) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& pos) const {
  CDocument* doc = pos != nullptr ? m_pOnlyDoc : nullptr;
  pos = nullptr;
  return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* doc) {
  CDocTemplate::AddDocument(doc);
  m_pOnlyDoc = doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
  CDocTemplate::RemoveDocument(doc);
  if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCWSTR path, BOOL makeVisible) {
  CDocument* doc = m_pOnlyDoc;
  CFrameWnd* frame = nullptr;
  bool frameMade = false;
  if (doc != nullptr) {
    if (!doc->SaveModified()) return nullptr;
    // A document without views gives a null position and a null view, so a new frame is made for
    // it below.
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    if (view != nullptr) frame = view->GetParentFrame();
  } else {
    doc = CreateNewDocument();
    if (doc == nullptr) return nullptr;
  }
  if (frame == nullptr) {
    // Order: the document, then the frame with its view.
    const BOOL autoDelete = doc->m_bAutoDelete;
    // If creation fails after the view has joined, the view's leaving would make an auto-deleting
    // document delete itself, and the delete below would hit it a second time. With the flag off,
    // this method alone decides when the document goes.
    doc->m_bAutoDelete = FALSE;
    frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
      // The document's destructor calls RemoveDocument, which resets m_pOnlyDoc.
      delete doc;
      return nullptr;
    }
    frameMade = true;
    // The program's code reaches the main window while the document opens.
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == nullptr) app->m_pMainWnd = frame;
  }
  if (path == nullptr) {
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      // The frame goes, and with its view the new document.
      if (frameMade) frame->DestroyWindow();
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(path)) {
      // A frame reused from an earlier open stays up after a failure.
      if (frameMade) frame->DestroyWindow();
      return nullptr;
    }
    doc->SetPathName(path, TRUE);
  }
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}
