#pragma once
// Help > About SCRIVEL: dialog 100 with the program icon, the version and OK.

#include "platform/qt/dialog.h"
#include "resources/resource_tables.h"

class CAboutDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* pParent = nullptr) : CDialog(IDD_ABOUTBOX, pParent) {}
};
