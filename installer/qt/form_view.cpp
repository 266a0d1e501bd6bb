/*
 * Builds a form's widgets from a dialog template and connects them to the framework's commands and
 * data exchange. The constructor measures the template's font, converts each control's dialog
 * units to pixels and creates a button, line edit or label for it. Controls with an id of their
 * own are registered under it, and the text, focus and data exchange methods find them again by
 * that id. Clicks and Enter both end in SendCommand, which picks the route through the frame or
 * straight to the view.
 */
#include "installer/qt/form_view.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/controls.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/win_app.h"

namespace {

// The length is passed explicitly because a string_view need not end in a null.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

CFormView::CFormView(const DialogTemplate& t, QWidget* pParent) : QWidget(pParent) {
  QFont font(FromUtf8(t.faceName), t.pointSize);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  const QFontMetrics metrics(font);
  // The sample is the 52 upper and lower case letters. It must be measured in the font the form is
  // shown in, or the texts would not fit their converted rectangles.
  const DialogBaseUnits units = BaseUnitsFromFont(
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")),
      metrics.height());
  m_templateSize = ToQRect(MapDialogRect(0, 0, t.cx, t.cy, units)).size();
  ApplyDialogColors(*this);

  for (const DialogControl& c : t.controls) {
    QWidget* widget = nullptr;
    const QString text = FromUtf8(c.text);
    switch (c.kind) {
      case ControlKind::DefPushButton:
      case ControlKind::PushButton: {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        if (c.kind == ControlKind::DefPushButton) {
          button->setDefault(true);
          // Remembered because this form is a plain widget, not a QDialog, so Enter in a line edit
          // would not press the default button by itself.
          m_nDefaultButton = c.id;
        }
        const UINT id = static_cast<UINT>(c.id);
        // The id is captured by value, since the loop's reference to the control is gone when the
        // click arrives.
        connect(button, &QPushButton::clicked, this, [this, id] { SendCommand(id); });
        widget = button;
        break;
      }
      case ControlKind::Edit: {
        auto* edit = new QLineEdit(text, this);
        edit->setFrame((c.style & WS_BORDER) != 0);
        edit->setReadOnly((c.style & ES_READONLY) != 0);
        // The default button is looked up when Enter is pressed, not when the signal is connected,
        // so it may come after the edit field in the template. An id of 0 means the form has none.
        connect(edit, &QLineEdit::returnPressed, this, [this] {
          if (m_nDefaultButton != 0) SendCommand(static_cast<UINT>(m_nDefaultButton));
        });
        widget = edit;
        break;
      }
      default: {
        // The form's other controls are static texts.
        auto* label = new QLabel(text, this);
        // Plain text keeps Qt from interpreting a template string as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        break;
      }
    }
    widget->setGeometry(ToQRect(MapDialogRect(c.x, c.y, c.cx, c.cy, units)));
    // Several labels share IDC_STATIC, so that id could not single one out and is not registered.
    if (c.id != IDC_STATIC) SetControlId(widget, c.id);
    const bool focusable =
        c.kind == ControlKind::Edit || c.kind == ControlKind::DefPushButton || c.kind == ControlKind::PushButton;
    // Without WS_TABSTOP a control still takes focus by a click, but Tab skips it.
    if (focusable) widget->setFocusPolicy((c.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
  }
  setMinimumSize(0, 0);
}

CFormView::~CFormView() = default;

void CFormView::OnInitialUpdate() { UpdateData(FALSE); }

// One DoDataExchange override serves both directions; the flag decides which way each field is
// moved.
BOOL CFormView::UpdateData(BOOL bSaveAndValidate) {
  return RunDataExchange(*this, bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

QWidget* CFormView::GetDlgItem(int id) const { return FindDialogControl(this, id); }

std::string CFormView::GetControlText(int id) const { return ControlText(GetDlgItem(id)); }

// The leading :: selects the free function; the unqualified name would find this member instead.
void CFormView::SetControlText(int id, std::string_view textUtf8) { ::SetControlText(GetDlgItem(id), textUtf8); }

// Selecting the whole text lets the user replace it by typing. An id without a control is ignored.
void CFormView::FocusControl(int id) {
  QWidget* widget = GetDlgItem(id);
  if (widget == nullptr) return;
  widget->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

// The frame routes the command only while this is its active view. Otherwise the view's own
// OnCmdMsg gets it directly, and the frame takes no part.
void CFormView::SendCommand(UINT nID) {
  if (auto* frame = qobject_cast<CFrameWnd*>(window()); frame != nullptr && frame->GetActiveView() == this) {
    frame->OnCommand(nID);
  } else {
    CCmdUI run(nID, CommandMode::kRun);
    OnCmdMsg(nID, &run);
  }
}
