/*
 * Starts the program inside a test, answers its dialogs by control id and reads or fires its
 * commands. StartedProgram prepares the profile and paths, then runs InitInstance; its other
 * methods reach commands through frame() and so need a main window. The dialog helpers are meant
 * to run inside modal handlers. QTest::qFail records a failure but returns to its caller, so each
 * helper must itself leave the dialog and its result in a usable state.
 */
#include "support/gui_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/qt/controls.h"
#include "platform/qt/doc_template.h"
#include "resources/resource_tables.h"

ShownMessage ReadMessageBox(QDialog& dialog) {
  ShownMessage shown;
  auto* box = qobject_cast<QMessageBox*>(&dialog);
  if (box == nullptr) {
    // The failure does not stop the function, so a wrong dialog yields a default ShownMessage with
    // empty texts and no answers.
    QTest::qFail("expected a message box", __FILE__, __LINE__);
    return shown;
  }
  shown.title = box->windowTitle();
  shown.text = box->text();
  shown.icon = box->icon();
  for (QAbstractButton* button : box->buttons()) shown.answers << ControlIdOf(button);
  // Ascending ids make the list independent of the order in which the box returns its buttons.
  std::sort(shown.answers.begin(), shown.answers.end());
  return shown;
}

void PressButton(QDialog& dialog, int id) {
  auto* button = qobject_cast<QAbstractButton*>(FindDialogControl(&dialog, id));
  if (button == nullptr) {
    QTest::qFail(qPrintable(QStringLiteral("no button %1 in \"%2\"").arg(id).arg(dialog.windowTitle())), __FILE__,
                 __LINE__);
    // With no button to click, rejecting still ends the dialog, so a modal run is not left waiting
    // for an answer.
    dialog.reject();
    return;
  }
  button->click();
}

void SetControlText(QDialog& dialog, int id, const QString& text) {
  // A missing control and one that is not a QLineEdit both fail here. The dialog stays open, so
  // the caller must still press a button, as TypeAndPress does.
  if (auto* edit = qobject_cast<QLineEdit*>(FindDialogControl(&dialog, id))) {
    edit->setText(text);
  } else {
    QTest::qFail(qPrintable(QStringLiteral("no edit field %1").arg(id)), __FILE__, __LINE__);
  }
}

void ChooseFile(QDialog& dialog, const QString& path) {
  auto* files = qobject_cast<QFileDialog*>(&dialog);
  if (files == nullptr) {
    QTest::qFail("expected a file dialog", __FILE__, __LINE__);
    dialog.reject();
    return;
  }
  files->selectFile(path);
  static_cast<QDialog*>(files)->accept();  // public in QDialog, and it runs the file dialog's own checks
}

ModalScript::Handler AnswerMessage(ShownMessage* into, int answer) {
  // The handler runs later and keeps only the pointer, so `into` must outlive it; null means the
  // message is not recorded. Reading comes before the press because the press ends the dialog.
  return [into, answer](QDialog& dialog) {
    if (into != nullptr) *into = ReadMessageBox(dialog);
    PressButton(dialog, answer);
  };
}

namespace {
// The program's resource tables, installed before any test as the program's main() installs them.
[[maybe_unused]] const ProgramResources kBeforeScrivel = SetProgramResources(ScrivelResources());

QString BuildDirectory() { return QDir(QStringLiteral(SCRIVEL_BUILD_DIR)).absolutePath(); }
}  // namespace

void PutBuildDirectoryOnPath() {
  // Removing first keeps a single entry, at the front, however often this is called: with build
  // directory /b, "/usr/bin:/b" becomes "/usr/bin" and then "/b:/usr/bin".
  RemoveBuildDirectoryFromPath();
  qputenv("PATH", (BuildDirectory() + QDir::listSeparator() + qEnvironmentVariable("PATH")).toLocal8Bit());
}

void RemoveBuildDirectoryFromPath() {
  QStringList parts = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
  // Entries are compared as exact text, so only the spelling that BuildDirectory() gives is
  // removed.
  parts.removeAll(BuildDirectory());
  qputenv("PATH", parts.join(QDir::listSeparator()).toLocal8Bit());
}

