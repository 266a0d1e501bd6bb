// Mode > Follow Curve and its settings. The mode needs the colour map, built after the same
// question as the other smart modes, and excludes them; the settings live in the profile.

#include "analysis/follow_settings.h"
#include "document/lumbra_doc.h"
#include "platform/framework/profile.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/win_app.h"
#include "resources/resource.h"
#include "view/qt/follow_settings_dlg.h"
#include "view/qt/lumbra_view.h"

void CLumbraView::OnModeFollowCurve() {
  if (m_bFollowMode) {
    m_bFollowMode = FALSE;
  } else {
    // In this order, stopping early: no question while a map exists, no build without a Yes.
    CLumbraDoc* doc = GetDocument();
    if (doc->HasColorMap() || (AskToAnalyze() && doc->EnsureColorMap())) {
      m_bFollowMode = TRUE;
      m_bCentroidMode = FALSE;
      m_bAutoLineMode = FALSE;
    }
  }
  OnSetCursor();
}

void CLumbraView::OnUpdateModeFollowCurve(CCmdUI* pCmdUI) {
  // During a build the map it would switch to is not there yet.
  const CLumbraDoc* doc = GetDocument();
  if (m_bYLimitSet && (doc == nullptr || !doc->IsBuildingColorMap())) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_bFollowMode);
  } else {
    pCmdUI->Enable(FALSE);
  }
}

const FollowCurveSettings& CLumbraView::FollowSettings() {
  if (!m_bFollowSettingsRead) {
    m_bFollowSettingsRead = true;
    const CWinApp* app = AfxGetApp();
    CProfile profile;
    // A missing or unreadable profile leaves the defaults.
    if (app != nullptr && !app->m_strProfilePath.empty() && profile.Load(app->m_strProfilePath)) {
      m_followSettings = LoadFollowSettings(profile);
    }
  }
  return m_followSettings;
}

void CLumbraView::OnModeFollowSettings() {
  CFollowSettingsDlg dlg(FollowSettings(), this);
  if (dlg.DoModal() != IDOK) return;
  m_followSettings = dlg.Settings();
  // Kept at once: the profile is read and written whole, other programs' lines and the recent
  // files included, and an unreadable profile is not replaced.
  const CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_strProfilePath.empty()) return;
  CProfile profile;
  if (!profile.Load(app->m_strProfilePath)) return;
  SaveFollowSettings(profile, m_followSettings);
  profile.Save(app->m_strProfilePath);
}
