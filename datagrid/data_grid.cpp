/*
 * Keyboard and scroll handling for a grid control whose state is read and written by property name
 * through m_pWindow. OnKeyDown takes over an arrow key only when the move needs a scroll: it
 * scrolls, moves the current cell, then collapses the selection onto it. Scrolls pass through
 * SendScroll, which tries the handlers here before the window's default. For Down and Right,
 * NextNeedsScroll judges from the sizes of the rows or columns whether the next one still fits.
 * The shift flag, set and cleared by the key handlers, suspends all of this while Shift is held.
 */
#include "datagrid/data_grid.h"

#include <vector>

#include "platform/framework/scroll_codes.h"

namespace {

constexpr double kTwipsPerInch = 1440.0;

}  // namespace

// Adds up the fixed entries and those from firstShown to the one after index, converts the sum to
// pixels and compares it with the extent. Take sizes of 250 twips, one fixed entry, firstShown 1,
// index 3, 96 pixels per inch and no bar: 1250 twips give 83 pixels, after is 5, and 1 + 83 + 5 +
// 2 = 91, so an extent of 91 or less needs a scroll.
BOOL NextNeedsScroll(const GridAxis& axis, long index) {
  const long count = static_cast<long>(axis.sizes.size());
  // An index outside the grid counts as size 0, so asking about the last entry, where index + 1 is
  // past the end, reads nothing out of bounds.
  auto size = [&](long i) { return i >= 0 && i < count ? axis.sizes[static_cast<std::size_t>(i)] : 0L; };
  long fixedTwips = 0;
  for (long i = 0; i < axis.fixedCount; ++i) fixedTwips += size(i);
  long shownTwips = 0;
  long after = axis.firstShown;
  for (long i = axis.firstShown; i <= index + 1; ++i) {
    shownTwips += size(i);
    after = i + 1;
  }
  auto pixels =
      static_cast<long>(static_cast<double>(shownTwips + fixedTwips) * axis.pixelsPerInch * (1.0 / kTwipsPerInch));
  if (axis.scrollBarAcross) {
    long allTwips = 0;
    for (long s : axis.sizes) allTwips += s;
    // Twips against pixels, as the grid has always measured it: the bar is counted early.
    if (allTwips > axis.extentPixels) pixels += axis.scrollBarPixels;
  }
  return axis.fixedCount + pixels + after + 2 >= axis.extentPixels ? TRUE : FALSE;
}

// With no window the four accessors give 0, false or an empty string, so the handlers below need
// no null check before using a property.
long CDataGrid::GetNumProperty(std::string_view name, int index) const {
  return m_pWindow != nullptr ? m_pWindow->GetNumProperty(name, index) : 0;
}

bool CDataGrid::SetNumProperty(std::string_view name, long value, int index) {
  return m_pWindow != nullptr && m_pWindow->SetNumProperty(name, value, index);
}

std::string CDataGrid::GetStrProperty(std::string_view name, int index) const {
  return m_pWindow != nullptr ? m_pWindow->GetStrProperty(name, index) : std::string();
}

bool CDataGrid::SetStrProperty(std::string_view name, std::string_view value, int index) {
  return m_pWindow != nullptr && m_pWindow->SetStrProperty(name, value, index);
}

