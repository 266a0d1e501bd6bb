// The document's line trace: the walk along the ink is analysis/line_trace; the document adds its
// positions as one undoable batch.

#include <cstdint>

#include "analysis/line_trace.h"
#include "document/lumbra_doc.h"
#include "platform/framework/user_prompt.h"

double CLumbraDoc::GetXAxisAngle() const { return XAxisAngle(m_ptOrigin, m_ptXLimit); }

double CLumbraDoc::GetTraceDirection(const CTraceList& list, int nDir) const {
  return TraceDirection(list, nDir, GetXAxisAngle());
}

BOOL CLumbraDoc::IsInTrace(const CTraceList& list, CPoint pt) const { return list.Contains(pt) ? TRUE : FALSE; }

BOOL CLumbraDoc::TraceLine(CPoint point) {
  const CWaitCursor waitCursor(Prompt());
  if (!HasColorMap()) return FALSE;
  const CTraceList list = ::TraceLine(*m_pColorMap, point, GetXAxisAngle());
  if (list.IsEmpty()) return FALSE;
  AddTracedPoints(list);
  return TRUE;
}

void CLumbraDoc::AddTracedPoints(const CTraceList& list) {
  m_nLastAdded = 0;
  for (const CPoint& pt : list) {
    AppendPoint(pt);
    // New and Exit must ask before discarding a trace, as they do for a single point.
    SetModifiedFlag(TRUE);
    // Undo's count is 16 bits: of a batch longer than that, Undo removes the last 32767 points.
    if (m_nLastAdded < INT16_MAX) m_nLastAdded = static_cast<std::int16_t>(m_nLastAdded + 1);
  }
}
