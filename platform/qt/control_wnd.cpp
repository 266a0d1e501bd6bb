/*
 * Forwards calls on control members to the Qt widget that DDX_Control stored in them. Each call
 * fetches the widget afresh and casts it to the Qt class it needs, so with an unbound, deleted or
 * differently typed control the setters do nothing and the getters return empty text or 0.
 */
#include "platform/qt/control_wnd.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "platform/qt/dialog.h"

void CWnd::EnableWindow(BOOL bEnable) {
  if (QWidget* widget = GetSafeWnd()) widget->setEnabled(bEnable != FALSE);
}

BOOL CWnd::IsWindowEnabled() const {
  const QWidget* widget = GetSafeWnd();
  return widget != nullptr && widget->isEnabled() ? TRUE : FALSE;
}

std::string CEdit::GetWindowText() const {
  const auto* edit = qobject_cast<const QLineEdit*>(GetSafeWnd());
  return edit != nullptr ? edit->text().toStdString() : std::string();
}

void CEdit::SetWindowText(std::string_view text) {
  if (auto* edit = qobject_cast<QLineEdit*>(GetSafeWnd())) {
    edit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
}

std::string CStatic::GetWindowText() const {
  const auto* label = qobject_cast<const QLabel*>(GetSafeWnd());
  return label != nullptr ? label->text().toStdString() : std::string();
}

void CStatic::SetWindowText(std::string_view text) {
  if (auto* label = qobject_cast<QLabel*>(GetSafeWnd())) {
    label->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
}

int CButton::GetCheck() const {
  const auto* button = qobject_cast<const QAbstractButton*>(GetSafeWnd());
  // A partially checked box also gives 1 here, while CDialog::GetCheck tells it apart as 2.
  return button != nullptr && button->isChecked() ? 1 : 0;
}

void CButton::SetCheck(int nCheck) {
  if (auto* button = qobject_cast<QAbstractButton*>(GetSafeWnd())) button->setChecked(nCheck != 0);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  pDX->PrepareCtrl(id);
  if (control.m_pWidget != nullptr) return;
  // Exchanges over controls that are not a CDialog leave the member unbound, as there is no widget
  // to fetch.
  if (auto* dialog = dynamic_cast<CDialog*>(&pDX->Controls())) control.m_pWidget = dialog->GetDlgItem(id);
}
