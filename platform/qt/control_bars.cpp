/*
 * Builds the frame's toolbar and status bar and keeps the status panes' labels in step with their
 * state. The toolbar is set up in order: Create ties it to its frame, LoadBitmap reads the picture
 * strip, and SetButtons cuts the strip into icons for the frame's command actions. A status pane
 * keeps its text and enabled state apart from its label; changes go into the pane first, and Show
 * then derives the label from it. CStatusCmdUI forwards the result of a command update to one
 * pane.
 */
#include "platform/qt/control_bars.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>

#include "platform/framework/resource_types.h"
#include "platform/framework/strings.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/images.h"

namespace {
constexpr int kButtonImageWidth = 16;
constexpr int kButtonImageHeight = 15;
constexpr int kPaneMargin = 4;  // pixels of space on each side of a pane's text
}  // namespace

CToolBar::CToolBar() { setObjectName(QStringLiteral("toolbar")); }

BOOL CToolBar::Create(CFrameWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  m_pFrame = pParentWnd;
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(kButtonImageWidth, kButtonImageHeight));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Without CBRS_BOTTOM the bar goes to the top, whatever else the style contains.
  pParentWnd->addToolBar((dwStyle & CBRS_BOTTOM) ? Qt::BottomToolBarArea : Qt::TopToolBarArea, this);
  pParentWnd->RegisterControlBar(nID, this);
  return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
  const IndexedBitmap bitmap = LoadBitmapResource(nIDResource);
  // The strip must be exactly 15 pixels high and a whole number of 16-pixel pictures wide: 48
  // pixels hold three, 40 are refused. A refusal leaves the strip loaded before in place.
  if (bitmap.height != kButtonImageHeight || bitmap.width <= 0 || bitmap.width % kButtonImageWidth != 0) return FALSE;
  m_strip = ImageFromBitmap(bitmap, true);
  return m_strip.isNull() ? FALSE : TRUE;
}

BOOL CToolBar::SetButtons(std::span<const UINT> ids) {
  if (m_pFrame == nullptr) return FALSE;
  int image = 0;
  for (UINT id : ids) {
    if (id == ID_SEPARATOR) continue;
    // This pass only counts, so a strip that is too short returns FALSE with the old buttons still
    // in place. With 48 pixels a fourth command would need 64 and fails. Separators use no
    // picture. Before LoadBitmap the width is 0, so the first command already fails.
    if ((image + 1) * kButtonImageWidth > m_strip.width()) return FALSE;
    ++image;
  }
  clear();
  m_ids.assign(ids.begin(), ids.end());
  image = 0;
  for (UINT id : ids) {
    if (id == ID_SEPARATOR) {
      addSeparator();
      continue;
    }
    QAction* action = m_pFrame->CommandAction(id);
    const QImage picture = m_strip.copy(image * kButtonImageWidth, 0, kButtonImageWidth, kButtonImageHeight);
    QIcon icon(QPixmap::fromImage(picture));
    // Gives disabled buttons their own embossed picture; otherwise Qt would derive a greyed one
    // from the normal picture.
    icon.addPixmap(QPixmap::fromImage(EmbossedImage(picture)), QIcon::Disabled);
    action->setIcon(icon);
    // The action comes from the frame and can stand in a menu too; this keeps the button's picture
    // out of it.
    action->setIconVisibleInMenu(false);
    addAction(action);
    ++image;
  }
  return TRUE;
}

CStatusBar::CStatusBar() {
  setObjectName(QStringLiteral("statusbar"));
  setSizeGripEnabled(false);
}

BOOL CStatusBar::Create(CFrameWnd* pParentWnd, DWORD /*dwStyle*/, UINT nID) {
  if (pParentWnd == nullptr) return FALSE;
  pParentWnd->setStatusBar(this);
  pParentWnd->RegisterControlBar(nID, this);
  return TRUE;
}

BOOL CStatusBar::SetIndicators(std::span<const UINT> ids) {
  // A second call replaces all panes, so label pointers obtained from PaneLabel before it are no
  // longer valid.
  for (Pane& pane : m_panes) delete pane.label;
  m_panes.clear();
  const QFontMetrics metrics(font());
  for (UINT id : ids) {
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(kPaneMargin, 0, kPaneMargin, 0);
    label->setIndent(0);
    Pane pane{id, label, QString(), true};
    if (id == ID_SEPARATOR) {
      // A long message is cut at the window's edge; it never widens the window.
      label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
      label->setMinimumWidth(0);
      // Stretch 1 gives this pane the free width, while the permanent panes keep to the right end.
      addWidget(label, 1);
    } else {
      pane.text = QString::fromUtf8(LoadStringResource(id));
      // Such a pane takes its width from its string, so a missing string ends the call; the panes
      // made before it remain.
      if (pane.text.isEmpty()) return FALSE;
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      // Text, margins and frame on both sides: a text 24 pixels wide with a frame of 1 gives 24 +
      // 8 + 2 = 34. The width stays fixed when SetPaneText later sets another text.
      label->setFixedWidth(metrics.horizontalAdvance(pane.text) + 2 * kPaneMargin + 2 * label->frameWidth());
      addPermanentWidget(label);
    }
    m_panes.push_back(pane);
    Show(m_panes.back());
  }
  return TRUE;
}

int CStatusBar::CommandToIndex(UINT nID) const {
  for (std::size_t i = 0; i < m_panes.size(); ++i) {
    // With several panes of one id, such as separators, the first is found.
    if (m_panes[i].id == nID) return static_cast<int>(i);
  }
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  // An index out of range also answers ID_SEPARATOR, so the result alone does not prove that the
  // pane exists.
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].id : ID_SEPARATOR;
}

void CStatusBar::SetPaneText(int nIndex, std::string_view text, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
  // The length is passed along because a string_view need not end in a zero byte.
  pane.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  Show(pane);
  // Paints at once instead of waiting for the event loop, so a message shows even when long work
  // follows.
  if (bUpdate) pane.label->repaint();
}

std::string CStatusBar::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return {};
  // Returns the kept text even while the pane is disabled; DisplayedText then returns an empty
  // one.
  return m_panes[static_cast<std::size_t>(nIndex)].text.toStdString();
}

void CStatusBar::EnablePane(int nIndex, bool enabled) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
  pane.enabled = enabled;
  Show(pane);
}

QString CStatusBar::DisplayedText(int nIndex) const {
  QLabel* label = PaneLabel(nIndex);
  return label != nullptr ? label->text() : QString();
}

QLabel* CStatusBar::PaneLabel(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].label : nullptr;
}

void CStatusBar::Show(Pane& pane) {
  // Setting a text on a disabled pane therefore shows nothing until EnablePane turns it on again.
  pane.label->setText(pane.enabled ? pane.text : QString());
  // The message pane may cut a long text at the window's edge: the whole of it is its tip.
  if (pane.id == ID_SEPARATOR) pane.label->setToolTip(pane.label->text());
}

void CStatusCmdUI::Enable(BOOL bOn) {
  CCmdUI::Enable(bOn);
  m_bar.EnablePane(m_index, bOn != FALSE);
}

// A null text becomes an empty one, since a string_view must not be built from a null pointer.
void CStatusCmdUI::SetText(const char* text) { m_bar.SetPaneText(m_index, text != nullptr ? text : ""); }
