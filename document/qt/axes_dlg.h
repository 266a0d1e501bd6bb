#pragma once
// Dialog 105 "Plot Axes Settings": the whole calibration for review, with a "Log Axis" box per
// axis that is offered only while both of that axis's values are above 0.

#include <QWidget>
#include <cstdint>

#include "document/axis_settings.h"
#include "platform/qt/control_wnd.h"
#include "platform/qt/dialog.h"

class CAxesDlg : public CDialog {
 public:
  explicit CAxesDlg(QWidget* pParent = nullptr);

  // Bound to their controls by the first exchange.
  CEdit m_editOriginY;
  CEdit m_editOriginX;
  CEdit m_editYLimit;
  CEdit m_editXLimit;
  CButton m_checkXLog;
  CButton m_checkYLog;

  double m_dOriginY = 0.0;
  std::int16_t m_nOriginPixY = 0;
  std::int16_t m_nOriginPixX = 0;
  double m_dXLimit = 0.0;
  std::int16_t m_nXLimitPixX = 0;
  std::int16_t m_nXLimitPixY = 0;
  double m_dYLimit = 0.0;
  std::int16_t m_nYLimitPixX = 0;
  std::int16_t m_nYLimitPixY = 0;
  double m_dOriginX = 0.0;
  BOOL m_bYLog = FALSE;
  BOOL m_bXLog = FALSE;

  // A value field changed: when all four texts are whole numbers, the boxes follow them.
  void OnValueChanged();
  // Offers each axis's box (ticked as its flag says) or takes it away (flag and tick cleared).
  void UpdateEnabling(double originX, double xLimit, double originY, double yLimit);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// The Axis Settings editor of the program: runs the dialog, owned by the main window, on
// `settings`. TRUE when the user pressed OK; `settings` then holds the dialog's values.
BOOL RunAxesDialog(AxisSettings& settings);
