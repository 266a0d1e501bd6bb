#pragma once
// The program's user prompt: the window layer's message boxes, file dialogs and busy cursor, with
// the colour map's progress window, the Plot Axes Settings dialog, the Edit Data dialog and the PDF
// page dialog. Made once, in main(),
// before the application starts.

#include "platform/qt/qt_user_prompt.h"

class CLumbraPrompt : public QtUserPrompt {
 public:
  std::unique_ptr<IProgress> CreateProgress() override;
  BOOL EditAxisSettings(AxisSettings& settings) override;
  BOOL EditDataTable(CDoubleArray* pXValues, CDoubleArray* pYValues) override;
  BOOL AskPdfPage(int nPages, int& nPage, int& nDpi) override;
};
