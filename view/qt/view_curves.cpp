/*
 * Turns curve commands into calls on the view's document and paints the curves that are not
 * current. A command enters through OnCmdMsg, whose table pairs handlers with the updaters that
 * enable, tick or hide menu items. Names pass through AskName, which leaves the verdict on them to
 * the document. The document is fetched afresh in each handler; the only state kept here is the
 * follow switch, read from the profile on first need and written back when flipped.
 */
#include "view/qt/view_curves.h"

#include <QPainter>
#include <string>
#include <vector>

#include "document/lumbra_doc.h"
#include "platform/framework/profile.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/win_app.h"
#include "resources/resource.h"
#include "view/markers.h"
#include "view/qt/lumbra_view.h"

namespace {

constexpr std::string_view kCurvesSection = "Curves";
constexpr std::string_view kFollowNewKey = "FollowStartsNewCurve";

// A menu item's text for the n-th curve (from 0): "&1 name" .. "&9 name", "1&0 name", with every
// '&' of the name doubled so that it shows as itself.
std::string ListText(int n, const std::string& name) {
  // Index 0 gives "&1 " and index 8 "&9 "; from index 9 on the prefix is "1&0 ". A first curve
  // named "R&D" thus becomes "&1 R&&D".
  std::string text = n < 9 ? "&" + std::to_string(n + 1) + " " : "1&0 ";
  for (const char c : name) {
    text += c;
    if (c == '&') text += '&';
  }
  return text;
}

}  // namespace

// The callback both tries the name and reports whether it was accepted, so a true result means the
// change has already been made.
bool CViewCurves::AskName(UINT caption, const std::string& proposed,
                          const std::function<bool(const std::string&)>& take) {
  IUserPrompt& prompt = m_view.Context().prompt;
  std::string name = proposed;
  while (true) {
    const std::optional<std::string> answer = prompt.AskText(
        std::string(LoadStringResource(caption)), std::string(LoadStringResource(IDS_CURVE_NAME_LABEL)), name);
    if (!answer) return false;
    // A refused name has been told; the question comes again with it, to be mended.
    if (take(*answer)) return true;
    // The refused text becomes the next proposal, replacing the original one.
    name = *answer;
  }
}

void CViewCurves::OnCurveNew() {
  CLumbraDoc* doc = m_view.GetDocument();
  AskName(IDS_CURVE_NEW_CAPTION, doc->NextCurveName(),
          [&](const std::string& name) { return doc->NewCurve(name) >= 0; });
}

void CViewCurves::OnCurveRename() {
  CLumbraDoc* doc = m_view.GetDocument();
  // Taken before the question, so every retry renames the same curve.
  const int current = doc->CurrentCurve();
  AskName(IDS_CURVE_RENAME_CAPTION, doc->CurveName(current),
          [&](const std::string& name) { return doc->RenameCurve(current, name); });
  doc->UpdateAllViews(nullptr, HINT_REPAINT);
}

