#pragma once
// A view that is a form: the controls of a dialog template laid out in the frame's client area,
// at positions converted from dialog units with the template font's metrics. A button click is a
// command with the button's id, routed from the view; Enter in an edit field presses the default
// button.

#include <QWidget>
#include <string>
#include <string_view>

#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/document.h"

class CFormView : public QWidget, public CView, public IDialogControls {
  Q_OBJECT

 public:
  CFormView(const DialogTemplate& dialogTemplate, QWidget* pParent);
  ~CFormView() override;

  // The first update: fills the controls from the fields.
  void OnInitialUpdate() override;
  void OnUpdate(CView* /*pSender*/, LPARAM /*lHint*/, void* /*pHint*/) override {}

  // TRUE: controls to fields, validated; FALSE: fields to controls.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* /*pDX*/) {}

  QWidget* GetDlgItem(int id) const;
  // The form's size in pixels, as its template gives it.
  QSize TemplateSize() const { return m_templateSize; }

  std::string GetControlText(int id) const override;
  void SetControlText(int id, std::string_view text) override;
  int GetCheck(int /*id*/) const override { return 0; }
  void SetCheck(int /*id*/, int /*check*/) override {}
  void FocusControl(int id) override;

 protected:
  // Sends command nID through the frame's chain (view, document, frame, application).
  void SendCommand(UINT nID);

 private:
  QSize m_templateSize;
  int m_nDefaultButton = 0;
};
