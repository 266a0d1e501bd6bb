// The frame's life: its menus and keys loaded from the resource tables, the active view and
// document, the control bars, the message pane, the caption, closing, and its own commands.
// The menus and actions: frame_menus.cpp; the update pass: frame_update.cpp; the recent files:
// frame_recent_files.cpp; help mode: frame_help.cpp; the lock keys: frame_key_state.cpp.

#include "platform/qt/frame_wnd.h"

#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <algorithm>
#include <map>

#include "platform/framework/afx_ids.h"
#include "platform/framework/strings.h"
#include "platform/qt/control_bars.h"
#include "platform/qt/frame_text.h"
#include "platform/qt/win_app.h"

CFrameWnd::CFrameWnd() {
  setObjectName(QStringLiteral("mainframe"));
  // The dispatcher sends aboutToBlock when it has run out of events and is about to wait, which
  // serves as the idle moment. The connection is kept so the destructor can cut it first.
  m_idleConnection = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                             [this] { UpdateCommandUI(); });
  // Commands that depend on the clipboard follow it as soon as another program changes it.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    // Queued, so the update runs later from the event loop and not inside the clipboard's own
    // notification.
    connect(clipboard, &QClipboard::dataChanged, this, &CFrameWnd::UpdateCommandUI, Qt::QueuedConnection);
  }
}

CFrameWnd::~CFrameWnd() {
  disconnect(m_idleConnection);
  // The help cursor is set for the whole application and would outlast the frame if help mode were
  // still on.
  ExitHelpMode();
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource) {
  m_nIDResource = nIDResource;
  for (const MenuItemResource& popup : LoadMenuResource(nIDResource)) {
    QMenu* menu = menuBar()->addMenu(FromUtf8(popup.text));
    BuildMenu(menu, popup.popup);
  }
  // Keys are gathered per command first because setShortcuts replaces the whole list; with two
  // accelerators for one command, setting them singly would keep only the last.
  std::map<UINT, QList<QKeySequence>> keys;
  for (const AccelResource& accelerator : LoadAcceleratorResource(nIDResource)) {
    const QKeySequence sequence = KeySequenceFor(accelerator);
    if (!sequence.isEmpty()) keys[accelerator.cmd].push_back(sequence);
  }
  // CommandAction creates the action if no menu has it, so a key works without a menu item.
  for (const auto& [id, sequences] : keys) CommandAction(id)->setShortcuts(sequences);

  if (OnCreate() == -1) return FALSE;
  OnUpdateFrameTitle();
  StartKeyStatePolling();
  return TRUE;
}

void CFrameWnd::SetActiveView(CView* pView, QWidget* pViewWidget) {
  m_pActiveView = pView;
  // The main window takes ownership of its central widget and deletes the one it replaces.
  if (pViewWidget != nullptr) setCentralWidget(pViewWidget);
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pActiveView != nullptr ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame() {
  OnUpdateFrameTitle();
  // WA_Resized is set once a size has been given explicitly, and that size is kept.
  if (!testAttribute(Qt::WA_Resized)) {
    // The system's default size for a new main window: three quarters of the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    // An available area of 1920 by 1040 gives 1440 by 780; 800 by 600 would give 600 by 450 and is
    // raised to 640 by 480.
    resize(std::max(640, available.width() * 3 / 4), std::max(480, available.height() * 3 / 4));
  }
  show();
  UpdateCommandUI();
}

void CFrameWnd::RegisterControlBar(UINT nID, QWidget* pBar) { m_controlBars[nID] = pBar; }

QWidget* CFrameWnd::GetControlBar(UINT nID) const {
  auto it = m_controlBars.find(nID);
  return it == m_controlBars.end() ? nullptr : it->second.data();
}

CStatusBar* CFrameWnd::GetMessageBar() const { return qobject_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)); }

void CFrameWnd::SetMessageText(const QString& text) {
  // Pane 0 is the message pane; without a status bar or panes the text is dropped.
  if (CStatusBar* bar = GetMessageBar(); bar != nullptr && bar->GetCount() > 0) {
    bar->SetPaneText(0, text.toStdString(), FALSE);
  }
}

void CFrameWnd::SetIdleMessage() {
  SetMessageText(FromUtf8(LoadStringResource(m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE)));
}

void CFrameWnd::OnUpdateFrameTitle() {
  QString title = FromUtf8(LoadStringResource(AFX_IDS_APP_TITLE));
  if (const CDocument* doc = GetActiveDocument(); doc != nullptr && !doc->GetTitle().empty()) {
    title += QStringLiteral(" - ") + QString::fromStdString(doc->GetTitle());
  }
  // This runs in each update pass, idle ones included, so the title is touched only when it
  // differs.
  if (windowTitle() != title) setWindowTitle(title);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  QWidget* bar = GetControlBar(nID);
  if (bar == nullptr) return FALSE;
  // isHidden tells the bar's own state, while isVisible would also be false whenever the frame
  // itself is not shown.
  bar->setVisible(bar->isHidden());
  return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  QWidget* bar = GetControlBar(pCmdUI->m_nID);
  if (bar == nullptr) {
    pCmdUI->Enable(FALSE);
    return;
  }
  pCmdUI->SetCheck(bar->isHidden() ? 0 : 1);
}

bool CFrameWnd::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  // The view commands carry the same ids as the bars they toggle, so one pair of handlers serves
  // the range and finds the bar by command id.
  static constexpr CommandEntry<CFrameWnd> kCommands[] = {
      OnCommandRange<CFrameWnd>(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck,
                                &CFrameWnd::OnUpdateControlBarMenu),
      OnUpdateOnly<CFrameWnd>(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator),
      OnUpdateOnly<CFrameWnd>(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator),
      OnUpdateOnly<CFrameWnd>(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator),
  };
  return DispatchCommand<CFrameWnd>(this, kCommands, nID, pCmdUI);
}

CWinApp* CFrameWnd::GetApp() const { return m_pApp != nullptr ? m_pApp : AfxGetApp(); }

void CFrameWnd::closeEvent(QCloseEvent* event) {
  CWinApp* app = GetApp();
  // The question about unsaved changes comes first, while nothing has been taken down, so a
  // refusal leaves the frame as it was.
  if (app != nullptr && !app->SaveAllModified()) {
    event->ignore();
    return;
  }
  ExitHelpMode();
  if (CDocument* doc = GetActiveDocument()) doc->OnCloseDocument();
  if (app != nullptr) app->WinHelp(0, HELP_QUIT);
  event->accept();
  // Ends the event loop explicitly, whether or not other windows are still open.
  QCoreApplication::quit();
}

bool CFrameWnd::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::StatusTip: {
      const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
      // An empty tip means the pointer has left the item. In help mode the help prompt stays,
      // whatever item is under the pointer.
      if (tip.isEmpty() || m_bHelpMode) {
        SetIdleMessage();
      } else {
        SetMessageText(tip);
      }
      // Handled here, because QMainWindow would show the tip in its own way and overwrite the
      // pane.
      return true;
    }
    case QEvent::WindowActivate:
      OnQueryNewPalette();
      break;
    default:
      break;
  }
  return QMainWindow::event(event);
}
