#pragma once
// The frame's control bars: the toolbar, whose buttons are the frame's command actions with
// pictures from a bitmap strip, and the status bar, whose panes are addressed by id and sized
// from their texts. Each bar has the id of the View command that shows and hides it.

#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/afx_ids.h"
#include "platform/framework/command.h"
#include "platform/framework/types.h"

class CFrameWnd;

inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;     // 59392, also ID_VIEW_TOOLBAR
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;  // 59393, also ID_VIEW_STATUS_BAR
inline constexpr DWORD CBRS_TOP = 0x2000;
inline constexpr DWORD CBRS_BOTTOM = 0x4000;

class CToolBar : public QToolBar {
  Q_OBJECT

 public:
  CToolBar();
  BOOL Create(CFrameWnd* pParentWnd, DWORD dwStyle = CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  // The strip of button pictures: images of 16 x 15 pixels side by side.
  BOOL LoadBitmap(UINT nIDResource);
  // Command ids in order, ID_SEPARATOR for a gap; the n-th command gets the n-th picture.
  BOOL SetButtons(std::span<const UINT> ids);
  // The command of each position, ID_SEPARATOR for gaps.
  const std::vector<UINT>& ButtonIds() const { return m_ids; }

 private:
  CFrameWnd* m_pFrame = nullptr;
  QImage m_strip;
  std::vector<UINT> m_ids;
};

class CStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  CStatusBar();
  BOOL Create(CFrameWnd* pParentWnd, DWORD dwStyle = CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  // Pane 0 (ID_SEPARATOR) takes the free width; every other pane starts with its string and is
  // exactly as wide as that string.
  BOOL SetIndicators(std::span<const UINT> ids);

  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int CommandToIndex(UINT nID) const;  // -1 when there is no such pane
  UINT GetItemID(int nIndex) const;
  void SetPaneText(int nIndex, std::string_view text, BOOL bUpdate = TRUE);
  std::string GetPaneText(int nIndex) const;
  // A disabled pane shows no text (its text is kept).
  void EnablePane(int nIndex, bool enabled);
  // What the user sees in the pane.
  QString DisplayedText(int nIndex) const;
  QLabel* PaneLabel(int nIndex) const;

 private:
  struct Pane {
    UINT id;
    QLabel* label;
    QString text;
    bool enabled;
  };
  void Show(Pane& pane);
  std::vector<Pane> m_panes;
};

// Update-pass state for one status-bar pane.
class CStatusCmdUI : public CCmdUI {
 public:
  CStatusCmdUI(CStatusBar& bar, int index) : CCmdUI(bar.GetItemID(index)), m_bar(bar), m_index(index) {}
  void Enable(BOOL bOn = TRUE) override;
  void SetText(const char* text) override;

 private:
  CStatusBar& m_bar;
  int m_index;
};
