#pragma once
// The Curve menu: New, Rename and Delete Curve, the list of curves with a tick on the current one,
// and whether Follow Curve starts a new curve for each curve it traces (on by default, kept in the
// profile); and the other curves' markers, each in its curve's colour. The document keeps the
// curves (lumbra_doc.h); this asks the user and tells.

#include <QRect>
#include <functional>
#include <string>

#include "platform/framework/types.h"

class CCmdUI;
class CLumbraView;
class QPainter;

class CViewCurves {
 public:
  explicit CViewCurves(CLumbraView& view) : m_view(view) {}

  void OnCurveNew();
  void OnCurveRename();
  void OnCurveDelete();
  void OnUpdateCurveDelete(CCmdUI* pCmdUI);
  BOOL OnCurveSelect(UINT nID);
  void OnUpdateCurveSelect(CCmdUI* pCmdUI);
  void OnCurveFollowNew();
  void OnUpdateCurveFollowNew(CCmdUI* pCmdUI);
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI);

  // Makes curve `index` current, as the list and the toolbar's box do.
  void Select(int index);
  // Whether a Follow Curve click on a curve not yet traced starts a new curve.
  bool FollowStartsNewCurve();
  // Paints the markers of every curve but the current one over `damaged` (contents pixels).
  void DrawOtherCurves(QPainter& dc, const QRect& damaged);

 private:
  // Asks for a name until the document takes it; false when the user cancels.
  bool AskName(UINT caption, const std::string& proposed, const std::function<bool(const std::string&)>& take);

  CLumbraView& m_view;
  bool m_bFollowNewRead = false;
  bool m_bFollowNew = true;
};