StartedProgram::StartedProgram(const std::string& profileText, const std::string& commandLineFile) {
  // Empty text creates no profile file at all, rather than an empty one. The QFile closes at the
  // end of this block, which puts the bytes on disk before InitInstance runs.
  if (!profileText.empty()) {
    QFile profile(profilePath());
    profile.open(QIODevice::WriteOnly);
    profile.write(profileText.data(), static_cast<qint64>(profileText.size()));
  }
  m_app = std::make_unique<CLumbraApp>(m_context);
  // The paths and the command line file are set between construction and InitInstance, so that
  // startup already sees the test's values.
  m_app->m_strProfilePath = profilePath().toStdString();
  m_app->m_strHelpFilePath = (BuildDirectory() + QStringLiteral("/scrivel.hlp")).toStdString();
  m_app->m_strCmdLineFile = commandLineFile;
  // Both conditions matter: frame() dereferences m_pMainWnd without a check, so it may be used
  // only once the window exists.
  m_started = m_app->InitInstance() != FALSE && m_app->m_pMainWnd != nullptr;
}

// Members go in reverse order of declaration: the app first, while its context is still installed,
// and the temporary directory with the profile last.
StartedProgram::~StartedProgram() = default;

CMainFrame& StartedProgram::frame() { return *static_cast<CMainFrame*>(m_app->m_pMainWnd); }

CLumbraDoc& StartedProgram::document() { return *m_app->GetLumbraDoc(); }

QString StartedProgram::profilePath() const { return m_dir.filePath(QStringLiteral("scrivel.ini")); }

QString StartedProgram::tempPath(const QString& name) const { return m_dir.filePath(name); }

// Unlike IsEnabled and IsChecked, this runs no update pass, so the action has the state the last
// pass left. Call UpdateCommandUI first where that state matters.
void StartedProgram::Trigger(UINT id) { frame().CommandAction(id)->trigger(); }

bool StartedProgram::IsEnabled(UINT id) {
  // The pass refreshes the actions from the program's present state; without it the answer could
  // be stale.
  frame().UpdateCommandUI();
  return frame().CommandAction(id)->isEnabled();
}

bool StartedProgram::IsChecked(UINT id) {
  frame().UpdateCommandUI();
  return frame().CommandAction(id)->isChecked();
}

void AddPoints(CLumbraDoc& document, std::initializer_list<std::pair<double, double>> points) {
  for (const auto& [x, y] : points) {
    // The three arrays are parallel and must grow together, one entry for each point. The pixel
    // position is only a filler, so tests should rely on the values alone.
    document.m_pixelPositions.Add(CPoint(0, 0));
    document.m_xValues.AddValue(x);
    document.m_yValues.AddValue(y);
  }
  // This is the size of the present batch, not the document's total: adding 2 points to 3 stores
  // 2. The field takes 16 bits, so a batch must stay within 32767.
  document.m_nLastAdded = static_cast<std::int16_t>(points.size());
  document.SetModifiedFlag(TRUE);
}

QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  // A file that cannot be opened and an empty file give the same result, so callers that need
  // content must check for emptiness.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A PDF whose standard security handler refuses the empty password.
QByteArray LockedPdf() {
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  const auto object = [&](const QByteArray& body) {
    // The offset is taken before the object is appended, so the first is 9, the length of the
    // header line. The list's new size then serves as the object number, which ties references
    // such as "2 0 R" to the order of the calls below.
    offsets.append(pdf.size());
    pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
  // /O and /U are 32 repeated letters each, not values computed from a password, so the check of
  // the empty password against /U fails.
  object("<< /Filter /Standard /V 1 /R 2 /O <" + QByteArray(32, 'o').toHex() + "> /U <" + QByteArray(32, 'u').toHex() +
         "> /P -4 >>");
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 5\n0000000000 65535 f \n";
  // Each entry must be exactly 20 bytes, since readers find entries by multiplication: offset 9
  // becomes "0000000009 00000 n " and a newline. The free entry and four objects make the 5 in the
  // table's heading and in /Size.
  for (const qsizetype at : offsets) pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
  pdf +=
      "trailer\n<< /Size 5 /Root 1 0 R /Encrypt 4 0 R /ID [<00112233445566778899aabbccddeeff> "
      "<00112233445566778899aabbccddeeff>] >>\nstartxref\n" +
      QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}
