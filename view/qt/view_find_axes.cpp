/*
 * Proposes a calibration from the loaded picture and applies it to the document, then opens the
 * axis settings with the ticks and labels it found drawn over the picture. FindAxes does the work
 * for both the menu command and a call queued after a picture loads. It keeps the proposal in
 * m_shown just while the settings are open, and Draw paints from there. The switch for running
 * after a load is read from the profile on first use and written back when toggled.
 */
#include "view/qt/view_find_axes.h"

#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <string>

#include "analysis/ocr/label_reader.h"
#include "document/find_axes_doc.h"
#include "document/lumbra_doc.h"
#include "platform/framework/profile.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/win_app.h"
#include "resources/resource.h"
#include "view/qt/lumbra_view.h"

namespace {

constexpr std::string_view kFindAxesSection = "Find Axes";
constexpr std::string_view kOnLoadKey = "WhenLoading";

const QColor kTickColor(255, 140, 0);
// Labels with onLine set are framed in green, the others in red.
const QColor kLabelReadColor(0, 160, 0);
const QColor kLabelOffColor(220, 0, 0);
// Half a tick's drawn length, screen pixels.
constexpr int kTickHalf = 5;

}  // namespace

// With no picture, or during a colour map build, it returns false and tells nothing; a reason is
// given just for a refused proposal.
bool CViewFindAxes::FindAxes(bool quiet) {
  CLumbraDoc* doc = m_view.GetDocument();
  if (doc == nullptr || !doc->m_hDib || doc->IsBuildingColorMap()) return false;
  AxesProposal proposal;
  {
    // The inner block ends the wait cursor before a message box or the settings dialog can open.
    CWaitCursor wait(m_view.Context().prompt);
    // The reader is the process's: its engine starts once.
    proposal = FindAxesOfPicture(*doc, TesseractLabelReader::Shared());
  }
  if (!proposal.accepted) {
    const std::string reason = proposal.Reason();
    if (quiet) {
      if (CFrameWnd* frame = m_view.GetParentFrame()) frame->SetMessageText(QString::fromStdString(reason));
    } else {
      AfxMessageBox(m_view.Context().prompt, reason, MB_OK | MB_ICONINFORMATION);
    }
    return false;
  }
  // As after the third click: the pixels and values in place, every step done, and the settings
  // dialog for review, whose end computes the axes whether it is confirmed or not.
  ApplyCalibration(*doc, CalibrationOfProposal(proposal));
  m_view.RestoreCalibrationSteps();
  m_shown = std::move(proposal);
  // An immediate repaint puts the marks on screen before the dialog opens. m_shown must stay set
  // until OnAxisSettings returns, since paints during the review read it.
  m_view.viewport()->repaint();
  doc->OnAxisSettings();
  m_shown.reset();
  m_view.viewport()->update();
  return true;
}

void CViewFindAxes::OnEditFindAxes() { FindAxes(false); }

void CViewFindAxes::OnUpdateEditFindAxes(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = m_view.GetDocument();
  pCmdUI->Enable(doc != nullptr && doc->m_hDib && !doc->IsBuildingColorMap());
}

bool CViewFindAxes::OnLoad() {
  // Marked as read before the attempt, so a missing or unreadable profile is not tried again and
  // the setting stays off until toggled.
  if (!m_bOnLoadRead) {
    m_bOnLoadRead = true;
    const CWinApp* app = m_view.Context().app;
    CProfile profile;
    if (app != nullptr && !app->m_strProfilePath.empty() && profile.Load(app->m_strProfilePath)) {
      // Text other than "1" means off; a missing key keeps the default, also off.
      if (const auto text = profile.GetString(kFindAxesSection, kOnLoadKey)) m_bOnLoad = *text == "1";
    }
  }
  return m_bOnLoad;
}

