#pragma once
// Dialog 106 "Edit Data": the table of points in a two-column grid, the working copy of the
// document's lists until OK rewrites them; and dialog 108 "Change Data", the editor of one value.

#include <QWidget>
#include <memory>
#include <span>

#include "datagrid/data_grid.h"
#include "datagrid/data_table.h"
#include "document/double_array.h"
#include "platform/qt/control_wnd.h"
#include "platform/qt/dialog.h"

class CGridWindow;

class CEditDataDlg : public CDialog {
 public:
  // The lists are the document's; OK rewrites them, Cancel leaves them alone.
  CEditDataDlg(CDoubleArray* pXValues, CDoubleArray* pYValues, QWidget* pParent = nullptr);
  ~CEditDataDlg() override;

  CDoubleArray* m_pXValues;
  CDoubleArray* m_pYValues;
  CDataGrid m_grid;

  // The buttons beside the grid, and a double click in it.
  void OnEditValue();
  void OnDeleteRow();
  void OnClearAll();
  void OnCopy();
  void OnDblClickGrid();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
  void OnVbxEvent(int id, UINT eventCode, std::span<const long> arguments) override;

 private:
  std::unique_ptr<CGridWindow> m_pGridWindow;
  // The numbers behind the cells, so that OK keeps every digit of the values nobody edited.
  CCellValues m_cellValues;
};

class CChangeDataDlg : public CDialog {
 public:
  explicit CChangeDataDlg(QWidget* pParent = nullptr);

  CStatic m_staticOld;
  double m_dNewValue = 0.0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// The Edit > Data editor of the program: the dialog, owned by the main window, on the two lists.
BOOL RunEditDataDialog(CDoubleArray* pXValues, CDoubleArray* pYValues);
