/*
 * Carries the follow-curve settings into the dialog's fields and back, clamping them on both ways.
 * In between, DoDataExchange moves the values between fields and controls, and when saving it
 * reports a value out of bounds and fails the exchange.
 */
#include "view/qt/follow_settings_dlg.h"

#include <cmath>
#include <string>

#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"

namespace {

// The range message with its two bounds in place of the two "%d".
std::string RangeMessage(int low, int high) {
  std::string text(LoadStringResource(IDS_FOLLOW_RANGE));
  // Each pass replaces the first "%d" still left, so the low bound must come first; a text with
  // fewer placeholders is left as it is.
  for (const int bound : {low, high}) {
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(bound));
  }
  return text;
}

void CheckRange(CDataExchange* pDX, std::int16_t value, int low, int high) {
  // Both bounds are allowed values. Filling the controls is never checked, only reading them back.
  if (pDX->m_bSaveAndValidate && (value < low || value > high)) {
    AfxMessageBox(RangeMessage(low, high));
    pDX->Fail();
  }
}

}  // namespace

CFollowSettingsDlg::CFollowSettingsDlg(const FollowCurveSettings& settings, QWidget* pParent)
    : CDialog(IDD_FOLLOW_SETTINGS, pParent) {
  // Clamping comes before the casts, so that the narrowing to 16 bits works on bounded settings
  // rather than on whatever the caller passed.
  const FollowCurveSettings s = ClampFollowSettings(settings);
  m_nTolerance = static_cast<std::int16_t>(s.colorTolerance);
  m_nGap = static_cast<std::int16_t>(s.largestGap);
  m_nSpacing = static_cast<std::int16_t>(s.spacingPixels);
  m_bByX = s.spacingByX ? TRUE : FALSE;
  m_dXStep = s.xStep;
}

FollowCurveSettings CFollowSettingsDlg::Settings() const {
  FollowCurveSettings s;
  s.colorTolerance = m_nTolerance;
  s.largestGap = m_nGap;
  s.spacingPixels = m_nSpacing;
  s.spacingByX = m_bByX != FALSE;
  s.xStep = m_dXStep;
  // The fields are public and can be set without passing through DoDataExchange, hence the second
  // clamp.
  return ClampFollowSettings(s);
}

void CFollowSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_FOLLOW_TOLERANCE, m_nTolerance);
  // A check has to follow its own DDX_Text, which is what brings the typed value into the field.
  CheckRange(pDX, m_nTolerance, kFollowToleranceMin, kFollowToleranceMax);
  DDX_Text(pDX, IDC_FOLLOW_GAP, m_nGap);
  CheckRange(pDX, m_nGap, kFollowGapMin, kFollowGapMax);
  DDX_Text(pDX, IDC_FOLLOW_SPACING, m_nSpacing);
  CheckRange(pDX, m_nSpacing, kFollowSpacingMin, kFollowSpacingMax);
  DDX_Check(pDX, IDC_FOLLOW_BY_X, m_bByX);
  DDX_Text(pDX, IDC_FOLLOW_XSTEP, m_dXStep);
  // Written as a negated test so that NaN is refused too, as are 0, negative steps and infinity.
  // The step is checked even when spacing by X is switched off.
  if (pDX->m_bSaveAndValidate && !(m_dXStep > 0.0 && std::isfinite(m_dXStep))) {
    AfxMessageBox(IDS_FOLLOW_STEP);
    pDX->Fail();
  }
}
