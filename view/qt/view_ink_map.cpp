/*
 * Paints the colour map in place of the picture while the mode is on. A new curve click or a new
 * picture marks the colour table stale, and Draw rebuilds it at the next paint that needs it. Draw
 * then copies map values, not colours, into an 8-bit indexed image and leaves the colouring to the
 * table.
 */
#include "view/qt/view_ink_map.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "document/lumbra_doc.h"
#include "platform/framework/command.h"
#include "resources/resource.h"
#include "view/qt/lumbra_view.h"
#include "view/zoom.h"

void CViewInkMap::OnViewInkMap() {
  CLumbraDoc* doc = m_view.GetDocument();
  if (m_bOn) {
    m_bOn = false;
  } else if (doc != nullptr && doc->m_hDib &&
             (doc->HasColorMap() || (m_view.AskToAnalyze() && doc->EnsureColorMap()))) {
    // In this order, stopping early: no question while a map exists, no build without a Yes.
    m_bOn = true;
  }
  m_view.viewport()->update();
}

void CViewInkMap::OnUpdateViewInkMap(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = m_view.GetDocument();
  const bool enabled = doc != nullptr && doc->m_hDib && !doc->IsBuildingColorMap();
  pCmdUI->Enable(enabled ? TRUE : FALSE);
  // The tick is hidden while the command is disabled, even if m_bOn is still set.
  pCmdUI->SetCheck(enabled && m_bOn ? TRUE : FALSE);
}

bool CViewInkMap::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CViewInkMap> kCommands[] = {
      OnCommand<CViewInkMap>(ID_VIEW_INK_MAP, &CViewInkMap::OnViewInkMap, &CViewInkMap::OnUpdateViewInkMap),
  };
  return DispatchCommand<CViewInkMap>(this, kCommands, nID, pCmdUI);
}

void CViewInkMap::NoteCurveClick(CPoint pixel) {
  m_curveClick = pixel;
  m_bColorsValid = false;
  if (m_bOn) m_view.viewport()->update();
}

// m_colors can keep its old entries, since Draw refills it once m_bColorsValid is false. No
// repaint is requested here.
void CViewInkMap::Forget() {
  m_bOn = false;
  m_curveClick.reset();
  m_bColorsValid = false;
  m_buffer = QImage();
}

bool CViewInkMap::Draw(QPainter& dc, const QRect& damaged) {
  const CLumbraDoc* doc = m_view.GetDocument();
  if (!m_bOn || doc == nullptr || !doc->HasColorMap()) return false;
  const CColorMap& map = *doc->m_pColorMap;
  if (!m_bColorsValid) {
    // Stays empty until a curve is clicked, so the colours then come from the palette and
    // background alone.
    std::optional<InkShares> curve;
    if (m_curveClick) curve = doc->FollowCurveInk(*m_curveClick, m_view.Follow().Settings());
    const std::array<CurveRgb, 256> colors = InkMapColors(doc->ColorMapPalette(), map.Background(), curve);
    m_colors.clear();
    for (const CurveRgb& c : colors) m_colors.push_back(qRgb(c.r, c.g, c.b));
    m_bColorsValid = true;
  }
  // Every window pixel shows the map value of the picture pixel under its centre, as the picture
  // itself is drawn, so the map lies exactly over it at every zoom; only the damaged area is read.
  const ViewZoom zoom = m_view.Zooming().Zoom();
  const QRect shown(0, 0, static_cast<int>(std::min<std::int64_t>(ZoomedLength(map.Width(), zoom), INT32_MAX)),
                    static_cast<int>(std::min<std::int64_t>(ZoomedLength(map.Height(), zoom), INT32_MAX)));
  const QRect area = damaged.intersected(shown);
  // Nothing of the map lies in the damaged part, yet the result is true, so the picture is not
  // painted instead.
  if (area.isEmpty()) return true;
  // The buffer grows and never shrinks: 100 by 200 followed by an area of 300 by 50 gives 300 by
  // 200.
  if (m_buffer.width() < area.width() || m_buffer.height() < area.height()) {
    m_buffer = QImage(std::max(m_buffer.width(), area.width()), std::max(m_buffer.height(), area.height()),
                      QImage::Format_Indexed8);
    if (m_buffer.isNull()) return false;
  }
  // Set at each paint, because a new buffer has no table and a click may have changed the colours.
  m_buffer.setColorTable(m_colors);
  // The picture column for each window column is the same in every row, so it is worked out once.
  // The clamp keeps the index inside the map's row.
  std::vector<int> columns(static_cast<std::size_t>(area.width()));
  for (int i = 0; i < area.width(); ++i) {
    const std::int64_t x = WindowToPicture(area.left() + i, zoom);
    columns[static_cast<std::size_t>(i)] = static_cast<int>(std::clamp<std::int64_t>(x, 0, map.Width() - 1));
  }
  for (int j = 0; j < area.height(); ++j) {
    const std::int64_t y = std::clamp<std::int64_t>(WindowToPicture(area.top() + j, zoom), 0, map.Height() - 1);
    const BYTE* row = map.Row(static_cast<int>(y));
    uchar* out = m_buffer.scanLine(j);
    for (int i = 0; i < area.width(); ++i) out[i] = row[columns[static_cast<std::size_t>(i)]];
  }
  // Just the part filled now is drawn; a larger buffer still holds older pixels beyond it.
  dc.drawImage(area.topLeft(), m_buffer, QRect(0, 0, area.width(), area.height()));
  return true;
}
