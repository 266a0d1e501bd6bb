/*
 * Ties the number fields of the three calibration dialogs to plain double members. DDX_Text fills
 * the field from the member or parses the text back into it, depending on the direction of the
 * exchange.
 */
#include "document/qt/calibration_dlgs.h"

#include "resources/resource.h"
#include "resources/resource_tables.h"

COriginDlg::COriginDlg(QWidget* pParent) : CDialog(IDD_ORIGIN, pParent) {}

void COriginDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_ORIGIN_X, m_dOriginX);
  DDX_Text(pDX, IDC_ORIGIN_Y, m_dOriginY);
}

CXLimitDlg::CXLimitDlg(QWidget* pParent) : CDialog(IDD_XLIMIT, pParent) {}

void CXLimitDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_XLIMIT, m_dValue); }

CYLimitDlg::CYLimitDlg(QWidget* pParent) : CDialog(IDD_YLIMIT, pParent) {}

void CYLimitDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_YLIMIT, m_dValue); }
