/*
 * Turns a dialog template into Qt widgets and routes what the user does with them. DoModal and
 * Create both go through Build, which makes the controls, marks them with their ids and then calls
 * OnInitDialog, so that by default the fields are in the controls before the dialog appears.
 * Button clicks come back through OnButtonClicked: OK and Cancel go to their virtual methods,
 * other ids to the command table. UpdateData moves the data, reaching the controls by id through
 * the IDialogControls methods.
 */
#include "platform/qt/dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/framework/control_events.h"
#include "platform/framework/help_ids.h"
#include "platform/framework/user_prompt.h"
#include "platform/qt/controls.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/images.h"
#include "platform/qt/modal.h"
#include "platform/qt/vbx_control.h"
#include "platform/qt/win_app.h"

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

Qt::WindowFlags FlagsFor(DWORD style) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  // WS_CAPTION is made of two style bits, so both are compared; WS_BORDER alone must not bring a
  // title bar.
  if ((style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  return flags;
}

}  // namespace

CDialog::CDialog(UINT nIDTemplate, QWidget* pParent) : QDialog(pParent), m_nIDTemplate(nIDTemplate) {}

// The template is kept by address and not copied, so it has to stay alive until Build has read it.
CDialog::CDialog(const DialogTemplate& dialogTemplate, QWidget* pParent)
    : QDialog(pParent), m_nIDTemplate(dialogTemplate.id), m_pTemplate(&dialogTemplate) {}

CDialog::~CDialog() = default;

BOOL CDialog::Build(QWidget* pParent) {
  if (m_pTemplate == nullptr) m_pTemplate = FindDialogTemplate(m_nIDTemplate);
  if (m_pTemplate == nullptr) return FALSE;
  const DialogTemplate& t = *m_pTemplate;

  // This form of setParent also sets the window flags. The form without flags would turn the
  // dialog into a child widget inside its parent.
  setParent(pParent, FlagsFor(t.style));
  setWindowTitle(FromUtf8(t.caption));
  QFont font(FromUtf8(t.faceName), t.pointSize);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  const QFontMetrics metrics(font);
  // The units come from the width of the 52 letters and the font's height, so the font must be
  // settled before any MapDialogRect below.
  m_baseUnits = BaseUnitsFromFont(
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
      metrics.height());
  ApplyDialogColors(*this);

  // The size comes from the template's width and height, the position from its x and y.
  const QSize size = ToQRect(MapDialogRect(0, 0, t.cx, t.cy, m_baseUnits)).size();
  const QPoint offset = ToQRect(MapDialogRect(t.x, t.y, 0, 0, m_baseUnits)).topLeft();
  setFixedSize(size);
  // DS_ABSALIGN takes x and y as screen coordinates; otherwise they count from the owner's
  // top-level window. Without an owner they are ignored and the dialog is centred: 400 by 300
  // pixels around the centre (960, 540) puts its corner at (760, 390).
  if (t.style & DS_ABSALIGN) {
    move(offset);
  } else if (pParent != nullptr) {
    move(pParent->window()->geometry().topLeft() + offset);
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
  }

  QButtonGroup* radioGroup = nullptr;
  for (const DialogControl& c : t.controls) {
    QWidget* widget = nullptr;
    // A line break is "\n" with an optional "\r" on either side; a bare "\r" shows nothing.
    QString text = FromUtf8(c.text);
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(QLatin1Char('\r'));
    switch (c.kind) {
      case ControlKind::DefPushButton:
      case ControlKind::PushButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault(c.kind == ControlKind::DefPushButton);
        // The handler captures a copy of the id, so it does not depend on the loop's reference to
        // the template entry.
        const int id = c.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnButtonClicked(id); });
        widget = button;
        break;
      }
      case ControlKind::LText:
      case ControlKind::CText:
      case ControlKind::RText: {
        auto* label = new QLabel(text, this);
        // Left to itself, QLabel guesses the format and could take text with angle brackets for
        // markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        const Qt::Alignment horizontal = c.kind == ControlKind::CText   ? Qt::AlignHCenter
                                         : c.kind == ControlKind::RText ? Qt::AlignRight
                                                                        : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        widget = label;
        break;
      }
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, this);
        edit->setFrame((c.style & WS_BORDER) != 0);
        edit->setReadOnly((c.style & ES_READONLY) != 0);
        widget = edit;
        break;
      }
      case ControlKind::CheckBox: {
        auto* check = new QCheckBox(text, this);
        const int id = c.id;
        // The clicked signal comes from the user and not from setCheckState, so filling the
        // controls in a data exchange runs no command.
        connect(check, &QCheckBox::clicked, this, [this, id] { OnButtonClicked(id); });
        widget = check;
        break;
      }
      case ControlKind::RadioButton: {
        // Radio buttons exclude each other within one group, and WS_GROUP on a radio button starts
        // the next. A, B, C, D with the style on A and C form the groups A, B and C, D.
        if (radioGroup == nullptr || (c.style & WS_GROUP)) radioGroup = new QButtonGroup(this);
        auto* radio = new QRadioButton(text, this);
        radioGroup->addButton(radio);
        const int id = c.id;
        connect(radio, &QRadioButton::clicked, this, [this, id] { OnButtonClicked(id); });
        widget = radio;
        break;
      }
      case ControlKind::GroupBox:
        widget = new QGroupBox(text, this);
        break;
      case ControlKind::Icon: {
        auto* label = new QLabel(this);
        label->setPixmap(QPixmap::fromImage(ImageFromBitmap(LoadIconResource(c.resource), true)));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
      }
      case ControlKind::Custom: {
        IVbxControl* control = CreateVbxControl(c.className, this);
        // A custom control that cannot be created fails the whole build: DoModal then gives -1 and
        // Create FALSE.
        if (control == nullptr) return FALSE;
        const int id = c.id;
        control->SetEventSink([this, id](std::string_view name, std::span<const long> arguments) {
          OnVbxEvent(id, AfxFindVBEvent(name), arguments);
        });
        widget = control->Widget();
        break;
      }
    }
    widget->setGeometry(ToQRect(MapDialogRect(c.x, c.y, c.cx, c.cy, m_baseUnits)));
    // An icon is never cut off: a 32 by 32 picture in a 20 by 24 rectangle gets 32 by 32.
    if (c.kind == ControlKind::Icon) widget->resize(widget->sizeHint().expandedTo(widget->size()));
    // Controls with IDC_STATIC share that number, so it cannot identify one of them and they stay
    // unmarked.
    if (c.id != IDC_STATIC) SetControlId(widget, c.id);
    const bool focusable = c.kind != ControlKind::LText && c.kind != ControlKind::CText &&
                           c.kind != ControlKind::RText && c.kind != ControlKind::Icon &&
                           c.kind != ControlKind::GroupBox;
    // StrongFocus accepts Tab and the mouse, ClickFocus only the mouse, so Tab passes over
    // controls without WS_TABSTOP.
    if (focusable) widget->setFocusPolicy((c.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  }
  // From here on, another DoModal or Create reuses these controls and does not run OnInitDialog
  // again.
  m_bBuilt = true;
  if (OnInitDialog()) {
    // The search follows template order and comes after OnInitDialog, so a control disabled there
    // is passed over.
    for (const DialogControl& c : t.controls) {
      QWidget* widget = c.id != IDC_STATIC ? GetDlgItem(c.id) : nullptr;
      if ((c.style & WS_TABSTOP) && widget != nullptr && widget->isEnabled()) {
        widget->setFocus(Qt::TabFocusReason);
        break;
      }
    }
  }
  return TRUE;
}

