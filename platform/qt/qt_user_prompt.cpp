/*
 * Turns the program's questions into Qt dialogs and their outcomes back into Windows-style answer
 * codes or optional strings. Each dialog lives on the stack, takes the window in use as its
 * parent, and is read only after its modal run has ended. The file dialog runs in a loop: a choice
 * that fails a check brings up a message box, then the same dialog again with that choice filled
 * in. Busy cursors and the arrow shown during a question share the application's one stack of
 * override cursors, so pushes and pops must stay balanced and nested.
 */
#include "platform/qt/qt_user_prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "platform/framework/help_ids.h"
#include "platform/framework/strings.h"
#include "platform/qt/controls.h"
#include "platform/qt/modal.h"
#include "platform/qt/win_app.h"

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Whatever the user is working in: the dialog on top, else the program's main window.
QWidget* OwnerWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // With no active window, for instance while another program is in front, the first visible main
  // window becomes the parent. A null result gives a dialog without a parent.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->isVisible() && top->inherits("QMainWindow")) return top;
  }
  return nullptr;
}

QMessageBox::Icon IconFor(UINT type) {
  // The mask drops the button bits, so MB_YESNO | MB_ICONEXCLAMATION still selects the warning
  // icon.
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

struct ButtonAnswer {
  QMessageBox::StandardButton button;
  int answer;
};

// The list is never empty, which lets the caller take its front as the default button. A type not
// named here gets a single OK.
std::vector<ButtonAnswer> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    default:
      return {{QMessageBox::Ok, IDOK}};
  }
}

