#pragma once
// The calibration prompt: a small modeless window that tells the user which point to right-click
// next. Cancel (the button, Esc or the close box) abandons the calibration. Destroying its window
// frees it. It opens at the main window's top-right corner, away from the plot's axes, and does
// not take the keyboard from the view: Esc in the view reaches it too.

#include <QPoint>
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
  // Its place: at the main window's top-right corner (or where the user last moved it, kept in
  // the profile), inside the screen.
  void PlaceAtFrameCorner();
  QPoint OffsetFromFrameCorner() const;

  CLumbraView* m_pView;
  CStatic m_wndText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void PostNcDestroy() override;

 private:
  BOOL m_bCreated = FALSE;
};
