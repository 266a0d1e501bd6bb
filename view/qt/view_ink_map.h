#pragma once
// View > Ink Map: the picture as the smart modes see it, drawn from the colour map in place of the
// picture: the background white, every other ink a grey by its darkness, and the ink of the curve
// last clicked in Follow Curve red by its share of that curve's colour. It needs the colour map,
// built after the same question as the smart modes.

#include <QImage>
#include <QRect>
#include <optional>

#include "analysis/ink_map.h"
#include "platform/framework/types.h"

class CCmdUI;
class CLumbraView;
class QPainter;

class CViewInkMap {
 public:
  explicit CViewInkMap(CLumbraView& view) : m_view(view) {}

  void OnViewInkMap();
  void OnUpdateViewInkMap(CCmdUI* pCmdUI);
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI);

  // Shown instead of the picture.
  bool On() const { return m_bOn; }
  // The curve of a Follow Curve click: its ink is shown from now on.
  void NoteCurveClick(CPoint pixel);
  // A new picture: the map and the click belong to the one before.
  void Forget();
  // Paints the part `damaged` (contents pixels at the view's zoom); false when there is nothing to
  // paint it from (off, or no colour map), and the picture is painted instead.
  bool Draw(QPainter& dc, const QRect& damaged);

 private:
  CLumbraView& m_view;
  bool m_bOn = false;
  std::optional<CPoint> m_curveClick;
  // The colour table for the map's values, made again after a click.
  bool m_bColorsValid = false;
  QList<QRgb> m_colors;
  // The last painted area's pixels, kept from paint to paint.
  QImage m_buffer;
};
