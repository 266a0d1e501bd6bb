#pragma once
// The grid control of a dialog as CDataGrid sees it: its properties through the platform's handle,
// the screen's resolution and scroll-bar size from its widget, and its keys and scroll requests
// routed to CDataGrid before the control acts on them.

#include <QObject>

#include "datagrid/data_grid.h"
#include "platform/qt/vbx_control.h"

class QWidget;

class CGridWindow : public QObject, public IGridWindow {
 public:
  // Binds `grid` to the custom control behind `widget`; IsAttached() tells whether it is one.
  CGridWindow(QWidget* widget, CDataGrid& grid);
  ~CGridWindow() override;
  bool IsAttached() const { return m_control.Control() != nullptr; }

  long GetNumProperty(std::string_view name, int index = 0) const override;
  bool SetNumProperty(std::string_view name, long value, int index = 0) override;
  std::string GetStrProperty(std::string_view name, int index = 0) const override;
  bool SetStrProperty(std::string_view name, std::string_view value, int index = 0) override;
  int PixelsPerInchX() const override;
  int PixelsPerInchY() const override;
  int HorizontalScrollBarHeight() const override;
  int VerticalScrollBarWidth() const override;
  void DefaultScroll(bool bVertical, int nCode) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CVBControl m_control;
  CDataGrid& m_grid;
};

// The virtual-key code of a Qt key that CDataGrid handles, else 0.
UINT VirtualKeyOf(int qtKey);