int CDialog::DoModal() {
  m_bModeless = false;
  // Without an owner of its own, a dialog belongs to the main window.
  QWidget* owner = parentWidget() != nullptr ? parentWidget() : AfxGetMainWnd();
  if (!m_bBuilt && !Build(owner)) return -1;
  return RunModalDialog(*this);
}

BOOL CDialog::Create(QWidget* pParent) {
  m_bModeless = true;
  if (!m_bBuilt && !Build(pParent != nullptr ? pParent : parentWidget())) return FALSE;
  show();
  return TRUE;
}

void CDialog::DestroyWindow() {
  hide();
  // This comes last because an override may free the dialog; no member may be used after it.
  PostNcDestroy();
}

void CDialog::EndDialog(int nResult) {
  // No loop waits for a modeless dialog, so it only records the result and hides; PostNcDestroy is
  // left to DestroyWindow.
  if (m_bModeless) {
    setResult(nResult);
    hide();
  } else {
    // Calling accept or reject here would lead back into OnOK or OnCancel, which end up in this
    // method; done closes the dialog directly.
    done(nResult);
  }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  return RunDataExchange(*this, bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnButtonClicked(int id) {
  if (id == IDOK) {
    OnOK();
  } else if (id == IDCANCEL) {
    OnCancel();
  } else {
    CCmdUI run(static_cast<UINT>(id), CommandMode::kRun);
    OnCmdMsg(run.m_nID, &run);
  }
}

void CDialog::keyPressEvent(QKeyEvent* event) {
  // Only plain F1 asks for help, on the topic derived from the template id; it is not passed on to
  // QDialog.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    if (CWinApp* app = AppOfWindow(this)) app->WinHelp(HID_BASE_RESOURCE + m_nIDTemplate);
    return;
  }
  QDialog::keyPressEvent(event);
}

QWidget* CDialog::GetDlgItem(int id) const { return FindDialogControl(this, id); }

std::string CDialog::GetControlText(int id) const { return ControlText(GetDlgItem(id)); }

// The leading colons are needed: inside the class, the member's name hides the free function.
void CDialog::SetControlText(int id, std::string_view textUtf8) { ::SetControlText(GetDlgItem(id), textUtf8); }

int CDialog::GetCheck(int id) const {
  const auto* button = qobject_cast<const QAbstractButton*>(GetDlgItem(id));
  if (button == nullptr) return 0;
  // Check boxes are asked first because isChecked is also true for a partly checked one, which
  // must give 2. A missing control or one that is no button gives 0, like an unchecked one.
  if (const auto* check = qobject_cast<const QCheckBox*>(button); check != nullptr) {
    return check->checkState() == Qt::Checked ? 1 : check->checkState() == Qt::PartiallyChecked ? 2 : 0;
  }
  return button->isChecked() ? 1 : 0;
}

void CDialog::SetCheck(int id, int check) {
  if (auto* box = qobject_cast<QCheckBox*>(GetDlgItem(id))) {
    // The value 2 is special only for a check box; other buttons take it as checked.
    box->setCheckState(check == 2 ? Qt::PartiallyChecked : check != 0 ? Qt::Checked : Qt::Unchecked);
  } else if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id))) {
    button->setChecked(check != 0);
  }
}

void CDialog::FocusControl(int id) {
  QWidget* widget = GetDlgItem(id);
  if (widget == nullptr) return;
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

void DDX_Control(CDataExchange* pDX, int id, CVBControl& control) {
  // PrepareCtrl runs in each exchange, even when the control is already bound; only the binding
  // happens once.
  pDX->PrepareCtrl(id);
  if (control.Control() != nullptr) return;
  if (auto* dialog = dynamic_cast<CDialog*>(&pDX->Controls())) control.Attach(dialog->GetDlgItem(id));
}