void CViewCurves::OnCurveDelete() {
  CLumbraDoc* doc = m_view.GetDocument();
  const int current = doc->CurrentCurve();
  const int points = doc->CurveTable(current).GetPointCount();
  // Points are the user's work: they go only after a Yes. An empty curve goes unasked.
  if (points > 0 && AfxMessageBox(m_view.Context().prompt,
                                  FormatString2(LoadStringResource(IDS_CURVE_DELETE_ASK), doc->CurveName(current),
                                                std::to_string(points)),
                                  MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  doc->DeleteCurve(current);
}

void CViewCurves::OnUpdateCurveDelete(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = m_view.GetDocument();
  // The last remaining curve cannot be deleted from the menu: with one curve the command is grey,
  // with two it is enabled.
  pCmdUI->Enable(doc != nullptr && doc->CurveCount() > 1);
}

BOOL CViewCurves::OnCurveSelect(UINT nID) {
  const CLumbraDoc* doc = m_view.GetDocument();
  // The command's distance from ID_CURVE_FIRST is the curve's index, so the ids must stay
  // consecutive and in list order.
  const int index = static_cast<int>(nID - ID_CURVE_FIRST);
  if (doc == nullptr || index >= doc->CurveCount()) return FALSE;
  Select(index);
  return TRUE;
}

void CViewCurves::OnUpdateCurveSelect(CCmdUI* pCmdUI) {
  const CLumbraDoc* doc = m_view.GetDocument();
  const int index = static_cast<int>(pCmdUI->m_nID - ID_CURVE_FIRST);
  const bool shown = doc != nullptr && index < doc->CurveCount();
  // With three curves, indexes 0 to 2 show and the items from index 3 on are hidden.
  pCmdUI->SetVisible(shown);
  pCmdUI->Enable(shown);
  if (!shown) return;
  pCmdUI->SetText(ListText(index, doc->CurveName(index)).c_str());
  pCmdUI->SetCheck(index == doc->CurrentCurve() ? 1 : 0);
}

void CViewCurves::Select(int index) {
  CLumbraDoc* doc = m_view.GetDocument();
  if (doc == nullptr || index < 0 || index >= doc->CurveCount()) return;
  doc->SelectCurve(index);
}

bool CViewCurves::FollowStartsNewCurve() {
  if (!m_bFollowNewRead) {
    // Set before the read is tried, so a missing or unreadable profile is not tried again and the
    // default stays on.
    m_bFollowNewRead = true;
    const CWinApp* app = m_view.Context().app;
    CProfile profile;
    if (app != nullptr && !app->m_strProfilePath.empty() && profile.Load(app->m_strProfilePath)) {
      // Only the exact text "0" turns the switch off; an absent key leaves it as it was.
      if (const auto text = profile.GetString(kCurvesSection, kFollowNewKey)) m_bFollowNew = *text != "0";
    }
  }
  return m_bFollowNew;
}

void CViewCurves::OnCurveFollowNew() {
  // Reading through the method first makes the flip start from the saved value, and stops a later
  // first read from overwriting the new one.
  m_bFollowNew = !FollowStartsNewCurve();
  // Kept at once, as Follow Curve's settings are: the profile read and written whole.
  const CWinApp* app = m_view.Context().app;
  if (app == nullptr || app->m_strProfilePath.empty()) return;
  CProfile profile;
  // When the load fails nothing is saved, yet the flipped switch still holds in memory.
  if (!profile.Load(app->m_strProfilePath)) return;
  profile.WriteString(kCurvesSection, kFollowNewKey, m_bFollowNew ? "1" : "0");
  profile.Save(app->m_strProfilePath);
}

void CViewCurves::OnUpdateCurveFollowNew(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(FollowStartsNewCurve() ? 1 : 0);
}

void CViewCurves::DrawOtherCurves(QPainter& dc, const QRect& damaged) {
  const CLumbraDoc* doc = m_view.GetDocument();
  // Built once around (0, 0), so each run's x and y serve as offsets to add to a point's position.
  if (doc == nullptr) return;
  // Markers keep their screen size: the same runs around each point's screen pixel.
  const std::vector<PixelRun> runs = OtherCurveMarkerRuns(CPoint());
  for (int c = 0; c < doc->CurveCount(); ++c) {
    if (c == doc->CurrentCurve()) continue;
    const CurveColor color = doc->CurveColorOf(c);
    const QColor pen(color.r, color.g, color.b);
    const CurveTableRef table = doc->CurveTable(c);
    // Both limits are checked, so a point without a stored pixel position is never looked up.
    for (int i = 0; i < table.GetPointCount() && i < table.pixelPositions.GetSize(); ++i) {
      const QPoint at = m_view.Zooming().PixelToContents(table.pixelPositions.GetAt(i));
      // Markers wholly outside the damaged area are skipped before any of their runs are filled.
      if (!PointMarkerBounds(at).intersects(damaged)) continue;
      for (const PixelRun& run : runs) {
        // A run is one pixel thick: at x 100, a horizontal run with offset -2 and length 5 fills
        // columns 98 to 102.
        dc.fillRect(QRect(at.x() + run.x, at.y() + run.y, run.vertical ? 1 : run.length, run.vertical ? run.length : 1),
                    pen);
      }
    }
  }
}

bool CViewCurves::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  // One range entry serves the whole curve list, which is why its handler takes the id.
  static constexpr CommandEntry<CViewCurves> kCommands[] = {
      OnCommand<CViewCurves>(ID_CURVE_NEW, &CViewCurves::OnCurveNew),
      OnCommand<CViewCurves>(ID_CURVE_RENAME, &CViewCurves::OnCurveRename),
      OnCommand<CViewCurves>(ID_CURVE_DELETE, &CViewCurves::OnCurveDelete, &CViewCurves::OnUpdateCurveDelete),
      OnCommand<CViewCurves>(ID_CURVE_FOLLOW_NEW, &CViewCurves::OnCurveFollowNew, &CViewCurves::OnUpdateCurveFollowNew),
      OnCommandRange<CViewCurves>(ID_CURVE_FIRST, ID_CURVE_LAST, &CViewCurves::OnCurveSelect,
                                  &CViewCurves::OnUpdateCurveSelect),
  };
  return DispatchCommand<CViewCurves>(this, kCommands, nID, pCmdUI);
}
