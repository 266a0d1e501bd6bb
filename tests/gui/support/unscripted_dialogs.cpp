// Linked into every window test program: a modal dialog that no script answers fails the test
// function that opened it and is closed, so that no test waits for a user who is not there.

#include <QByteArray>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

#include "platform/qt/modal.h"

namespace {
const bool g_installed = [] {
  SetUnscriptedDialogHandler([](QDialog& dialog) {
    QString what = dialog.windowTitle();
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) what += QStringLiteral(": ") + box->text();
    const QByteArray message = ("A dialog that no script answered: " + what).toUtf8();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
    dialog.reject();
  });
  return true;
}();
}  // namespace
