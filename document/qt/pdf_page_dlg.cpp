/*
 * Asks for a page and a resolution and checks both against their ranges during the exchange.
 * RunPdfPageDialog clamps the starting values, runs the dialog and writes the caller's variables
 * only after OK.
 */
#include "document/qt/pdf_page_dlg.h"

#include <algorithm>
#include <string>

#include "image/picture_decoders.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"

CPdfPageDlg::CPdfPageDlg(int nPages, QWidget* pParent) : CDialog(IDD_PDF_PAGE, pParent), m_nPages(nPages) {}

BOOL CPdfPageDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  SetDlgItemText(IDC_PDF_PAGES, AfxFormatString1(IDS_PDF_PAGE_COUNT, std::to_string(m_nPages)));
  // A one-page file has nothing to choose: the field shows 1, and the focus starts on the
  // resolution, the first field left enabled.
  if (QWidget* page = GetDlgItem(IDC_PDF_PAGE); page != nullptr && m_nPages <= 1) page->setEnabled(false);
  return result;
}

void CPdfPageDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_PDF_PAGE, m_nPage);
  // Each range check directly follows the exchange of its own field, since a failed DDV check
  // returns the focus to the field exchanged last.
  DDV_MinMaxInt(pDX, m_nPage, 1, m_nPages);
  DDX_Text(pDX, IDC_PDF_DPI, m_nDpi);
  DDV_MinMaxInt(pDX, m_nDpi, kMinPdfDpi, kMaxPdfDpi);
}

BOOL RunPdfPageDialog(int nPages, int& nPage, int& nDpi) {
  CPdfPageDlg dialog(nPages);
  // The inner clamp keeps the upper bound at 1 or more, as std::clamp needs, and within 16 bits: 0
  // pages gives 1, 40000 gives 32767.
  dialog.m_nPage = static_cast<std::int16_t>(std::clamp(nPage, 1, std::clamp(nPages, 1, 32767)));
  dialog.m_nDpi = static_cast<std::int16_t>(std::clamp(nDpi, kMinPdfDpi, kMaxPdfDpi));
  if (dialog.DoModal() != IDOK) return FALSE;
  nPage = dialog.m_nPage;
  nDpi = dialog.m_nDpi;
  return TRUE;
}
