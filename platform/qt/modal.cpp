/*
 * Runs a dialog's own loop, or feeds it to the innermost installed script. Scripts must be
 * destroyed in reverse order of creation, since each one restores its predecessor.
 */
#include "platform/qt/modal.h"

#include <QDialog>

namespace {
ModalScript* g_script = nullptr;
}

ModalScript::ModalScript() : m_previous(g_script) { g_script = this; }

ModalScript::~ModalScript() { g_script = m_previous; }

ModalScript& ModalScript::Then(Handler handler) {
  m_handlers.push_back(std::move(handler));
  return *this;
}

int RunModalDialog(QDialog& dialog) {
  if (g_script == nullptr) return dialog.exec();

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
    // Taken off the queue before the call, so a handler that opens another modal dialog leaves the
    // following handlers to it.
    ModalScript::Handler handler = std::move(script.m_handlers.front());
    script.m_handlers.pop_front();
    handler(dialog);
  }
  return dialog.result();
}
