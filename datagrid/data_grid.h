#pragma once
// CDataGrid: the Edit Data dialog's grid with its own keyboard and scrolling. It sees the grid
// control's keys and scroll requests before the control does and steps in at the edge of the view:
// an arrow key that would leave the view first scrolls by one row or column, Page Up and Page
// Down keep the current cell at its distance from the top, and a scroll-bar arrow moves by exactly
// one row or column. While Shift is held it passes every key on, so Shift with the arrows extends
// the selection the control's own way. Whatever it does not handle goes to the control unchanged.

#include <span>
#include <string>
#include <string_view>

#include "datagrid/grid_access.h"
#include "platform/framework/resource_types.h"
#include "platform/framework/types.h"

// One direction of the grid, as NextRowNeedsScroll and NextColNeedsScroll read it.
struct GridAxis {
  long extentPixels = 0;         // "Height" or "Width"
  int pixelsPerInch = 96;        // the screen's, in that direction
  long fixedCount = 0;           // "FixedRows" or "FixedCols"
  long firstShown = 0;           // "TopRow" or "LeftCol"
  std::span<const long> sizes;   // "RowHeight" or "ColWidth" of every row or column, twips
  bool scrollBarAcross = false;  // "ScrollBars" allows the bar that this direction allows for
  int scrollBarPixels = 0;       // the system's size of that bar
};

// TRUE when the row (column) after `index` would not be fully visible.
//   F = the fixed sizes, V = the sizes from the first shown through index + 1 (twips);
//   P = (V + F) pixels at the screen's resolution, truncated, plus the bar when one may show and
//       the sum of all sizes (twips, as they are) exceeds the extent (pixels);
//   J = index + 2, the number after the last one summed (or the first shown when that is later);
//   TRUE when fixed + P + J + 2 >= extent.
BOOL NextNeedsScroll(const GridAxis& axis, long index);

class CDataGrid : public IGridControl {
 public:
  CDataGrid() = default;
  CDataGrid(const CDataGrid&) = delete;
  CDataGrid& operator=(const CDataGrid&) = delete;

  // The control's window; not owned.
  void Attach(IGridWindow* pWindow) { m_pWindow = pWindow; }
  IGridWindow* Window() const { return m_pWindow; }

  // The control's properties, through the attached window.
  long GetNumProperty(std::string_view name, int index = 0) const override;
  bool SetNumProperty(std::string_view name, long value, int index = 0) override;
  std::string GetStrProperty(std::string_view name, int index = 0) const override;
  bool SetStrProperty(std::string_view name, std::string_view value, int index = 0) override;

  // A key went down (a virtual-key code): TRUE when handled here, FALSE when the control is to
  // handle it (Shift is noted and still passed on).
  BOOL OnKeyDown(UINT nChar);
  // A key came up; the control gets every key-up.
  void OnKeyUp(UINT nChar);
  // A scroll request: TRUE when handled here (line steps), FALSE for the control.
  BOOL OnVScroll(int nCode);
  BOOL OnHScroll(int nCode);
  // Sends a scroll request to the grid's own window: through the handlers above, then the control.
  void SendScroll(bool bVertical, int nCode);

  // The selection becomes the current cell alone.
  void CollapseSelection();
  virtual BOOL NextRowNeedsScroll(long row);
  virtual BOOL NextColNeedsScroll(long col);

  BOOL m_bShiftDown = FALSE;

 private:
  void PageKeepingDistance(int nCode);
  IGridWindow* m_pWindow = nullptr;
};
