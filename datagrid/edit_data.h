#pragma once
// The Edit > Data command's editor: the window layer installs the one that runs the Edit Data
// dialog; tests install a fake. Without an editor the table is kept, as if the user had cancelled.

#include <functional>

#include "document/double_array.h"
#include "platform/framework/types.h"

// Shows the table for editing. TRUE when the user confirmed: both lists then hold the edited table.
// FALSE when cancelled: the lists are untouched.
using DataTableEditor = std::function<BOOL(CDoubleArray* pXValues, CDoubleArray* pYValues)>;

// Installs `editor` (an empty one removes it) and returns the previous one.
DataTableEditor SetDataTableEditor(DataTableEditor editor);
// Runs the installed editor; FALSE when there is none.
BOOL EditDataTable(CDoubleArray* pXValues, CDoubleArray* pYValues);
