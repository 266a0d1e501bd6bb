#pragma once
// The installer's form: the welcome text, the source and destination paths, the status line, OK
// and Cancel. OK creates the destination, copies the files and creates the program group, reports
// the outcome and ends the program; Cancel ends it at once.

#include <QLabel>

#include "installer/install_steps.h"
#include "installer/qt/form_view.h"

class installview : public CFormView, public CInstaller {
  Q_OBJECT

 public:
  explicit installview(QWidget* pParent);

  // The fields from their defaults, the main window shrunk to the form, the focus in the
  // Destination Path field.
  void OnInitialUpdate() override;
  void DoDataExchange(CDataExchange* pDX) override;

  void OnClickedOk();
  void OnClickedCancel();

  bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  QLabel* m_status = nullptr;

 protected:
  void SetStatusText(const std::string& text) override;

 private:
  // The framework's File Close, which closes the only main window and so ends the program.
  void EndProgram();
};
