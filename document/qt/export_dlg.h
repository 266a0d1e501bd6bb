#pragma once
// Dialog 130 "Export": the format of File > Export (CSV, TSV or JSON), its numbers (full
// precision or the data file's six digits), CR LF line ends, the names of the two columns, and
// whether several curves go to one file or one file each.

#include <QWidget>
#include <string>

#include "document/export.h"
#include "platform/qt/dialog.h"

class CExportDlg : public CDialog {
 public:
  explicit CExportDlg(QWidget* pParent = nullptr);

  // The choices as the dialog opens with them and leaves them.
  ExportOptions Options() const;
  void SetOptions(const ExportOptions& options);

  BOOL m_bCsv = TRUE;
  BOOL m_bTsv = FALSE;
  BOOL m_bJson = FALSE;
  BOOL m_bShortest = TRUE;
  BOOL m_bGeneral = FALSE;
  BOOL m_bCrLf = FALSE;
  std::string m_strXName = "x";
  std::string m_strYName = "y";
  // Several curves go to files of their own, one each, named after the file chosen and the curve.
  BOOL m_bPerCurve = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
