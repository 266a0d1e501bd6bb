/*
 * Answers the program's own prompt requests by opening the matching dialog, so callers need only
 * the base prompt; edited values travel back through the reference and pointer arguments.
 */
#include "app/qt/lumbra_prompt.h"

#include "analysis/qt/progress_dlg.h"
#include "datagrid/qt/edit_data_dlg.h"
#include "document/qt/axes_dlg.h"
#include "document/qt/pdf_page_dlg.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/win_app.h"

// The caller owns the window, and the main window is looked up anew at each call.
std::unique_ptr<IProgress> CLumbraPrompt::CreateProgress() { return std::make_unique<CProgressDlg>(AfxGetMainWnd()); }

BOOL CLumbraPrompt::EditAxisSettings(AxisSettings& settings) { return RunAxesDialog(settings); }

BOOL CLumbraPrompt::EditDataTable(CDoubleArray* pXValues, CDoubleArray* pYValues) {
  return RunEditDataDialog(pXValues, pYValues);
}

BOOL CLumbraPrompt::AskPdfPage(int nPages, int& nPage, int& nDpi) { return RunPdfPageDialog(nPages, nPage, nDpi); }
