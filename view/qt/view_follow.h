#pragma once
// Follow Curve's tool: Mode > Follow Curve and its settings. The mode needs the colour map, built
// after the same question as the other smart modes, and excludes them; the settings live in the
// profile. The mode's flag is the view's, beside the other modes that the right click dispatches on.

#include "analysis/follow_curve.h"
#include "platform/framework/types.h"

class CCmdUI;
class CLumbraView;

class CViewFollow {
 public:
  explicit CViewFollow(CLumbraView& view) : m_view(view) {}

  void OnModeFollowCurve();
  void OnUpdateModeFollowCurve(CCmdUI* pCmdUI);
  // The settings dialog; on OK the settings are kept in the profile.
  void OnModeFollowSettings();
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI);
  // The settings, read from the profile the first time they are needed.
  const FollowCurveSettings& Settings();

 private:
  CLumbraView& m_view;
  FollowCurveSettings m_followSettings;
  bool m_bFollowSettingsRead = false;
};
