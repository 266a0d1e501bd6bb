#include "view/qt/view_follow.h"

#include "analysis/follow_settings.h"
#include "document/lumbra_doc.h"
#include "platform/framework/profile.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/win_app.h"
#include "resources/resource.h"
#include "view/qt/follow_settings_dlg.h"
#include "view/qt/lumbra_view.h"

void CViewFollow::OnModeFollowCurve() {
  if (m_view.m_bFollowMode) {
    m_view.m_bFollowMode = FALSE;
  } else {
    // In this order, stopping early: no question while a map exists, no build without a Yes.
    CLumbraDoc* doc = m_view.GetDocument();
    if (doc->HasColorMap() || (m_view.AskToAnalyze() && doc->EnsureColorMap())) {
      m_view.m_bFollowMode = TRUE;
      m_view.m_bCentroidMode = FALSE;
      m_view.m_bAutoLineMode = FALSE;
    }
  }
  m_view.OnSetCursor();
}

void CViewFollow::OnUpdateModeFollowCurve(CCmdUI* pCmdUI) {
  // During a build the map it would switch to is not there yet.
  const CLumbraDoc* doc = m_view.GetDocument();
  if (m_view.m_bYLimitSet && (doc == nullptr || !doc->IsBuildingColorMap())) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_view.m_bFollowMode);
  } else {
    // A grey item shows no tick, whatever mode was on before.
    pCmdUI->Enable(FALSE);
    pCmdUI->SetCheck(FALSE);
  }
}

const FollowCurveSettings& CViewFollow::Settings() {
  if (!m_bFollowSettingsRead) {
    m_bFollowSettingsRead = true;
    const CWinApp* app = m_view.Context().app;
    CProfile profile;
    // A missing or unreadable profile leaves the defaults.
    if (app != nullptr && !app->m_strProfilePath.empty() && profile.Load(app->m_strProfilePath)) {
      m_followSettings = LoadFollowSettings(profile);
    }
  }
  return m_followSettings;
}

void CViewFollow::OnModeFollowSettings() {
  CFollowSettingsDlg dlg(Settings(), &m_view);
  if (dlg.DoModal() != IDOK) return;
  m_followSettings = dlg.Settings();
  // Kept at once: the profile is read and written whole, other programs' lines and the recent
  // files included, and an unreadable profile is not replaced.
  const CWinApp* app = m_view.Context().app;
  if (app == nullptr || app->m_strProfilePath.empty()) return;
  CProfile profile;
  if (!profile.Load(app->m_strProfilePath)) return;
  SaveFollowSettings(profile, m_followSettings);
  profile.Save(app->m_strProfilePath);
}

bool CViewFollow::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CViewFollow> kCommands[] = {
      OnCommand<CViewFollow>(ID_MODE_FOLLOW, &CViewFollow::OnModeFollowCurve, &CViewFollow::OnUpdateModeFollowCurve),
      OnCommand<CViewFollow>(ID_MODE_FOLLOW_SETTINGS, &CViewFollow::OnModeFollowSettings),
  };
  return DispatchCommand<CViewFollow>(this, kCommands, nID, pCmdUI);
}
