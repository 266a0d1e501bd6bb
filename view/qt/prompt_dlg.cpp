#include "view/qt/prompt_dlg.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/framework/app_context.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"
#include "view/placement.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/view_settings.h"

namespace {

// Between the main window's top-right corner and the prompt's, when the user has not moved it.
constexpr QPoint kDefaultOffset(16, 16);

ScreenRect ToScreenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

CPromptDlg::CPromptDlg(CLumbraView* pView, std::string_view text) : CDialog(IDD_PROMPT, pView), m_pView(pView) {
  setObjectName(QStringLiteral("prompt"));
  // The user's work goes on in the view: the prompt only tells, and leaves the keyboard there.
  setAttribute(Qt::WA_ShowWithoutActivating);
  m_bCreated = Create(pView);
  if (m_bCreated) {
    m_wndText.SetWindowText(text);
    PlaceAtFrameCorner();
  }
}

void CPromptDlg::PlaceAtFrameCorner() {
  const QWidget* frame = m_pView->window();
  // Where the user last left it, measured from the main window's top-right corner.
  const QPoint offset = PromptOffset(m_pView->Context().app).value_or(kDefaultOffset);
  const QRect corner = frame->geometry();
  // Measured with the window's position and inner size, which mean the same before and after the
  // window manager adds its frame, so that a prompt reopens exactly where the last one was.
  const QRect wanted(corner.right() - offset.x() - width() + 1, corner.top() + offset.y(), width(), height());
  const QScreen* screen = frame->screen() != nullptr ? frame->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : wanted;
  const ScreenRect inside = KeepInside(ToScreenRect(wanted), ToScreenRect(available));
  move(inside.left, inside.top);
}

QPoint CPromptDlg::OffsetFromFrameCorner() const {
  const QRect corner = m_pView->window()->geometry();
  return QPoint(corner.right() - (pos().x() + width() - 1), pos().y() - corner.top());
}

void CPromptDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_PROMPT_TEXT, m_wndText); }

void CPromptDlg::OnCancel() { m_pView->CancelCalibration(); }

// Later, not at once: Cancel reaches here from inside the prompt's own button. Where the user
// moved it is where the next prompt opens, in this run and the next.
void CPromptDlg::PostNcDestroy() {
  if (const QPoint offset = OffsetFromFrameCorner();
      offset != PromptOffset(m_pView->Context().app).value_or(kDefaultOffset)) {
    SavePromptOffset(m_pView->Context().app, offset);
  }
  deleteLater();
}
