// Property sheets: a modal dialog that shows one of its pages at a time,
// chosen by the tabs along its bottom (one per page, named by the page
// template's caption), with OK and Cancel under them. Each page is a dialog
// template made as a child of the sheet's tab control the first time it
// becomes active; its controls are filled from its members then
// (OnInitDialog, UpdateData(FALSE)) and read back when it is left
// (OnKillActive, UpdateData(TRUE)). A page whose values fail keeps the
// sheet on it.
//
// OK: the active page's OnKillActive, then OnApply (and through it OnOK) of
// every page that was made, in order; when one of them fails the sheet stays
// open (on the page whose OnApply failed). Cancel: OnCancel of every page
// that was made. DoModal answers IDOK or IDCANCEL (-1 when the sheet could
// not be made: no pages, or a page's template missing). The pages belong to
// the caller and keep their members after the sheet has closed.
#pragma once

#include <vector>

#include "platform/fw/cstring.h"
#include "platform/fw/dialog.h"
#include "platform/fw/tab_ctrl.h"
#include "platform/text/wintypes.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId);

  // The page has become the active one (its answer is not used).
  virtual BOOL OnSetActive();
  // The page is being left, or OK pressed: reads the controls into the
  // members; FALSE keeps the page active.
  virtual BOOL OnKillActive();
  // OK of the sheet (through OnApply), Cancel of the sheet. Both do nothing
  // here: the page's members already hold the values.
  void OnOK() override;
  void OnCancel() override;
  // OK of the sheet: OnOK; FALSE keeps the sheet open.
  virtual BOOL OnApply();
  // Whether the page has changes that OK has not applied yet; OK clears it.
  void SetModified(BOOL changed = TRUE) { modified_ = changed; }
  BOOL IsModified() const { return modified_; }

  // The sheet handles the keys of its pages.
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  friend class CPropertySheet;
  // Makes the page's window inside the tab control, over area.
  BOOL CreatePage(HWND tab, const RECT& area);

  BOOL modified_ = FALSE;
};

class CPropertySheet : public CDialog {
 public:
  explicit CPropertySheet(LPCWSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);

  // Pages in the order of their tabs; added before DoModal.
  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  // The active page while the sheet runs, else the one it starts with.
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  // Before DoModal: the page to start with. While the sheet runs: leaves the
  // active page (FALSE when its OnKillActive fails) and activates that one.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(LPCWSTR caption);
  CTabCtrl* GetTabControl() { return &m_tab; }

  // The focus on the active page's first control.
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // The tab control's selection changes.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  BOOL CreateModalWindow(HWND owner) override;

  CTabCtrl m_tab;
  CString m_strCaption;

 private:
  // Makes the page (the first time), shows it and hides the one before.
  bool Activate(int index);
  // The active page's OnKillActive; true without one.
  bool LeaveActive();

  std::vector<CPropertyPage*> pages_;
  int start_ = 0;
  int active_ = -1;  // while the sheet runs
};
