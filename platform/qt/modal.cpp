#include "platform/qt/modal.h"

#include <QDialog>

namespace {
// The test's script, a hook of its own rather than a part of the program's context: handing it
// down would carry test machinery through every dialog of the program. Per thread, as the
// dialogs it answers are.
thread_local ModalScript* g_script = nullptr;

// Function-local, so that a test's static initialiser may set it before this file's globals exist.
std::function<void(QDialog&)>& UnscriptedDialogHandler() {
  static std::function<void(QDialog&)> handler;
  return handler;
}
}  // namespace

void SetUnscriptedDialogHandler(std::function<void(QDialog&)> handler) {
  UnscriptedDialogHandler() = std::move(handler);
}

ModalScript::ModalScript() : m_previous(g_script) { g_script = this; }

ModalScript::~ModalScript() { g_script = m_previous; }

ModalScript& ModalScript::Then(Handler handler) {
  m_handlers.push_back(std::move(handler));
  return *this;
}

int RunModalDialog(QDialog& dialog) {
  if (g_script == nullptr) {
    const std::function<void(QDialog&)>& unscripted = UnscriptedDialogHandler();
    if (!unscripted) return dialog.exec();
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setResult(0);
    dialog.show();
    unscripted(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  }

  ModalScript& script = *g_script;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setResult(0);
  dialog.show();
  script.shown.push_back(dialog.windowTitle());
  // A handler may leave the dialog open (a rejected entry, say): the next one then takes over.
  while (dialog.isVisible()) {
    if (script.m_handlers.empty()) {
      script.unexpected.push_back(dialog.windowTitle());
      dialog.reject();
      break;
    }
    ModalScript::Handler handler = std::move(script.m_handlers.front());
    script.m_handlers.pop_front();
    handler(dialog);
  }
  return dialog.result();
}
