#pragma once
// The colour map's progress window (dialog 113): "Building color map", the percentage done and
// Abort. It is the build's progress display: between rows it dispatches every pending event, so
// the main window repaints and takes commands and Abort can be pressed; it does so once a frame's
// time has passed since it last did, as a row takes microseconds and a dispatch after each one
// cost more than the build. A request to quit that arrives meanwhile is held back and posted again
// when the window closes, so the program ends once the build is over.

#include <QColor>
#include <QObject>
#include <chrono>
#include <string>

#include "platform/framework/progress.h"
#include "platform/qt/dialog.h"

class QEvent;
class QPaintEvent;

// The colour of a window's frame line.
inline constexpr QColor kWindowFrameColor{0, 0, 0};

class CProgressDlg : public CDialog, public IProgress {
  Q_OBJECT

 public:
  // Shown at once, with "00".
  explicit CProgressDlg(QWidget* pParent = nullptr);
  // Closes the window.
  ~CProgressDlg() override;

  void SetPercent(int nPercent) override;
  BOOL PumpMessages() override;
  void OnAbort();

  BOOL m_bAbort = FALSE;
  std::string m_strPercent = "00";
  // The percentage on show; -1 until the first one. The build reports every row, the text changes
  // only when the number does.
  int m_nShownPercent = -1;
  // How long the pump lets pass between two dispatches: a frame, so that Abort and the main
  // window's repaints wait no longer than one. The first pump dispatches at once.
  std::chrono::steady_clock::duration m_frameInterval = std::chrono::milliseconds(16);

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Esc and the like do not close it: only Abort ends a build early.
  void OnOK() override {}
  void OnCancel() override {}
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The template asks for a frame and no caption bar: a thin line in the window-frame colour all
  // round, which window managers do not draw for a window without a caption.
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_bQuitHeld = false;
  bool m_bCommandsUpdated = false;
  std::chrono::steady_clock::time_point m_lastDispatch{};
  bool m_bDispatched = false;
};
