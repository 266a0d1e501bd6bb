/*
 * Carries the export choices between ExportOptions and the dialog's controls: SetOptions fills the
 * members, DoDataExchange moves them to or from the controls, and Options gathers them again. The
 * per-curve box has no place in ExportOptions, so callers handle m_bPerCurve themselves.
 */
#include "document/qt/export_dlg.h"

#include "resources/resource.h"
#include "resources/resource_tables.h"

CExportDlg::CExportDlg(QWidget* pParent) : CDialog(IDD_EXPORT, pParent) {}

void CExportDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_EXPORT_CSV, m_bCsv);
  DDX_Check(pDX, IDC_EXPORT_TSV, m_bTsv);
  DDX_Check(pDX, IDC_EXPORT_JSON, m_bJson);
  DDX_Check(pDX, IDC_EXPORT_SHORTEST, m_bShortest);
  DDX_Check(pDX, IDC_EXPORT_GENERAL, m_bGeneral);
  DDX_Check(pDX, IDC_EXPORT_CRLF, m_bCrLf);
  DDX_Text(pDX, IDC_EXPORT_X_NAME, m_strXName);
  DDX_Text(pDX, IDC_EXPORT_Y_NAME, m_strYName);
  DDX_Check(pDX, IDC_EXPORT_PER_CURVE, m_bPerCurve);
}

ExportOptions CExportDlg::Options() const {
  ExportOptions options;
  // JSON is tested before TSV, and CSV is what remains, so one format results whatever the flags
  // hold; m_bCsv itself is not read.
  options.format = m_bJson ? ExportFormat::kJson : m_bTsv ? ExportFormat::kTsv : ExportFormat::kCsv;
  options.numbers = m_bGeneral ? ExportNumbers::kGeneral : ExportNumbers::kShortest;
  options.crlf = m_bCrLf != FALSE;
  options.xName = m_strXName;
  options.yName = m_strYName;
  return options;
}

void CExportDlg::SetOptions(const ExportOptions& options) {
  m_bCsv = options.format == ExportFormat::kCsv;
  m_bTsv = options.format == ExportFormat::kTsv;
  m_bJson = options.format == ExportFormat::kJson;
  m_bGeneral = options.numbers == ExportNumbers::kGeneral;
  // Set as the opposite of m_bGeneral, so exactly one of the two is ticked.
  m_bShortest = !m_bGeneral;
  m_bCrLf = options.crlf;
  m_strXName = options.xName;
  m_strYName = options.yName;
}
