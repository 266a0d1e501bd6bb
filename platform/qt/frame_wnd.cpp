#include "platform/qt/frame_wnd.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <new>

#include "platform/framework/afx_ids.h"
#include "platform/framework/command_routing.h"
#include "platform/framework/help_ids.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/control_bars.h"
#include "platform/qt/win_app.h"

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A prompt string may carry a tool tip after "\n"; the message pane shows the part before it.
QString PromptFor(UINT nID) {
  const std::string_view prompt = LoadStringResource(nID);
  return FromUtf8(prompt.substr(0, prompt.find('\n')));
}

UINT CommandOf(const QAction* action) { return action != nullptr ? action->data().toUInt() : 0; }

void CloseOpenMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

constexpr int kKeyLockQueryMs = 100;   // at most this often
constexpr int kKeyLockPollMs = 500;    // lock keys toggled in other programs show up this soon

}  // namespace

CFrameWnd::CFrameWnd() {
  setObjectName(QStringLiteral("mainframe"));
  m_idleConnection = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                             [this] { UpdateCommandUI(); });
  // Commands that depend on the clipboard follow it as soon as another program changes it.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    connect(clipboard, &QClipboard::dataChanged, this, &CFrameWnd::UpdateCommandUI, Qt::QueuedConnection);
  }
}

CFrameWnd::~CFrameWnd() {
  disconnect(m_idleConnection);
  ExitHelpMode();
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource) {
  m_nIDResource = nIDResource;
  for (const MenuItemResource& popup : LoadMenuResource(nIDResource)) {
    QMenu* menu = menuBar()->addMenu(FromUtf8(popup.text));
    BuildMenu(menu, popup.popup);
  }
  std::map<UINT, QList<QKeySequence>> keys;
  for (const AccelResource& accelerator : LoadAcceleratorResource(nIDResource)) {
    const QKeySequence sequence = KeySequenceFor(accelerator);
    if (!sequence.isEmpty()) keys[accelerator.cmd].push_back(sequence);
  }
  for (const auto& [id, sequences] : keys) CommandAction(id)->setShortcuts(sequences);

  if (OnCreate() == -1) return FALSE;
  OnUpdateFrameTitle();
  if (QueryKeyLocks().caps.has_value()) {
    m_pKeyLockTimer = new QTimer(this);
    connect(m_pKeyLockTimer, &QTimer::timeout, this, [this] { UpdateCommandUI(); });
    m_pKeyLockTimer->start(kKeyLockPollMs);
  }
  return TRUE;
}

void CFrameWnd::BuildMenu(QMenu* menu, std::span<const MenuItemResource> items) {
  connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
  connect(menu, &QMenu::aboutToHide, this, [this] { SetIdleMessage(); });
  menu->installEventFilter(this);
  for (const MenuItemResource& item : items) {
    if (item.flags & MF_SEPARATOR) {
      menu->addSeparator();
    } else if (item.flags & MF_POPUP) {
      BuildMenu(menu->addMenu(FromUtf8(item.text)), item.popup);
    } else if (item.id == ID_FILE_MRU_FILE1) {
      // The grey placeholder stands where the recent files go while there are none.
      m_pRecentPlaceholder = menu->addAction(FromUtf8(item.text));
      m_pRecentPlaceholder->setEnabled(false);
      m_pRecentPlaceholder->setStatusTip(PromptFor(item.id));
      for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id) {
        QAction* entry = CommandAction(id);
        entry->setVisible(false);
        menu->addAction(entry);
      }
    } else {
      QAction* action = CommandAction(item.id);
      action->setText(FromUtf8(item.text));
      menu->addAction(action);
    }
  }
}

QAction* CFrameWnd::CommandAction(UINT nID) {
  if (QAction* existing = FindCommandAction(nID)) return existing;
  auto* action = new QAction(this);
  action->setData(nID);
  action->setStatusTip(PromptFor(nID));
  action->setToolTip(PromptFor(nID));
  connect(action, &QAction::triggered, this, [this, nID] { OnCommand(nID); });
  addAction(action);  // its keys work wherever the frame is active
  m_actions.emplace(nID, action);
  return action;
}

QAction* CFrameWnd::FindCommandAction(UINT nID) const {
  auto it = m_actions.find(nID);
  return it == m_actions.end() ? nullptr : it->second;
}

