#pragma once
// Mode > Follow Curve Settings: the colour tolerance, the largest gap and the spacing (pixels, or
// an X step in plot units), each checked against its bounds on OK.

#include <QWidget>
#include <cstdint>

#include "analysis/follow_curve.h"
#include "platform/qt/dialog.h"

class CFollowSettingsDlg : public CDialog {
 public:
  explicit CFollowSettingsDlg(const FollowCurveSettings& settings, QWidget* pParent = nullptr);
  // The settings as the dialog holds them (after OK, as confirmed).
  FollowCurveSettings Settings() const;

  std::int16_t m_nTolerance = 0;
  std::int16_t m_nGap = 0;
  std::int16_t m_nSpacing = 0;
  BOOL m_bByX = FALSE;
  double m_dXStep = 1.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
