#pragma once
// A dialog built from its template: controls created from the template's table at positions
// converted from dialog units with the metrics of the dialog's font, addressed by id. Modal
// dialogs run through RunModalDialog (platform/qt/modal.h); modeless ones through Create.
//
// Subclasses override OnInitDialog, DoDataExchange, OnOK and OnCancel as usual, and answer the
// clicks of their other buttons from their command table (OnCmdMsg with the button's id).

#include <QDialog>
#include <span>
#include <string>
#include <string_view>

#include "platform/framework/command.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/types.h"
#include "platform/qt/vbx_control.h"

class CDialog : public QDialog, public CCmdTarget, public IDialogControls {
  Q_OBJECT

 public:
  explicit CDialog(UINT nIDTemplate, QWidget* pParent = nullptr);
  // A template that is not in the program's table (another program's, or a test's).
  explicit CDialog(const DialogTemplate& dialogTemplate, QWidget* pParent = nullptr);
  ~CDialog() override;

  // Builds the dialog, runs OnInitDialog and waits for the user. IDOK or IDCANCEL (or what
  // EndDialog was given); -1 when the dialog could not be built.
  int DoModal();
  // Builds and shows the dialog without waiting. FALSE when it could not be built.
  BOOL Create(QWidget* pParent = nullptr);
  // Closes a modeless dialog; PostNcDestroy follows.
  void DestroyWindow();
  void EndDialog(int nResult);

  // TRUE: controls to fields, validated; FALSE: fields to controls.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  QWidget* GetDlgItem(int id) const;
  template <class T>
  T* GetDlgItemAs(int id) const {
    return qobject_cast<T*>(GetDlgItem(id));
  }
  void SetDlgItemText(int id, std::string_view text) { SetControlText(id, text); }
  std::string GetDlgItemText(int id) const { return GetControlText(id); }
  UINT TemplateId() const { return m_nIDTemplate; }
  const DialogBaseUnits& BaseUnits() const { return m_baseUnits; }

  // IDialogControls, on the controls of this dialog.
  std::string GetControlText(int id) const override;
  void SetControlText(int id, std::string_view text) override;
  int GetCheck(int id) const override;
  void SetCheck(int id, int check) override;
  void FocusControl(int id) override;

 protected:
  // After the controls exist: fills them (UpdateData(FALSE)). TRUE lets the focus go to the
  // first tab stop; FALSE means the override placed the focus itself.
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
  // Default button, Enter: validates and ends with IDOK; a failed field keeps the dialog open.
  virtual void OnOK();
  // Cancel, Esc, the close box: ends with IDCANCEL.
  virtual void OnCancel();
  // A modeless dialog's window is gone; a self-owning dialog frees itself here (deleteLater).
  virtual void PostNcDestroy() {}
  // An event of custom control `id`: its code from AfxFindVBEvent, and its arguments.
  virtual void OnVbxEvent(int /*id*/, UINT /*eventCode*/, std::span<const long> /*arguments*/) {}

  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }
  void keyPressEvent(QKeyEvent* event) override;

 private:
  BOOL Build(QWidget* pParent);
  void OnButtonClicked(int id);

  UINT m_nIDTemplate;
  const DialogTemplate* m_pTemplate = nullptr;
  DialogBaseUnits m_baseUnits;
  bool m_bBuilt = false;
  bool m_bModeless = false;
};

// Control binding: on the first exchange `control` takes the dialog's control `id` (a QLineEdit,
// QAbstractButton, QLabel, ...), so the dialog can work on it directly.
template <class T>
void DDX_Control(CDataExchange* pDX, int id, T*& control) {
  pDX->PrepareCtrl(id);
  if (control != nullptr) return;
  if (auto* dialog = dynamic_cast<CDialog*>(&pDX->Controls())) control = dialog->GetDlgItemAs<T>(id);
}
// Binds the program's handle to the custom control `id`.
void DDX_Control(CDataExchange* pDX, int id, CVBControl& control);