// TRUE means the key was dealt with here, FALSE leaves it to the caller. The Shift key itself is
// noted but also left to the caller.
BOOL CDataGrid::OnKeyDown(UINT nChar) {
  if (nChar == VK_SHIFT) {
    m_bShiftDown = TRUE;
    return FALSE;
  }
  // With Shift down every key is passed on, so CollapseSelection does not undo a selection being
  // extended.
  if (m_bShiftDown) return FALSE;
  switch (nChar) {
    case VK_PRIOR:
      PageKeepingDistance(SB_PAGEUP);
      return TRUE;
    case VK_NEXT:
      PageKeepingDistance(SB_PAGEDOWN);
      return TRUE;
    case VK_UP: {
      const long row = GetNumProperty("Row");
      // Only the top shown row needs help. With Row and TopRow both 5, the scroll makes TopRow 4
      // and Row follows to 4; at row 0 neither goes lower.
      if (row != GetNumProperty("TopRow")) return FALSE;
      SendScroll(true, SB_LINEUP);
      if (row != 0) SetNumProperty("Row", row - 1);
      CollapseSelection();
      return TRUE;
    }
    case VK_DOWN: {
      const long row = GetNumProperty("Row");
      if (!NextRowNeedsScroll(row)) return FALSE;
      SendScroll(true, SB_LINEDOWN);
      // The last row has no successor: with 10 rows, Row stays at 9, though the scroll is still
      // sent and the selection still collapsed.
      if (row != GetNumProperty("Rows") - 1) SetNumProperty("Row", row + 1);
      CollapseSelection();
      return TRUE;
    }
    case VK_LEFT: {
      const long col = GetNumProperty("Col");
      if (col != GetNumProperty("LeftCol")) return FALSE;
      SendScroll(false, SB_LINELEFT);
      if (col != 0) SetNumProperty("Col", col - 1);
      CollapseSelection();
      return TRUE;
    }
    case VK_RIGHT: {
      const long col = GetNumProperty("Col");
      if (!NextColNeedsScroll(col)) return FALSE;
      SendScroll(false, SB_LINERIGHT);
      if (col != GetNumProperty("Cols") - 1) SetNumProperty("Col", col + 1);
      CollapseSelection();
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void CDataGrid::PageKeepingDistance(int nCode) {
  // The distance has to be taken before the scroll changes TopRow. With Row 12 and TopRow 10 it is
  // 2, so if the page brings TopRow to 20, Row becomes 22.
  const long distance = GetNumProperty("Row") - GetNumProperty("TopRow");
  SendScroll(true, nCode);
  // A row outside the grid is refused by the control: the current row then stays.
  const long row = GetNumProperty("TopRow") + distance;
  if (row >= 0 && row < GetNumProperty("Rows")) SetNumProperty("Row", row);
  CollapseSelection();
}

void CDataGrid::OnKeyUp(UINT nChar) {
  if (nChar == VK_SHIFT) m_bShiftDown = FALSE;
}

// Takes only single line steps; page codes return FALSE and so reach the window's default. At
// either end of the grid nothing moves, yet the answer is TRUE, which keeps the default from
// running.
BOOL CDataGrid::OnVScroll(int nCode) {
  if (nCode != SB_LINEUP && nCode != SB_LINEDOWN) return FALSE;
  const long top = GetNumProperty("TopRow");
  if (nCode == SB_LINEUP && top > 0) SetNumProperty("TopRow", top - 1);
  if (nCode == SB_LINEDOWN && top < GetNumProperty("Rows") - 1) SetNumProperty("TopRow", top + 1);
  return TRUE;
}

BOOL CDataGrid::OnHScroll(int nCode) {
  if (nCode != SB_LINELEFT && nCode != SB_LINERIGHT) return FALSE;
  const long left = GetNumProperty("LeftCol");
  if (nCode == SB_LINELEFT && left > 0) SetNumProperty("LeftCol", left - 1);
  if (nCode == SB_LINERIGHT && left < GetNumProperty("Cols") - 1) SetNumProperty("LeftCol", left + 1);
  return TRUE;
}

void CDataGrid::SendScroll(bool bVertical, int nCode) {
  const BOOL handled = bVertical ? OnVScroll(nCode) : OnHScroll(nCode);
  if (!handled && m_pWindow != nullptr) m_pWindow->DefaultScroll(bVertical, nCode);
}

// Reads the current cell afresh, so callers run it after they have moved Row or Col.
void CDataGrid::CollapseSelection() {
  const long row = GetNumProperty("Row");
  const long col = GetNumProperty("Col");
  SetNumProperty("SelEndRow", row);
  SetNumProperty("SelStartRow", row);
  SetNumProperty("SelEndCol", col);
  SetNumProperty("SelStartCol", col);
}

namespace {

// Asks the control once for each row or column, so every Down or Right key checked costs a pass
// over the whole grid.
std::vector<long> Sizes(const CDataGrid& grid, std::string_view property, std::string_view countProperty) {
  const long count = grid.GetNumProperty(countProperty);
  std::vector<long> sizes;
  for (long i = 0; i < count; ++i) sizes.push_back(grid.GetNumProperty(property, static_cast<int>(i)));
  return sizes;
}

}  // namespace

BOOL CDataGrid::NextRowNeedsScroll(long row) {
  if (m_pWindow == nullptr) return FALSE;
  const std::vector<long> heights = Sizes(*this, "RowHeight", "Rows");
  const long bars = GetNumProperty("ScrollBars");
  GridAxis axis;
  axis.extentPixels = GetNumProperty("Height");
  axis.pixelsPerInch = m_pWindow->PixelsPerInchY();
  axis.fixedCount = GetNumProperty("FixedRows");
  axis.firstShown = GetNumProperty("TopRow");
  axis.sizes = heights;
  // The bar that takes height from the rows is the horizontal one, counted for values 2 and 3. The
  // column check counts the vertical bar for 1 and 3, so only 3 affects both.
  axis.scrollBarAcross = bars == 2 || bars == 3;
  axis.scrollBarPixels = m_pWindow->HorizontalScrollBarHeight();
  return NextNeedsScroll(axis, row);
}

BOOL CDataGrid::NextColNeedsScroll(long col) {
  if (m_pWindow == nullptr) return FALSE;
  const std::vector<long> widths = Sizes(*this, "ColWidth", "Cols");
  const long bars = GetNumProperty("ScrollBars");
  GridAxis axis;
  axis.extentPixels = GetNumProperty("Width");
  axis.pixelsPerInch = m_pWindow->PixelsPerInchX();
  axis.fixedCount = GetNumProperty("FixedCols");
  axis.firstShown = GetNumProperty("LeftCol");
  axis.sizes = widths;
  axis.scrollBarAcross = bars == 1 || bars == 3;
  axis.scrollBarPixels = m_pWindow->VerticalScrollBarWidth();
  return NextNeedsScroll(axis, col);
}
