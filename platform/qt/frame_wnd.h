#pragma once
// The main window: its menu and accelerators built from the resource tables, one action per
// command shared by menu item, toolbar button and keys, the caption, the message pane, and help
// mode. Every command goes through OnCommand, which routes it view -> document -> frame ->
// application; the update pass runs before a menu opens, after every command, when the
// clipboard changes and when the program falls idle, so an action's enabled and checked state is
// the single truth.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <map>
#include <span>
#include <string>

#include "platform/framework/command.h"
#include "platform/framework/document.h"
#include "platform/framework/resource_types.h"
#include "platform/framework/types.h"
#include "platform/qt/keys.h"

class QAction;
class QTimer;
class QMenu;
class CStatusBar;
class CWinApp;

class CFrameWnd : public QMainWindow, public CCmdTarget {
  Q_OBJECT

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Builds the menu and accelerators of resource nIDResource, then OnCreate. FALSE when OnCreate
  // returned -1.
  BOOL LoadFrame(UINT nIDResource);
  UINT ResourceId() const { return m_nIDResource; }

  // The application whose commands end the chain, whose help the frame shows and which is asked
  // before the frame closes: the one its template was given, else the installed one (AfxGetApp).
  CWinApp* GetApp() const;
  void SetApp(CWinApp* pApp) { m_pApp = pApp; }

  // The view fills the frame's client area.
  void SetActiveView(CView* pView, QWidget* pViewWidget);
  CView* GetActiveView() const { return m_pActiveView; }
  CDocument* GetActiveDocument() const;
  // Shows the frame after its document is ready.
  void InitialUpdateFrame();

  // Runs command nID along the chain if it is enabled, then the update pass. In help mode the
  // command's help topic is shown instead. Returns whether a handler ran.
  bool OnCommand(UINT nID);
  void UpdateCommandUI();
  // The action of command nID (created on first use, with its prompt as status tip).
  QAction* CommandAction(UINT nID);
  QAction* FindCommandAction(UINT nID) const;
  std::array<CCmdTarget*, 4> CommandChain() const;

  // The toolbar and the status bar, by their ids.
  void RegisterControlBar(UINT nID, QWidget* pBar);
  QWidget* GetControlBar(UINT nID) const;
  CStatusBar* GetMessageBar() const;
  // Pane 0: `text`, or the idle prompt ("For Help, press F1", or the help-mode prompt).
  void SetMessageText(const QString& text);
  void SetIdleMessage();

  void OnUpdateFrameTitle();

  // Help: F1 gives the topic of what the user is in; Shift+F1 waits for a click.
  void OnHelp();
  void OnContextHelp();
  bool InHelpMode() const { return m_bHelpMode; }
  void ExitHelpMode();

  // The View menu's bars; the lock-key panes.
  BOOL OnBarCheck(UINT nID);
  void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  // The display's palette messages. A display without palettes never sends them; activating the
  // window asks OnQueryNewPalette all the same.
  virtual void OnPaletteChanged(QWidget* /*pFocusWnd*/) {}
  virtual BOOL OnQueryNewPalette() { return FALSE; }

 protected:
  virtual int OnCreate() { return 0; }

  void closeEvent(QCloseEvent* event) override;
  // The bars are fixed: no menu to hide them other than the View menu.
  QMenu* createPopupMenu() override { return nullptr; }
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu(QMenu* menu, std::span<const MenuItemResource> items);
  // The frame's own controls (beyond menus, buttons and panes) take the document's state here, in
  // every update pass.
  virtual void OnUpdateControls() {}
  void StartKeyStatePolling();
  void UpdateRecentFileMenu();
  void ShowHelpFor(DWORD context);
  DWORD HelpContextAt(QWidget* widget, const QPoint& globalPos) const;

  UINT m_nIDResource = 0;
  CWinApp* m_pApp = nullptr;
  CView* m_pActiveView = nullptr;
  std::map<UINT, QAction*> m_actions;
  std::map<UINT, QPointer<QWidget>> m_controlBars;
  QAction* m_pRecentPlaceholder = nullptr;
  std::vector<std::string> m_shownRecentFiles;
  bool m_bHelpMode = false;
  bool m_bUpdating = false;
  KeyLockState m_keyLocks;
  QElapsedTimer m_sinceKeyLockQuery;
  QTimer* m_pKeyLockTimer = nullptr;
  QMetaObject::Connection m_idleConnection;
};

// Update-pass state for one command action.
class CActionCmdUI : public CCmdUI {
 public:
  CActionCmdUI(QAction* action, UINT nID) : CCmdUI(nID), m_action(action) {}
  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetText(const char* text) override;
  void SetVisible(BOOL bVisible) override;

 private:
  QAction* m_action;
};
