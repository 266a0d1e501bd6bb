/*
 * Runs the modal Edit Data dialog over the caller's two lists, with a smaller dialog for changing
 * one value. Opening copies the lists into the grid and m_cellValues, the commands work on those
 * copies, and OK alone writes back, so cancelling leaves the lists as they were.
 */
#include "datagrid/qt/edit_data_dlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "datagrid/data_table.h"
#include "datagrid/qt/grid_window.h"
#include "platform/framework/control_events.h"
#include "platform/framework/number_text.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"

// The lists are borrowed, not owned, and must outlive the dialog.
CEditDataDlg::CEditDataDlg(CDoubleArray* pXValues, CDoubleArray* pYValues, QWidget* pParent)
    : CDialog(IDD_EDIT_DATA, pParent), m_pXValues(pXValues), m_pYValues(pYValues) {}

CEditDataDlg::~CEditDataDlg() = default;

BOOL CEditDataDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The grid window must exist before the fill, which takes the screen resolution from it for the
  // column widths.
  m_pGridWindow = std::make_unique<CGridWindow>(GetDlgItem(IDC_DATA), m_grid);
  FillDataGrid(m_grid, *m_pXValues, *m_pYValues, m_pGridWindow->PixelsPerInchX(), &m_cellValues);
  return TRUE;
}

void CEditDataDlg::OnEditValue() {
  const double oldValue = ParseDecimal(m_grid.GetStrProperty("Text"));
  CChangeDataDlg change(this);
  change.m_dNewValue = oldValue;
  if (change.DoModal() == IDOK) {
    m_grid.SetStrProperty("Text", CellTextOf(change.m_dNewValue));
    // The text is written rounded and the number kept whole: 1.23456789 shows 1.23457 but reads
    // back in full. Both must go to the same cell, or the stored number would not match its text.
    m_cellValues.Set(m_grid.GetNumProperty("Row"), m_grid.GetNumProperty("Col"), change.m_dNewValue);
  }
  if (QWidget* ok = GetDlgItem(IDOK)) ok->setFocus(Qt::OtherFocusReason);
}

void CEditDataDlg::OnDeleteRow() { DeleteSelectedRows(m_grid, &m_cellValues); }

void CEditDataDlg::OnClearAll() { ClearAllCells(m_grid, &m_cellValues); }

void CEditDataDlg::OnCopy() {
  const std::string text = SelectionText(m_grid);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  // Plain text only, byte for byte: the cells hold nothing but the characters of numbers.
  auto* mime = new QMimeData;
  mime->setData(QStringLiteral("text/plain"), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  // The clipboard takes ownership of the mime object, so it is not deleted here.
  clipboard->setMimeData(mime);
}

void CEditDataDlg::OnDblClickGrid() { OnEditValue(); }

void CEditDataDlg::OnOK() {
  // Reads the grid while the dialog is still open, before the base class ends it.
  ReadDataGrid(m_grid, *m_pXValues, *m_pYValues, &m_cellValues);
  CDialog::OnOK();
}

bool CEditDataDlg::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
  static constexpr CommandEntry<CEditDataDlg> kCommands[] = {
      OnCommand<CEditDataDlg>(IDC_EDIT_VALUE, &CEditDataDlg::OnEditValue),
      OnCommand<CEditDataDlg>(IDC_DELETE_ROW, &CEditDataDlg::OnDeleteRow),
      OnCommand<CEditDataDlg>(IDC_CLEAR_ALL, &CEditDataDlg::OnClearAll),
      OnCommand<CEditDataDlg>(IDC_COPY, &CEditDataDlg::OnCopy),
  };
  return DispatchCommand<CEditDataDlg>(this, kCommands, nID, pCmdUI);
}

void CEditDataDlg::OnVbxEvent(int id, UINT eventCode, std::span<const long> /*arguments*/) {
  // Code 0 is turned away first, so it can't match a lookup that gives 0.
  if (id == IDC_DATA && eventCode != 0 && eventCode == AfxFindVBEvent("DBLCLICK")) OnDblClickGrid();
}

CChangeDataDlg::CChangeDataDlg(QWidget* pParent) : CDialog(IDD_CHANGE_DATA, pParent) {}

void CChangeDataDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_OLD_VALUE, m_staticOld);
  DDX_Text(pDX, IDC_NEW_VALUE, m_dNewValue);
}

BOOL CChangeDataDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // m_dNewValue still holds the value the caller put in, so it serves as the old value here and
  // carries the result after OK.
  m_staticOld.SetWindowText(CellTextOf(m_dNewValue));
  return TRUE;
}

BOOL RunEditDataDialog(CDoubleArray* pXValues, CDoubleArray* pYValues) {
  CEditDataDlg dialog(pXValues, pYValues);
  return dialog.DoModal() == IDOK ? TRUE : FALSE;
}
