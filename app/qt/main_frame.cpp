/*
 * Builds the main window's bars and decides when closing and dropping are allowed. OnCreate makes
 * the toolbar, the curve box and the status bar, whose coordinate panes ShowPosition fills and
 * ResetPosition restores. The curve box passes a choice to the active view, and OnUpdateControls
 * refreshes it from the active document. Closing and dropping both depend on IsBuildingColorMap; a
 * drop is tested while dragging, on release and again when its queued load runs.
 */
#include "app/qt/main_frame.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "document/lumbra_doc.h"
#include "platform/framework/number_text.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"
#include "view/qt/lumbra_view.h"

namespace {

// The first local file among the dropped items; empty when there is none.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

CMainFrame::CMainFrame() { setAcceptDrops(true); }

CMainFrame::~CMainFrame() = default;

// The base class goes first, and its -1 is passed on. The || chains stop at the first failure, so
// buttons are set only on a toolbar that was created and has its bitmap.
int CMainFrame::OnCreate() {
  if (CFrameWnd::OnCreate() == -1) return -1;
  if (!m_wndToolBar.Create(this, CBRS_TOP, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
      !m_wndToolBar.SetButtons(ToolbarButtons())) {
    return -1;
  }
  // The curve box ends the toolbar: the curve the next points go into.
  m_pCurveBox = new CCurveBox([this](int index) {
    if (auto* view = dynamic_cast<CLumbraView*>(GetActiveView())) view->Curves().Select(index);
    UpdateCommandUI();
  });
  m_wndToolBar.addSeparator();
  // The toolbar takes ownership of the box here, so m_pCurveBox is a borrowed pointer. The action
  // carries the command id as its data.
  m_wndToolBar.addWidget(m_pCurveBox)->setData(ID_CURVE_BOX);
  if (!m_wndStatusBar.Create(this, CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(StatusIndicators())) {
    return -1;
  }
  SetIdleMessage();
  return 0;
}

void CMainFrame::OnUpdateControls() {
  // The box is null until OnCreate has made it, so an earlier update is skipped. Refresh receives
  // null when the active document is missing or of another type.
  if (m_pCurveBox != nullptr) m_pCurveBox->Refresh(dynamic_cast<const CLumbraDoc*>(GetActiveDocument()));
}

void CMainFrame::OnUpdateIndicator(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

BOOL CMainFrame::OnQueryNewPalette() { return GetActiveView() != nullptr ? TRUE : FALSE; }

void CMainFrame::ShowPosition(double x, double y) {
  // The texts fit the panes' 20-character buffers: at most 19 characters.
  auto pane = [](const char* prefix, double value) { return (prefix + FormatNumber(value, 3)).substr(0, 19); };
  // Panes are looked up by command id, so this code does not depend on their order in
  // StatusIndicators.
  m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_X), pane("x: ", x), TRUE);
  m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_Y), pane("y: ", y), TRUE);
}

void CMainFrame::ResetPosition() {
  m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_X), LoadStringResource(IDS_INDICATOR_X), TRUE);
  m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_Y), LoadStringResource(IDS_INDICATOR_Y), TRUE);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (const auto* doc = dynamic_cast<const CLumbraDoc*>(GetActiveDocument());
      doc != nullptr && doc->IsBuildingColorMap()) {
    // Ignoring the event keeps the window open, and returning here skips the base class's closing
    // work.
    event->ignore();
    return;
  }
  CFrameWnd::closeEvent(event);
}

bool CMainFrame::AcceptsDrop(const QMimeData* mime) const {
  const auto* doc = dynamic_cast<const CLumbraDoc*>(GetActiveDocument());
  return doc != nullptr && !doc->IsBuildingColorMap() && !DroppedFile(mime).isEmpty();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (AcceptsDrop(event->mimeData())) event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptsDrop(event->mimeData())) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  if (!AcceptsDrop(event->mimeData())) return;
  event->acceptProposedAction();
  // Taken now, because the event's data may not outlive this handler; the queued call holds its
  // own copy of the text.
  const std::string path = DroppedFile(event->mimeData()).toStdString();
  // The drag's source waits for the drop to end: the load, with its questions, runs after it.
  QMetaObject::invokeMethod(
      this,
      [this, path] {
        // Looked up and tested again, since the document or the build state can change before the
        // queued call runs. With this window as its context object, Qt drops the call if the
        // window is destroyed first.
        if (auto* doc = dynamic_cast<CLumbraDoc*>(GetActiveDocument()); doc != nullptr && !doc->IsBuildingColorMap()) {
          doc->LoadBitmapFile(path);
        }
      },
      Qt::QueuedConnection);
}

bool CMainFrame::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CMainFrame> kCommands[] = {
      OnUpdateOnly<CMainFrame>(ID_INDICATOR_X, &CMainFrame::OnUpdateIndicator),
      OnUpdateOnly<CMainFrame>(ID_INDICATOR_Y, &CMainFrame::OnUpdateIndicator),
  };
  if (DispatchCommand<CMainFrame>(this, kCommands, nID, pCmdUI)) return true;
  return CFrameWnd::OnCmdMsg(nID, pCmdUI);
}
