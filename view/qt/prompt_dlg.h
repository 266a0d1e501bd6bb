#pragma once
// The calibration prompt: a small modeless window that tells the user which point to right-click
// next. Cancel (the button, Esc or the close box) abandons the calibration. Destroying its window
// frees it.

#include <string_view>

#include "platform/qt/control_wnd.h"
#include "platform/qt/dialog.h"

class CLumbraView;

class CPromptDlg : public CDialog {
  Q_OBJECT

 public:
  // Creates the window at once (template 101), showing `text`; Created() says whether it worked.
  CPromptDlg(CLumbraView* pView, std::string_view text);

  BOOL Created() const { return m_bCreated; }

  CLumbraView* m_pView;
  CStatic m_wndText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void PostNcDestroy() override;

 private:
  BOOL m_bCreated = FALSE;
};