void CViewFindAxes::OnEditFindAxesOnLoad() {
  // Goes through OnLoad() so that the stored value is flipped, not the unread default: a stored
  // "1" becomes false here and is written as "0".
  m_bOnLoad = !OnLoad();
  // Kept at once, the profile read and written whole.
  const CWinApp* app = m_view.Context().app;
  if (app == nullptr || app->m_strProfilePath.empty()) return;
  CProfile profile;
  // A profile that cannot be loaded is not overwritten; the new choice then lasts as long as this
  // object.
  if (!profile.Load(app->m_strProfilePath)) return;
  profile.WriteString(kFindAxesSection, kOnLoadKey, m_bOnLoad ? "1" : "0");
  profile.Save(app->m_strProfilePath);
}

void CViewFindAxes::OnUpdateEditFindAxesOnLoad(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(OnLoad() ? 1 : 0);
}

void CViewFindAxes::OnPictureLoaded() {
  if (!OnLoad()) return;
  // After the load's own updates and the first paint: the user sees the picture while it runs.
  QPointer<QWidget> viewport = m_view.viewport();
  // The viewport is also the call's context object, so Qt drops the pending call if the viewport
  // is destroyed first.
  QMetaObject::invokeMethod(
      viewport,
      [this, viewport] {
        // Tested when the call runs, not when it is queued, because events handled in between can
        // change the view's state.
        if (viewport && m_view.Calibrating()) FindAxes(true);
      },
      Qt::QueuedConnection);
}

void CViewFindAxes::Draw(QPainter& dc, const QRect& damaged) {
  if (!m_shown) return;
  const CViewZoom& zoom = m_view.Zooming();
  const auto screen = [&](double x, double y) {
    // Found positions can be fractional; they go to the nearest picture pixel before zooming, so
    // 10.6 becomes 11.
    return zoom.PixelToContents(CPoint(static_cast<short>(std::lround(x)), static_cast<short>(std::lround(y))));
  };
  dc.save();
  for (const FoundTick& tick : m_shown->ticks) {
    const QPoint at = screen(tick.x, tick.y);
    // The centre and kTickHalf on each side: 2 * 5 + 1 = 11 pixels each way.
    const QRect bounds(at.x() - kTickHalf, at.y() - kTickHalf, 2 * kTickHalf + 1, 2 * kTickHalf + 1);
    if (!bounds.intersects(damaged)) continue;
    dc.setPen(QPen(kTickColor, 2));
    // The mark crosses its axis: vertical on the bottom axis, horizontal otherwise.
    if (tick.axis == FrameAxis::kBottom) {
      dc.drawLine(at.x(), at.y() - kTickHalf, at.x(), at.y() + kTickHalf);
    } else {
      dc.drawLine(at.x() - kTickHalf, at.y(), at.x() + kTickHalf, at.y());
    }
  }
  for (const FoundLabel& label : m_shown->labels) {
    const QPoint topLeft = screen(label.box.left, label.box.top);
    const QPoint bottomRight = screen(label.box.right, label.box.bottom);
    // Two screen pixels of margin, the same at every zoom, keep the frame off the label's text.
    const QRect box = QRect(topLeft, bottomRight).adjusted(-2, -2, 2, 2);
    if (!box.intersects(damaged)) continue;
    dc.setPen(QPen(label.onLine ? kLabelReadColor : kLabelOffColor, 1));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(box);
  }
  dc.restore();
}

bool CViewFindAxes::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CViewFindAxes> kCommands[] = {
      OnCommand<CViewFindAxes>(ID_EDIT_FIND_AXES, &CViewFindAxes::OnEditFindAxes, &CViewFindAxes::OnUpdateEditFindAxes),
      OnCommand<CViewFindAxes>(ID_EDIT_FIND_AXES_ON_LOAD, &CViewFindAxes::OnEditFindAxesOnLoad,
                               &CViewFindAxes::OnUpdateEditFindAxesOnLoad),
  };
  return DispatchCommand<CViewFindAxes>(this, kCommands, nID, pCmdUI);
}
