#include "view/qt/prompt_dlg.h"

#include "resources/resource.h"
#include "resources/resource_tables.h"
#include "view/qt/lumbra_view.h"

CPromptDlg::CPromptDlg(CLumbraView* pView, std::string_view text) : CDialog(IDD_PROMPT, pView), m_pView(pView) {
  setObjectName(QStringLiteral("prompt"));
  // The user's work goes on in the view: the prompt only tells, and leaves the keyboard there.
  setAttribute(Qt::WA_ShowWithoutActivating);
  m_bCreated = Create(pView);
  if (m_bCreated) m_wndText.SetWindowText(text);
}

void CPromptDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_PROMPT_TEXT, m_wndText); }

void CPromptDlg::OnCancel() { m_pView->CancelCalibration(); }

// Later, not at once: Cancel reaches here from inside the prompt's own button.
void CPromptDlg::PostNcDestroy() { deleteLater(); }
