#pragma once
// Helpers for the window-layer tests: a started program in a temporary profile, and ways to
// answer the dialogs that the modal hook hands over (by control id, as a user would press them).

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/qt/lumbra_app.h"
#include "app/qt/lumbra_prompt.h"
#include "platform/qt/modal.h"

class CLumbraDoc;
class CMainFrame;

// What a message box showed.
struct ShownMessage {
  QString title;
  QString text;
  int icon = 0;        // QMessageBox::Icon
  QList<int> answers;  // the control ids of its buttons, in order
};
ShownMessage ReadMessageBox(QDialog& dialog);

// Presses the button with control id `id` (IDOK, IDYES, ...). Fails the test when there is none.
void PressButton(QDialog& dialog, int id);
void SetControlText(QDialog& dialog, int id, const QString& text);
// Chooses `path` in a file dialog and accepts it.
void ChooseFile(QDialog& dialog, const QString& path);
// A handler that records the message box into `into` and presses `answer`.
ModalScript::Handler AnswerMessage(ShownMessage* into, int answer);

// The module and the help file are found in the build directory, as beside an installed program.
void PutBuildDirectoryOnPath();
void RemoveBuildDirectoryFromPath();

// The program started as a user starts it, with its profile in a temporary directory.
class StartedProgram {
 public:
  // `profileText` is written to the profile first; `commandLineFile` is the file named on the
  // command line.
  explicit StartedProgram(const std::string& profileText = {}, const std::string& commandLineFile = {});
  ~StartedProgram();

  bool started() const { return m_started; }
  CLumbraApp& app() { return *m_app; }
  CMainFrame& frame();
  CLumbraDoc& document();
  QString profilePath() const;
  QString tempPath(const QString& name) const;

  // Triggers the command's action as a click on its menu item or button would.
  void Trigger(UINT id);
  bool IsEnabled(UINT id);
  bool IsChecked(UINT id);

 private:
  QTemporaryDir m_dir;
  CLumbraPrompt m_prompt;
  AppContext m_context{m_prompt};
  CAppContextScope m_installed{m_context};
  std::unique_ptr<CLumbraApp> m_app;
  bool m_started = false;
};

// Digitized points, as if the user had clicked them; the document is then modified.
void AddPoints(CLumbraDoc& document, std::initializer_list<std::pair<double, double>> points);
QByteArray ReadFileBytes(const QString& path);

// A PDF whose standard security handler refuses the empty password.
QByteArray LockedPdf();
