/*
 * Keeps several named curves in one document, with one of them live at a time. The live curve's
 * points, paths and modified state are in the document's own members, while the others wait in
 * their entries of m_curves. SelectCurve exchanges the two, and creating a curve, deleting the
 * live one and asking about unsaved curves all go through it. Code that wants a curve by index
 * therefore has to ask first whether it is the live one, as CurveTable does.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "document/lumbra_doc.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"

namespace {

DocumentCurve FirstCurve() { return DocumentCurve(std::string(kFirstCurveName), kCurveColors[0]); }

}  // namespace

int CLumbraDoc::FindCurve(std::string_view name) const {
  for (std::size_t i = 0; i < m_curves.size(); ++i) {
    if (m_curves[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

CurveTableRef CLumbraDoc::CurveTable(int index) const {
  if (index == m_nCurrentCurve) return {m_xValues, m_yValues, m_pixelPositions};
  const DocumentCurve& curve = m_curves[static_cast<std::size_t>(index)];
  return {curve.xValues, curve.yValues, curve.pixelPositions};
}

int CLumbraDoc::NewCurve(const std::string& name) {
  if (name.empty()) {
    AfxMessageBox(Prompt(), IDS_CURVE_NAME_EMPTY);
    return -1;
  }
  if (FindCurve(name) >= 0) {
    AfxMessageBox(Prompt(), AfxFormatString1(IDS_CURVE_NAME_TAKEN, name));
    return -1;
  }
  constexpr std::size_t kColors = std::size(kCurveColors);
  // This choice by count stands only when every colour is already in use; otherwise the loop below
  // takes the first free one in palette order, so a deleted curve's colour can be used again.
  CurveColor color = kCurveColors[m_curves.size() % kColors];
  for (const CurveColor& candidate : kCurveColors) {
    if (std::none_of(m_curves.begin(), m_curves.end(), [&](const DocumentCurve& c) { return c.color == candidate; })) {
      color = candidate;
      break;
    }
  }
  m_curves.push_back(DocumentCurve(name, color));
  const int index = CurveCount() - 1;
  SelectCurve(index);
  return index;
}

bool CLumbraDoc::RenameCurve(int index, const std::string& name) {
  if (name.empty()) {
    AfxMessageBox(Prompt(), IDS_CURVE_NAME_EMPTY);
    return false;
  }
  // A curve may be given the name it already has; only a different curve holding it is a refusal.
  const int holder = FindCurve(name);
  if (holder >= 0 && holder != index) {
    AfxMessageBox(Prompt(), AfxFormatString1(IDS_CURVE_NAME_TAKEN, name));
    return false;
  }
  m_curves[static_cast<std::size_t>(index)].name = name;
  return true;
}

bool CLumbraDoc::DeleteCurve(int index) {
  if (CurveCount() == 1) {
    AfxMessageBox(Prompt(), IDS_CURVE_ONLY_ONE);
    return false;
  }
  const bool hadPoints = CurveTable(index).GetPointCount() > 0;
  if (index == m_nCurrentCurve) {
    // The live table is the one removed: the neighbour's is swapped in first.
    SelectCurve(index > 0 ? index - 1 : 1);
  }
  m_curves.erase(m_curves.begin() + index);
  // Indexes above the erased one move down. Deleting live curve 0 has selected 1, which becomes 0
  // here; deleting live curve 2 has selected 1, which stays.
  if (index < m_nCurrentCurve) --m_nCurrentCurve;
  // Points gone are a change the files on disk do not have yet.
  if (hadPoints) SetModifiedFlag(TRUE);
  UpdateAllViews(nullptr, HINT_REPAINT);
  return true;
}

void CLumbraDoc::SelectCurve(int index) {
  if (index == m_nCurrentCurve) return;
  DocumentCurve& from = m_curves[static_cast<std::size_t>(m_nCurrentCurve)];
  DocumentCurve& to = m_curves[static_cast<std::size_t>(index)];
  // The first three swaps park the live table in its own entry; the next three bring in the chosen
  // one, and what the old entry held goes to the new entry.
  std::swap(from.xValues, m_xValues);
  std::swap(from.yValues, m_yValues);
  std::swap(from.pixelPositions, m_pixelPositions);
  std::swap(to.xValues, m_xValues);
  std::swap(to.yValues, m_yValues);
  std::swap(to.pixelPositions, m_pixelPositions);
  // The data file and its modified flag belong to the table too; the title stays the document's.
  from.dataPath = std::exchange(m_strPathName, std::exchange(to.dataPath, {}));
  from.writtenPath = std::exchange(m_strWrittenPath, std::exchange(to.writtenPath, {}));
  // Read before the next line gives the document's flag to the curve coming in.
  from.unsaved = IsModified() != FALSE;
  SetModifiedFlag(to.unsaved || m_bPastedPictureUnsaved);
  // The live curve's state is now in the document's flag; OtherCurvesUnsaved passes over its
  // entry.
  to.unsaved = false;
  m_nCurrentCurve = index;
  // Undo and a Follow Curve join belong to the table they were made on.
  m_nLastAdded = 0;
  m_nFollowBatch = 0;
  m_nFollowTable = -1;
  m_followPoints.clear();
  m_followBeforeJoin.reset();
  m_nFollowStartedFrom = -1;
  m_followRenamedFrom.reset();
  UpdateAllViews(nullptr, HINT_REPAINT);
}

void CLumbraDoc::ResetCurves() {
  m_curves.clear();
  m_curves.push_back(FirstCurve());
  m_nCurrentCurve = 0;
}

bool CLumbraDoc::HasOnlyFirstCurve() const {
  return m_curves.size() == 1 && m_curves[0].name == kFirstCurveName && m_curves[0].color == kCurveColors[0];
}

std::string CLumbraDoc::NextCurveName() const {
  // With two curves the first try is Curve 3; if a rename has taken that, Curve 4 follows.
  for (int n = CurveCount() + 1;; ++n) {
    std::string name = "Curve " + std::to_string(n);
    if (FindCurve(name) < 0) return name;
  }
}

bool CLumbraDoc::OtherCurvesUnsaved() const {
  for (int c = 0; c < CurveCount(); ++c) {
    if (c != m_nCurrentCurve && m_curves[static_cast<std::size_t>(c)].unsaved) return true;
  }
  return false;
}

void CLumbraDoc::MarkAllCurvesSaved() {
  for (DocumentCurve& curve : m_curves) curve.unsaved = false;
  SetModifiedFlag(FALSE);
}

BOOL CLumbraDoc::SaveModified() {
  if (!OtherCurvesUnsaved()) return CDocument::SaveModified();
  const int start = m_nCurrentCurve;
  // The current curve first, then the others in their order; each is asked about by its name.
  std::vector<int> order{start};
  for (int c = 0; c < CurveCount(); ++c) {
    if (c != start) order.push_back(c);
  }
  for (const int c : order) {
    // SelectCurve changes the live curve as the loop goes on, so where to read the flag is decided
    // anew each time.
    const bool unsaved = c == m_nCurrentCurve ? IsModified() != FALSE : m_curves[static_cast<std::size_t>(c)].unsaved;
    if (!unsaved) continue;
    SelectCurve(c);
    const int answer = AfxMessageBox(Prompt(), AfxFormatString1(AFX_IDP_ASK_TO_SAVE, CurveName(c)),
                                     MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDYES && DoFileSave()) continue;
    if (answer == IDNO) continue;
    // Reached on Cancel, and also on Yes when the save did not go through; the curve that was live
    // at the start is made live again.
    SelectCurve(start);
    return FALSE;
  }
  SelectCurve(start);
  return TRUE;
}