std::array<CCmdTarget*, 4> CFrameWnd::CommandChain() const {
  return {m_pActiveView, GetActiveDocument(), const_cast<CFrameWnd*>(this), AfxGetApp()};
}

void CFrameWnd::SetActiveView(CView* pView, QWidget* pViewWidget) {
  m_pActiveView = pView;
  if (pViewWidget != nullptr) setCentralWidget(pViewWidget);
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pActiveView != nullptr ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame() {
  OnUpdateFrameTitle();
  if (!testAttribute(Qt::WA_Resized)) {
    // The system's default size for a new main window: three quarters of the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    resize(std::max(640, available.width() * 3 / 4), std::max(480, available.height() * 3 / 4));
  }
  show();
  UpdateCommandUI();
}

bool CFrameWnd::OnCommand(UINT nID) {
  if (m_bHelpMode) {
    ExitHelpMode();
    ShowHelpFor(HID_BASE_COMMAND + nID);
    return false;
  }
  bool ran = false;
  try {
    ran = ExecuteCommand(CommandChain(), nID);
  } catch (const std::bad_alloc&) {
    AfxMessageBox(AFX_IDS_MEMORY_EXCEPTION, MB_OK | MB_ICONSTOP);
  }
  UpdateCommandUI();
  return ran;
}

void CFrameWnd::UpdateCommandUI() {
  // An update handler that asks the user must not start another pass from the dialog's loop.
  if (m_bUpdating) return;
  m_bUpdating = true;
  UpdateRecentFileMenu();
  const std::array<CCmdTarget*, 4> chain = CommandChain();
  for (const auto& [id, action] : m_actions) {
    CActionCmdUI ui(action, id);
    UpdateCommand(chain, ui);
  }
  if (CStatusBar* bar = GetMessageBar()) {
    for (int i = 0; i < bar->GetCount(); ++i) {
      if (bar->GetItemID(i) == ID_SEPARATOR) continue;
      CStatusCmdUI ui(*bar, i);
      UpdateCommand(chain, ui);
    }
  }
  OnUpdateFrameTitle();
  m_bUpdating = false;
}

void CFrameWnd::UpdateRecentFileMenu() {
  if (m_pRecentPlaceholder == nullptr) return;
  const CRecentFileList* list = AfxGetRecentFileList();
  std::vector<std::string> entries = list != nullptr ? list->Entries() : std::vector<std::string>();
  if (entries == m_shownRecentFiles && !m_shownRecentFiles.empty()) return;
  m_shownRecentFiles = entries;
  for (UINT i = 0; i < 4; ++i) {
    QAction* entry = CommandAction(ID_FILE_MRU_FILE1 + i);
    const bool present = i < entries.size();
    if (present) entry->setText(QString::fromStdString(RecentFileMenuText(static_cast<int>(i), entries[i])));
    entry->setVisible(present);
  }
  m_pRecentPlaceholder->setVisible(entries.empty());
}

void CFrameWnd::RegisterControlBar(UINT nID, QWidget* pBar) { m_controlBars[nID] = pBar; }

QWidget* CFrameWnd::GetControlBar(UINT nID) const {
  auto it = m_controlBars.find(nID);
  return it == m_controlBars.end() ? nullptr : it->second.data();
}

CStatusBar* CFrameWnd::GetMessageBar() const { return qobject_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)); }

void CFrameWnd::SetMessageText(const QString& text) {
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
  if (windowTitle() != title) setWindowTitle(title);
}

void CFrameWnd::OnHelp() { ShowHelpFor(HID_BASE_RESOURCE + m_nIDResource); }

void CFrameWnd::OnContextHelp() {
  if (m_bHelpMode) return;
  m_bHelpMode = true;
  QGuiApplication::setOverrideCursor(Qt::WhatsThisCursor);
  qApp->installEventFilter(this);
  SetIdleMessage();
}

void CFrameWnd::ExitHelpMode() {
  if (!m_bHelpMode) return;
  m_bHelpMode = false;
  qApp->removeEventFilter(this);
  QGuiApplication::restoreOverrideCursor();
  SetIdleMessage();
}

void CFrameWnd::ShowHelpFor(DWORD context) {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(context, HELP_CONTEXT);
}

