#pragma once
// The calibration steps' dialogs: after each of the three calibration clicks the user types the
// plot coordinate(s) of the clicked point. Each starts at 0 and hands its value(s) back on OK.

#include <QWidget>

#include "platform/qt/dialog.h"

// Dialog 102 "Origin X and Y".
class COriginDlg : public CDialog {
 public:
  explicit COriginDlg(QWidget* pParent = nullptr);

  double m_dOriginX = 0.0;
  double m_dOriginY = 0.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// Dialog 103 "X Axis Limit".
class CXLimitDlg : public CDialog {
 public:
  explicit CXLimitDlg(QWidget* pParent = nullptr);

  double m_dValue = 0.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// Dialog 104 "Y Axis Limit".
class CYLimitDlg : public CDialog {
 public:
  explicit CYLimitDlg(QWidget* pParent = nullptr);

  double m_dValue = 0.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
