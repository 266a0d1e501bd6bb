#pragma once
// Help > About SCRIVEL: dialog 100 with the program icon, the version and OK.

#include "resources/resource_tables.h"
#include "platform/qt/dialog.h"

class CAboutDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* pParent = nullptr) : CDialog(IDD_ABOUTBOX, pParent) {}
};
