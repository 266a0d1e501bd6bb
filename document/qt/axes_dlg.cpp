/*
 * Lets the user edit a copy of the axis calibration and keeps the two log-scale boxes in step with
 * the values being typed. RunAxesDialog loads the members, the exchange carries them to and from
 * the controls, and OK copies them back to the caller. In between, each text change passes through
 * OnValueChanged to UpdateEnabling, which sets the boxes and may clear the log flags, so those
 * flags are shared by the exchange and the enabling rule.
 */
#include "document/qt/axes_dlg.h"

#include <QLineEdit>

#include "platform/framework/number_text.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"

CAxesDlg::CAxesDlg(QWidget* pParent) : CDialog(IDD_AXES, pParent) {}

void CAxesDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_ORIGIN_Y_VALUE, m_editOriginY);
  DDX_Control(pDX, IDC_ORIGIN_X_VALUE, m_editOriginX);
  DDX_Control(pDX, IDC_YLIMIT_VALUE, m_editYLimit);
  DDX_Control(pDX, IDC_XLIMIT_VALUE, m_editXLimit);
  DDX_Control(pDX, IDC_XLOG, m_checkXLog);
  DDX_Control(pDX, IDC_YLOG, m_checkYLog);
  DDX_Text(pDX, IDC_ORIGIN_Y_VALUE, m_dOriginY);
  DDX_Text(pDX, IDC_ORIGIN_PIX_Y, m_nOriginPixY);
  DDX_Text(pDX, IDC_ORIGIN_PIX_X, m_nOriginPixX);
  DDX_Text(pDX, IDC_XLIMIT_VALUE, m_dXLimit);
  DDX_Text(pDX, IDC_XLIMIT_PIX_X, m_nXLimitPixX);
  DDX_Text(pDX, IDC_XLIMIT_PIX_Y, m_nXLimitPixY);
  DDX_Text(pDX, IDC_YLIMIT_VALUE, m_dYLimit);
  DDX_Text(pDX, IDC_YLIMIT_PIX_X, m_nYLimitPixX);
  DDX_Text(pDX, IDC_YLIMIT_PIX_Y, m_nYLimitPixY);
  DDX_Text(pDX, IDC_ORIGIN_X_VALUE, m_dOriginX);
  DDX_Check(pDX, IDC_YLOG, m_bYLog);
  DDX_Check(pDX, IDC_XLOG, m_bXLog);
}

BOOL CAxesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Connected only after the fields are filled: filling them is no change of the user's, and the
  // boxes are to open showing the stored flags.
  for (CEdit* edit : {&m_editXLimit, &m_editOriginX, &m_editYLimit, &m_editOriginY}) {
    // A control that is not a line edit is skipped. With the dialog as context object, Qt drops
    // the connection when the dialog is destroyed.
    if (auto* field = qobject_cast<QLineEdit*>(edit->GetSafeWnd())) {
      connect(field, &QLineEdit::textChanged, this, [this] { OnValueChanged(); });
    }
  }
  // Called by hand once because the filling went unheard: a stored log flag on an axis with a
  // value of 0 or below is cleared as the dialog opens.
  UpdateEnabling(m_dOriginX, m_dXLimit, m_dOriginY, m_dYLimit);
  return TRUE;
}

void CAxesDlg::OnValueChanged() {
  // Parsed into locals, so the value members keep the numbers of the last exchange. One unreadable
  // field holds back the update for both axes.
  double xLimit = 0.0;
  double originX = 0.0;
  double yLimit = 0.0;
  double originY = 0.0;
  // Half-typed numbers ("1e", "-", "12 ") leave the boxes as they are.
  if (!ParseDecimalWhole(m_editXLimit.GetWindowText(), xLimit)) return;
  if (!ParseDecimalWhole(m_editOriginX.GetWindowText(), originX)) return;
  if (!ParseDecimalWhole(m_editYLimit.GetWindowText(), yLimit)) return;
  if (!ParseDecimalWhole(m_editOriginY.GetWindowText(), originY)) return;
  UpdateEnabling(originX, xLimit, originY, yLimit);
}

void CAxesDlg::UpdateEnabling(double originX, double xLimit, double originY, double yLimit) {
  // An enabled box always shows the member, so a tick set by hand does not survive the rule.
  if (LogAxisAllowed(originX, xLimit)) {
    m_checkXLog.EnableWindow(TRUE);
    m_checkXLog.SetCheck(m_bXLog ? 1 : 0);
  } else {
    // Clearing the flag lasts: with origin 1, limit 100 and the flag set, typing a limit of 0
    // unticks the box, and going back to 100 offers it again unticked.
    m_bXLog = FALSE;
    m_checkXLog.SetCheck(0);
    m_checkXLog.EnableWindow(FALSE);
  }
  if (LogAxisAllowed(originY, yLimit)) {
    m_checkYLog.EnableWindow(TRUE);
    m_checkYLog.SetCheck(m_bYLog ? 1 : 0);
  } else {
    m_bYLog = FALSE;
    m_checkYLog.SetCheck(0);
    m_checkYLog.EnableWindow(FALSE);
  }
}

BOOL RunAxesDialog(AxisSettings& settings) {
  CAxesDlg dialog;
  dialog.m_nOriginPixX = settings.ptOrigin.x;
  dialog.m_nOriginPixY = settings.ptOrigin.y;
  dialog.m_nXLimitPixX = settings.ptXLimit.x;
  dialog.m_nXLimitPixY = settings.ptXLimit.y;
  dialog.m_nYLimitPixX = settings.ptYLimit.x;
  dialog.m_nYLimitPixY = settings.ptYLimit.y;
  dialog.m_dOriginX = settings.dOriginX;
  dialog.m_dOriginY = settings.dOriginY;
  dialog.m_dXLimit = settings.dXLimit;
  dialog.m_dYLimit = settings.dYLimit;
  dialog.m_bXLog = settings.bXLog;
  dialog.m_bYLog = settings.bYLog;
  // Any other result leaves the caller's settings as they were, even where UpdateEnabling cleared
  // a log flag, because only the dialog's own members changed.
  if (dialog.DoModal() != IDOK) return FALSE;
  settings.ptOrigin = CPoint(dialog.m_nOriginPixX, dialog.m_nOriginPixY);
  settings.ptXLimit = CPoint(dialog.m_nXLimitPixX, dialog.m_nXLimitPixY);
  settings.ptYLimit = CPoint(dialog.m_nYLimitPixX, dialog.m_nYLimitPixY);
  settings.dOriginX = dialog.m_dOriginX;
  settings.dOriginY = dialog.m_dOriginY;
  settings.dXLimit = dialog.m_dXLimit;
  settings.dYLimit = dialog.m_dYLimit;
  settings.bXLog = dialog.m_bXLog;
  settings.bYLog = dialog.m_bYLog;
  return TRUE;
}
