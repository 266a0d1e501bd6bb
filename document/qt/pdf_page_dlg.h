#pragma once
// Loading a PDF file: which page (when it has more than one) and at what resolution to render it.

#include <QWidget>
#include <cstdint>

#include "platform/qt/dialog.h"

// Dialog 120 "Load PDF Page". Starts at the given page and resolution; on OK hands back a page
// in 1..m_nPages and a resolution in 72..1200 dpi, else the user is told and stays in the dialog.
class CPdfPageDlg : public CDialog {
 public:
  CPdfPageDlg(int nPages, QWidget* pParent = nullptr);

  std::int16_t m_nPage = 1;
  std::int16_t m_nDpi = 300;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  int m_nPages;
};

// Runs the dialog over `nPage` and `nDpi` (clamped into their ranges first). TRUE on OK, with the
// chosen values; FALSE on Cancel, with both unchanged.
BOOL RunPdfPageDialog(int nPages, int& nPage, int& nDpi);