DWORD CFrameWnd::HelpContextAt(QWidget* widget, const QPoint& /*globalPos*/) const {
  for (QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
    if (auto* button = qobject_cast<QToolButton*>(w); button != nullptr && CommandOf(button->defaultAction()) != 0) {
      return HID_BASE_COMMAND + CommandOf(button->defaultAction());
    }
    if (CStatusBar* bar = GetMessageBar(); bar != nullptr) {
      for (int i = 0; i < bar->GetCount(); ++i) {
        if (bar->PaneLabel(i) == w) return HID_BASE_COMMAND + bar->GetItemID(i);
      }
    }
  }
  return HID_BASE_RESOURCE + m_nIDResource;
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  QWidget* bar = GetControlBar(nID);
  if (bar == nullptr) return FALSE;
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

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
  if (!m_sinceKeyLockQuery.isValid() || m_sinceKeyLockQuery.elapsed() >= kKeyLockQueryMs) {
    m_keyLocks = QueryKeyLocks();
    m_sinceKeyLockQuery.start();
  }
  std::optional<bool> on;
  if (pCmdUI->m_nID == ID_INDICATOR_CAPS) on = m_keyLocks.caps;
  if (pCmdUI->m_nID == ID_INDICATOR_NUM) on = m_keyLocks.num;
  if (pCmdUI->m_nID == ID_INDICATOR_SCRL) on = m_keyLocks.scroll;
  pCmdUI->Enable(on.value_or(false) ? TRUE : FALSE);
}

bool CFrameWnd::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CFrameWnd> kCommands[] = {
      OnCommandRange<CFrameWnd>(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck,
                                &CFrameWnd::OnUpdateControlBarMenu),
      OnUpdateOnly<CFrameWnd>(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator),
      OnUpdateOnly<CFrameWnd>(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator),
      OnUpdateOnly<CFrameWnd>(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator),
  };
  return DispatchCommand<CFrameWnd>(this, kCommands, nID, pCmdUI);
}

void CFrameWnd::closeEvent(QCloseEvent* event) {
  CWinApp* app = AfxGetApp();
  if (app != nullptr && !app->SaveAllModified()) {
    event->ignore();
    return;
  }
  ExitHelpMode();
  if (CDocument* doc = GetActiveDocument()) doc->OnCloseDocument();
  if (app != nullptr) app->WinHelp(0, HELP_QUIT);
  event->accept();
  QCoreApplication::quit();
}

bool CFrameWnd::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::StatusTip: {
      const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
      if (tip.isEmpty() || m_bHelpMode) {
        SetIdleMessage();
      } else {
        SetMessageText(tip);
      }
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

bool CFrameWnd::eventFilter(QObject* watched, QEvent* event) {
  auto* menu = qobject_cast<QMenu*>(watched);
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // F1 on an open menu: the topic of the highlighted item.
    if (menu != nullptr && key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
      const UINT id = CommandOf(menu->activeAction());
      CloseOpenMenus();
      ExitHelpMode();
      ShowHelpFor(id != 0 ? HID_BASE_COMMAND + id : HID_BASE_RESOURCE + m_nIDResource);
      return true;
    }
    if (m_bHelpMode && key->key() == Qt::Key_Escape && QApplication::activePopupWidget() == nullptr) {
      ExitHelpMode();
      return true;
    }
    return false;
  }
  if (!m_bHelpMode || !watched->isWidgetType()) return false;

  auto* widget = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::MouseButtonRelease && menu != nullptr) {
    // Choosing an item in help mode, grey or not, asks for its topic instead of running it.
    const UINT id = CommandOf(menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
    if (id == 0) return true;
    CloseOpenMenus();
    ExitHelpMode();
    ShowHelpFor(HID_BASE_COMMAND + id);
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    if (menu != nullptr || qobject_cast<QMenuBar*>(widget) != nullptr) return false;  // menus open as usual
    if (widget->window() != this) {
      ExitHelpMode();
      return false;
    }
    const DWORD context = HelpContextAt(widget, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    ExitHelpMode();
    ShowHelpFor(context);
    return true;
  }
  return false;
}

void CActionCmdUI::Enable(BOOL bOn) {
  CCmdUI::Enable(bOn);
  m_action->setEnabled(bOn != FALSE);
}

void CActionCmdUI::SetCheck(int nCheck) {
  CCmdUI::SetCheck(nCheck);
  // Only a checked command shows a check mark (or a pressed button); unchecked ones show none.
  m_action->setCheckable(nCheck != 0);
  m_action->setChecked(nCheck != 0);
}

void CActionCmdUI::SetText(const char* text) { m_action->setText(QString::fromUtf8(text != nullptr ? text : "")); }
