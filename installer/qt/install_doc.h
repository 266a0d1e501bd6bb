#pragma once
// The installer's document: it holds no data and reads and writes nothing. Its File Close ends
// the program by closing the main window.

#include "platform/framework/document.h"

class CInstallDoc : public CDocument {
 public:
  // Titled with the template's document name.
  BOOL OnNewDocument() override;
  void OnFileClose();

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
};
