#include "analysis/qt/progress_dlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>

#include "platform/qt/frame_wnd.h"
#include "platform/qt/win_app.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"

CProgressDlg::CProgressDlg(QWidget* pParent) : CDialog(IDD_PROGRESS, pParent) {
  setObjectName(QStringLiteral("progress"));
  Create(pParent);
  if (pParent != nullptr) {
    // Over the middle of the window whose picture is being analysed.
    move(pParent->window()->geometry().center() - QPoint(width() / 2, height() / 2));
  }
  QCoreApplication::instance()->installEventFilter(this);
}

CProgressDlg::~CProgressDlg() {
  QCoreApplication::instance()->removeEventFilter(this);
  DestroyWindow();
  // Posted only now: a quit request waiting in the queue would vanish as soon as a window (a menu,
  // say) is shown during the build.
  if (m_bQuitHeld) QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
  // At most 2 characters when read back, which never happens: the build only shows the number.
  DDX_Text(pDX, IDC_PERCENT, m_strPercent);
}

void CProgressDlg::SetPercent(int nPercent) {
  if (nPercent == m_nShownPercent) return;
  m_nShownPercent = nPercent;
  m_strPercent = std::to_string(nPercent);
  UpdateData(FALSE);
}

void CProgressDlg::OnAbort() { m_bAbort = TRUE; }

bool CProgressDlg::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CProgressDlg> kCommands[] = {
      OnCommand<CProgressDlg>(IDC_ABORT, &CProgressDlg::OnAbort),
  };
  return DispatchCommand<CProgressDlg>(this, kCommands, nID, pCmdUI);
}

BOOL CProgressDlg::PumpMessages() {
  if (!m_bCommandsUpdated) {
    // The build has begun: the commands it refuses turn grey on the toolbar as well as in menus.
    m_bCommandsUpdated = true;
    if (CFrameWnd* frame = AfxGetMainWnd()) frame->UpdateCommandUI();
  }
  const auto now = std::chrono::steady_clock::now();
  if (m_bDispatched && now - m_lastDispatch < m_frameInterval) return m_bAbort;
  m_bDispatched = true;
  m_lastDispatch = now;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return m_bAbort;
}

void CProgressDlg::paintEvent(QPaintEvent* event) {
  CDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QPen(kWindowFrameColor, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool CProgressDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
    m_bQuitHeld = true;
    return true;
  }
  return CDialog::eventFilter(watched, event);
}
