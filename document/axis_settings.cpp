#include "document/axis_settings.h"

#include "document/lumbra_doc.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"

void CLumbraDoc::OnAxisSettings() {
  AxisSettings settings;
  settings.ptOrigin = m_ptOrigin;
  settings.ptXLimit = m_ptXLimit;
  settings.ptYLimit = m_ptYLimit;
  settings.dOriginX = m_dOriginX;
  settings.dOriginY = m_dOriginY;
  settings.dXLimit = m_dXLimit;
  settings.dYLimit = m_dYLimit;
  settings.bXLog = m_bXLog;
  settings.bYLog = m_bYLog;

  const BOOL confirmed = Prompt().EditAxisSettings(settings);
  if (confirmed) {
    m_ptOrigin = settings.ptOrigin;
    m_ptXLimit = settings.ptXLimit;
    m_ptYLimit = settings.ptYLimit;
    m_dOriginX = settings.dOriginX;
    m_dOriginY = settings.dOriginY;
    m_dXLimit = settings.dXLimit;
    m_dYLimit = settings.dYLimit;
    m_bXLog = settings.bXLog;
    m_bYLog = settings.bYLog;
  }

  // Confirmed or not, the axis directions follow the stored positions. A limit lying on the origin
  // is moved here, so the views are told afterwards and draw its marker where it now is.
  const CPoint xLimitBefore = m_ptXLimit;
  const CPoint yLimitBefore = m_ptYLimit;
  ComputeAxisAngles();
  if (confirmed || m_ptXLimit != xLimitBefore || m_ptYLimit != yLimitBefore) UpdateAllViews(nullptr, HINT_REPAINT);
}

void CLumbraDoc::OnUpdateAxisSettings(CCmdUI* pCmdUI) { pCmdUI->Enable(m_hDib ? TRUE : FALSE); }
