#pragma once
// The one way a modal dialog runs. In the program, RunModalDialog runs the dialog's own event
// loop. While a ModalScript is installed (tests), it instead shows the dialog and hands the live
// dialog to the script's handlers in turn until the dialog has closed, so that a test sets
// controls by id and presses buttons without timers or a nested event loop.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

// The dialog's result: its done() code (IDOK, IDCANCEL, ... for the program's own dialogs).
int RunModalDialog(QDialog& dialog);

class ModalScript;

// A test program has nobody to answer a dialog that no script expected: with a handler set here,
// such a dialog is shown and handed to it (which must close it) instead of waiting for a user.
void SetUnscriptedDialogHandler(std::function<void(QDialog&)> handler);

class ModalScript {
 public:
  using Handler = std::function<void(QDialog&)>;

  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // Queues a handler for the next time a modal dialog waits for the user.
  ModalScript& Then(Handler handler);
  bool Done() const { return m_handlers.empty(); }

  // The window titles of the dialogs shown, in order; a dialog that found no handler left is
  // closed with Cancel and listed in `unexpected`.
  QStringList shown;
  QStringList unexpected;

 private:
  friend int RunModalDialog(QDialog& dialog);
  std::deque<Handler> m_handlers;
  ModalScript* m_previous = nullptr;
};