// The busy cursor must not hide the arrow the user needs to answer a question.
class ArrowWhileAsking {
 public:
  // Whether an arrow was pushed is remembered, because the destructor must pop only its own
  // cursor. Without an override at the start it does nothing.
  ArrowWhileAsking() : m_active(QGuiApplication::overrideCursor() != nullptr) {
    if (m_active) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~ArrowWhileAsking() {
    if (m_active) QGuiApplication::restoreOverrideCursor();
  }
  ArrowWhileAsking(const ArrowWhileAsking&) = delete;
  ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

 private:
  bool m_active;
};

// F1 in a message box with a help context opens that topic; the box stays up.
class F1OpensHelp : public QObject {
 public:
  F1OpensHelp(QMessageBox& box, DWORD context) : m_box(box), m_context(context) {
    // A context of 0 means no topic, so the filter is not installed and F1 reaches the box as
    // usual.
    if (context != 0) box.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Only plain F1 counts; Shift+F1 and other combinations go on to the box. The key is
      // consumed even when no application is found for the box.
      if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        if (CWinApp* app = AppOfWindow(&m_box)) app->WinHelp(m_context, HELP_CONTEXT);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  const QMessageBox& m_box;
  DWORD m_context;
};

// "All Files (*.*)" with "*.*" becomes "All Files (*.*) (*)": the description is shown as it is
// (the dialog hides the pattern part), and "*.*" keeps its meaning of every file, with or
// without a dot.
QString QtFilter(const FileFilter& filter) {
  // Semicolons separate the incoming patterns, spaces the ones Qt reads. A description "Text" with
  // "*.txt; *.*" becomes "Text (*.txt *)".
  QStringList patterns;
  for (const QString& pattern : FromUtf8(filter.patterns).split(';', Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
  }
  return FromUtf8(filter.description).trimmed() + QStringLiteral(" (") + patterns.join(' ') + ')';
}

}  // namespace

// Pops the busy cursors whose EndWaitCursor never came, so none outlives this object on the
// application's stack.
QtUserPrompt::~QtUserPrompt() {
  while (m_waitDepth > 0) EndWaitCursor();
}

int QtUserPrompt::MessageBox(const std::string& text, const std::string& caption, UINT type) {
  return MessageBoxWithHelp(text, caption, type, 0);
}

int QtUserPrompt::MessageBoxWithHelp(const std::string& text, const std::string& caption, UINT type,
                                     DWORD helpContext) {
  ArrowWhileAsking arrow;
  QMessageBox box(OwnerWindow());
  box.setWindowTitle(caption.empty() ? QString::fromLatin1(kSystemDefaultCaption) : FromUtf8(caption));
  // Plain text keeps Qt from reading a file name or message containing angle brackets as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(FromUtf8(text));
  box.setIcon(IconFor(type));
  ApplyDialogColors(box);
  const std::vector<ButtonAnswer> buttons = ButtonsFor(type);
  // The answer travels as the button's control id and is read back from the clicked button below,
  // so the dialog's own result code is not needed.
  for (const ButtonAnswer& b : buttons) SetControlId(box.addButton(b.button), b.answer);
  box.setDefaultButton(buttons.front().button);
  // Esc answers Cancel where there is one, and OK in a box that has only OK.
  if ((type & MB_TYPEMASK) == MB_OK) box.setEscapeButton(QMessageBox::Ok);
  if ((type & MB_TYPEMASK) == MB_OKCANCEL || (type & MB_TYPEMASK) == MB_YESNOCANCEL) {
    box.setEscapeButton(QMessageBox::Cancel);
  }

  // Declared after the box so that it is destroyed first, while its reference to the box is still
  // valid.
  F1OpensHelp help(box, helpContext);
  RunModalDialog(box);
  QAbstractButton* clicked = box.clickedButton();
  const int answer = clicked != nullptr ? ControlIdOf(clicked) : 0;
  if (answer != 0) return answer;
  // Closed without a button: the box's way out, or its only answer.
  return (type & MB_TYPEMASK) == MB_YESNO ? IDNO : buttons.size() == 1 ? IDOK : IDCANCEL;
}

std::optional<std::string> QtUserPrompt::AskText(const std::string& caption, const std::string& label,
                                                 const std::string& proposed) {
  ArrowWhileAsking arrow;
  QInputDialog dialog(OwnerWindow());
  dialog.setWindowTitle(FromUtf8(caption));
  dialog.setLabelText(FromUtf8(label));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(FromUtf8(proposed));
  ApplyDialogColors(dialog);
  // Cancelling gives nullopt, while accepting an empty field gives an empty string; callers can
  // tell the two apart.
  if (RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

std::optional<std::string> QtUserPrompt::AskFileName(const FileDialogRequest& request) {
  ArrowWhileAsking arrow;
  const std::string title = !request.title.empty()
                                ? request.title
                                : std::string(LoadStringResource(request.open ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE));
  QFileDialog dialog(OwnerWindow(), FromUtf8(title));
  // Qt's own dialog on every desktop, so that it looks and answers the same everywhere, and its
  // questions go through our message boxes rather than ones of its own.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                    QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // AnyFile lets the dialog return names that do not exist, which saving needs; the checks in the
  // loop then decide whether such a name will do.
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const FileFilter& filter : request.filters) filters << QtFilter(filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  ApplyDialogColors(dialog);

  QString proposed = FromUtf8(request.proposedName);
  while (true) {
    if (!proposed.isEmpty()) {
      // An absolute proposal such as "/tmp/a.txt" opens /tmp with a.txt selected. A bare name
      // leaves the dialog's directory alone and only fills in the name.
      const QFileInfo info(proposed);
      if (info.isAbsolute()) dialog.setDirectory(info.absolutePath());
      dialog.selectFile(info.fileName());
    }
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    const QFileInfo info(chosen);
    // Kept before the checks, so that every retry starts from what the user just chose rather than
    // from the original proposal.
    proposed = chosen;
    if (info.isDir()) continue;
    if (request.pathMustExist && !info.absoluteDir().exists()) {
      MessageBox(AfxFormatString1(AFX_IDP_PATH_NOT_FOUND, chosen.toStdString()), title, MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    if (request.open && request.fileMustExist && !info.exists()) {
      MessageBox(AfxFormatString1(AFX_IDP_FILE_NOT_FOUND, chosen.toStdString()), title, MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    // Only saving over an existing file asks. Anything but Yes returns to the dialog instead of
    // abandoning the save.
    if (!request.open && info.exists() &&
        MessageBox(AfxFormatString1(AFX_IDP_ASK_TO_REPLACE, chosen.toStdString()), title,
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      continue;
    }
    // The result is absolute and tidied: "/tmp/a/../b.txt" is returned as "/tmp/b.txt".
    return QDir::cleanPath(info.absoluteFilePath()).toStdString();
  }
}

void QtUserPrompt::BeginWaitCursor() {
  ++m_waitDepth;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUserPrompt::EndWaitCursor() {
  // A surplus call is ignored, since popping here would remove an override cursor that this object
  // did not push.
  if (m_waitDepth == 0) return;
  --m_waitDepth;
  QGuiApplication::restoreOverrideCursor();
}
