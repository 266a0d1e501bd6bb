#pragma once
// What the Edit Data dialog's table operations and the grid's keyboard handling need of the grid
// component: its named properties (rows and columns count from 0; "Text" is the current cell's
// text), and, for the scroll arithmetic, the screen the grid is shown on.

#include <string>
#include <string_view>

class IGridControl {
 public:
  virtual ~IGridControl() = default;
  // Unknown properties read as 0 or ""; a refused value changes nothing and gives false.
  virtual long GetNumProperty(std::string_view name, int index = 0) const = 0;
  virtual bool SetNumProperty(std::string_view name, long value, int index = 0) = 0;
  virtual std::string GetStrProperty(std::string_view name, int index = 0) const = 0;
  virtual bool SetStrProperty(std::string_view name, std::string_view value, int index = 0) = 0;
};

// The grid's window: its properties, the screen's resolution and scroll-bar sizes, and the
// control's own handling of a scroll request.
class IGridWindow : public IGridControl {
 public:
  virtual int PixelsPerInchX() const = 0;
  virtual int PixelsPerInchY() const = 0;
  // The system's height of a horizontal scroll bar and width of a vertical one, in pixels.
  virtual int HorizontalScrollBarHeight() const = 0;
  virtual int VerticalScrollBarWidth() const = 0;
  // The control's default processing of a scroll code (SB_* of platform/framework/scroll_codes.h).
  virtual void DefaultScroll(bool bVertical, int nCode) = 0;
};

// The current cell's text: "Row" and "Col" select the cell that "Text" reads and writes.
std::string GetCellText(IGridControl& grid, long row, long col);
void SetCellText(IGridControl& grid, long row, long col, std::string_view text);
void SetCurrentCell(IGridControl& grid, long row, long col);
