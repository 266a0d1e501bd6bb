// A test function that opens a message box with no script to answer it. Run by CTest, which passes
// it only when the box failed the function and was closed, instead of waiting for a user.

#include <QMessageBox>
#include <QObject>
#include <QTest>

#include "platform/qt/modal.h"

class UnscriptedDialogProbe : public QObject {
  Q_OBJECT

 private slots:
  void MessageBoxNobodyAnswers() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Probe"), QStringLiteral("nobody answers"),
                    QMessageBox::Ok);
    RunModalDialog(box);
  }
};

QTEST_MAIN(UnscriptedDialogProbe)
#include "unscripted_dialog_probe.moc"
