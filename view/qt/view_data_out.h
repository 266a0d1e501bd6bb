#pragma once
// Data out and work kept: File > Export, Edit > Copy Data as Table, File > Open Project and Save
// Project, File > Load Calibration and Save Calibration. What is written and what is refused is
// the document layer's (document/work_files.h); here the user is asked and told.

#include <string>

#include "document/export.h"
#include "platform/framework/types.h"

class CCmdUI;
class CLumbraView;
class IUserPrompt;

class CViewDataOut {
 public:
  explicit CViewDataOut(CLumbraView& view) : m_view(view) {}

  void OnFileExport();
  // Export and Copy Data as Table: enabled while there are points.
  void OnUpdateFileExport(CCmdUI* pCmdUI);
  void OnEditCopyTable();
  void OnFileSaveCalibration();
  void OnUpdateFileSaveCalibration(CCmdUI* pCmdUI);
  void OnFileLoadCalibration();
  void OnUpdateFileLoadCalibration(CCmdUI* pCmdUI);
  void OnFileSaveProject();
  void OnUpdateFileSaveProject(CCmdUI* pCmdUI);
  void OnFileOpenProject();
  // Opens the project at `path` (asking for its picture when it moved); FALSE, with the reason
  // told and the document unchanged, when it cannot be used.
  bool OpenProjectFile(const std::string& path);
  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI);

 private:
  // Where its messages and file questions go: the document's prompt.
  IUserPrompt& Prompt() const;

  CLumbraView& m_view;
  // The Export dialog's last choices, offered again.
  ExportOptions m_exportOptions;
  bool m_bExportPerCurve = false;
};
