/*
 * Keeps the one installed editor in a function-local static and hands the two lists to it.
 */
#include "datagrid/edit_data.h"

#include <utility>

namespace {

// Starts out empty, which EditDataTable answers with FALSE.
DataTableEditor& InstalledEditor() {
  static DataTableEditor editor;
  return editor;
}

}  // namespace

DataTableEditor SetDataTableEditor(DataTableEditor editor) {
  return std::exchange(InstalledEditor(), std::move(editor));
}

BOOL EditDataTable(CDoubleArray* pXValues, CDoubleArray* pYValues) {
  const DataTableEditor& editor = InstalledEditor();
  return editor ? editor(pXValues, pYValues) : FALSE;
}
