// The File commands through the real dialogs: Save and Save As with the bytes they write, the
// save-changes question's three answers, New, Open, Exit, and the recent-file list with its
// profile.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/recent_file_list.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"

namespace {

// AnswerFileDialog fills this just before it answers the dialog, so a test can compare the fields
// once Trigger has returned. The handler holds a raw pointer to it, so it has to outlive the
// script's run.
struct FileDialogSeen {
  QString title;
  QStringList filters;
  QString proposedName;
  bool saving = false;
};

// Records the file dialog, then chooses `path` (or cancels when it is empty).
ModalScript::Handler AnswerFileDialog(FileDialogSeen* seen, const QString& path) {
  return [seen, path](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    // QVERIFY returns from this lambda only, not from the test. If another kind of dialog turns
    // up, the failure is recorded and the dialog gets no answer from here.
    QVERIFY(files != nullptr);
    if (seen != nullptr) {
      seen->title = files->windowTitle();
      seen->filters = files->nameFilters();
      seen->saving = files->acceptMode() == QFileDialog::AcceptSave;
      // The widget-based QFileDialog gives its name field the object name "fileNameEdit". If no
      // such child exists, proposedName stays empty and a comparison with it fails.
      if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) seen->proposedName = name->text();
    }
    if (path.isEmpty()) {
      files->reject();
    } else {
      ChooseFile(dialog, path);
    }
  };
}

// What {5, 50} and {10, 100} look like on disk: X, two spaces, Y, then CR LF for each point. Tests
// compare it byte for byte, so a changed separator or line ending fails them.
const QByteArray kTwoPointsFile = QByteArrayLiteral("5  50\r\n10  100\r\n");

}  // namespace

class FileCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Test mode sends QStandardPaths' writable locations to separate test directories, so a run
    // leaves the user's own settings alone.
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void saveAsWritesTheTableAndRenamesTheDocument() {
    StartedProgram program;
    AddPoints(program.document(), {{5, 50}, {10, 100}});
    ModalScript script;
    FileDialogSeen seen;
    const QString path = program.tempPath(QStringLiteral("data.txt"));
    // Answers are queued before Trigger because a modal dialog runs inside that call: the test
    // gets control back only when the dialog has closed.
    script.Then(AnswerFileDialog(&seen, path));
    program.Trigger(ID_FILE_SAVE_AS);

    // Checked ahead of the recorded fields, since they keep their defaults if no file dialog came.
    QVERIFY(script.Done());
    QCOMPARE(seen.title, QStringLiteral("File Save As"));
    QVERIFY(seen.saving);
    QCOMPARE(seen.filters.size(), 1);
    QVERIFY(seen.filters.first().startsWith(QStringLiteral("All Files (*.*)")));
    QCOMPARE(seen.proposedName, QStringLiteral("Untitled"));
    QCOMPARE(ReadFileBytes(path), kTwoPointsFile);
    // The caption shows the file name in capitals and without its folder: data.txt becomes
    // DATA.TXT. The file itself keeps the spelling that was chosen, as the read just above relies
    // on.
    QCOMPARE(program.frame().windowTitle(), QStringLiteral("Scrivel - DATA.TXT"));
    QVERIFY(!program.document().IsModified());
  }

  void saveWritesToTheDocumentsFileWithoutAsking() {
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("curve1.dat"));
    AddPoints(program.document(), {{5, 50}});
    {
      ModalScript script;
      script.Then(AnswerFileDialog(nullptr, path));
      program.Trigger(ID_FILE_SAVE);  // no name yet: Save asks as Save As does
      QVERIFY(script.Done());
    }
    // After the first Save the file holds one point. The second point makes the silent Save
    // visible: the bytes match kTwoPointsFile only if the whole file was written anew, neither
    // left alone nor appended to.
    AddPoints(program.document(), {{10, 100}});
    ModalScript script;
    program.Trigger(ID_FILE_SAVE);
    // Nothing is queued in this second script, so a dialog of any sort during Save would appear in
    // its list.
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(ReadFileBytes(path), kTwoPointsFile);
    QCOMPARE(program.frame().windowTitle(), QStringLiteral("Scrivel - CURVE1.DAT"));
  }

  void cancelledSaveAsWritesNothing() {
    StartedProgram program;
    AddPoints(program.document(), {{5, 50}});
    ModalScript script;
    script.Then(AnswerFileDialog(nullptr, QString()));
    program.Trigger(ID_FILE_SAVE_AS);
    QVERIFY(script.Done());
    // With an empty name tempPath gives the temporary folder itself. Listing its files catches
    // output under whatever name, not just the one a test might expect.
    QVERIFY(QDir(program.tempPath(QString())).entryList(QDir::Files).isEmpty());
    QVERIFY(program.document().IsModified());
    QCOMPARE(program.frame().windowTitle(), QStringLiteral("Scrivel - Untitled"));
  }

  // Qt Test pairs this with the function of the same name without "_data" and runs that function
  // once for each row, with the columns read through QFETCH.
  void saveAsOverAnExistingFileAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Yes replaces") << IDYES << true;
    QTest::newRow("No asks again") << IDNO << false;
  }

  void saveAsOverAnExistingFileAsksFirst() {
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("kept.txt"));
    {
      // The enclosing block closes the file before the command runs, so its content is on disk by
      // the time the program finds it.
      QFile existing(path);
      QVERIFY(existing.open(QIODevice::WriteOnly));
      existing.write("precious\n");
    }
    AddPoints(program.document(), {{5, 50}, {10, 100}});
    ModalScript script;
    ShownMessage question;
    // The question comes after a name is chosen, so Yes needs two answers. No brings the file
    // dialog back and needs a third, which cancels it and ends the command.
    script.Then(AnswerFileDialog(nullptr, path)).Then(AnswerMessage(&question, answer));
    if (!replaced) script.Then(AnswerFileDialog(nullptr, QString()));  // the dialog again: Cancel
    program.Trigger(ID_FILE_SAVE_AS);
    QVERIFY(script.Done());
    QVERIFY(question.text.contains(QStringLiteral("already exists")));
    QCOMPARE(question.title, QStringLiteral("File Save As"));
    // In the No row the nine original bytes must survive, which also shows that the file was not
    // truncated before the question was answered.
    QCOMPARE(ReadFileBytes(path), replaced ? kTwoPointsFile : QByteArrayLiteral("precious\n"));
  }

  void saveAsIntoAMissingFolderAsksAgain() {
    StartedProgram program;
    AddPoints(program.document(), {{5, 50}});
    ModalScript script;
    ShownMessage refusal;
    // The path's parent folder does not exist, so the refusal appears and the dialog returns. Only
    // the final Cancel lets Trigger finish.
    script.Then(AnswerFileDialog(nullptr, program.tempPath(QStringLiteral("missing-dir/data.txt"))))
        .Then(AnswerMessage(&refusal, IDOK))
        .Then(AnswerFileDialog(nullptr, QString()));  // the dialog again: Cancel
    program.Trigger(ID_FILE_SAVE_AS);
    QVERIFY(script.Done());
    QVERIFY(refusal.text.contains(QStringLiteral("This folder does not exist.")));
    // The refusal must have no side effect: the folder is not created on the user's behalf.
    QVERIFY(!QFile::exists(program.tempPath(QStringLiteral("missing-dir"))));
    QVERIFY(program.document().IsModified());
  }

  void aFailedSaveIsReportedAndChangesNothing() {
    StartedProgram program;
    // The document's file has become a directory: opening it for writing fails, even for root.
    const QString path = program.tempPath(QStringLiteral("now-a-directory"));
    QVERIFY(QDir().mkpath(path));
    // Giving the document a path makes Save go straight to that file. Without one it would open
    // the file dialog first, and the queued answers would not fit.
    program.document().SetPathName(path.toStdString());
    AddPoints(program.document(), {{5, 50}});
    ModalScript script;
    ShownMessage failure;
    // Not a file this document wrote: the replace question, answered Yes, then the failure.
    script.Then(AnswerMessage(nullptr, IDYES)).Then(AnswerMessage(&failure, IDOK));
    program.Trigger(ID_FILE_SAVE);
    QVERIFY(script.Done());
    QCOMPARE(failure.text, QStringLiteral("Failed to save document."));
    QCOMPARE(failure.title, QStringLiteral("Scrivel"));
    QCOMPARE(failure.icon, int(QMessageBox::Warning));
    // A failed write must leave the document marked as modified and under its old name, so that
    // the points are still known to be unsaved.
    QVERIFY(program.document().IsModified());
    QCOMPARE(program.document().GetPathName(), path.toStdString());
  }

  void saveChangesQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("renewed");
    QTest::addColumn<bool>("written");
    QTest::newRow("Yes saves, then renews") << IDYES << true << true;
    QTest::newRow("No renews without saving") << IDNO << true << false;
    QTest::newRow("Cancel keeps everything") << IDCANCEL << false << false;
  }

  // Traced by row: Yes writes two points and leaves 0 in an unmodified document; No leaves 0 and
  // no file; Cancel leaves both points, still modified, and no file.
  void saveChangesQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, renewed);
    QFETCH(bool, written);
    StartedProgram program;
    AddPoints(program.document(), {{5, 50}, {10, 100}});
    const QString path = program.tempPath(QStringLiteral("answer.txt"));
    ModalScript script;
    ShownMessage question;
    script.Then(AnswerMessage(&question, answer));
    // The document has no name yet, so saving it on Yes leads to the file dialog. The other two
    // answers never reach it.
    if (answer == IDYES) script.Then(AnswerFileDialog(nullptr, path));
    program.Trigger(ID_FILE_NEW);

    QVERIFY(script.Done());
    QCOMPARE(question.title, QStringLiteral("Scrivel"));
    QCOMPARE(question.text, QStringLiteral("Save Changes to Untitled?"));
    QCOMPARE(question.icon, int(QMessageBox::Warning));
    // The whole list is compared, so an additional button fails the test just as a missing one
    // does.
    QCOMPARE(question.answers, (QList<int>{IDCANCEL, IDYES, IDNO}));
    QCOMPARE(program.document().GetPointCount(), renewed ? 0 : 2);
    QCOMPARE(program.document().IsModified(), !renewed);
    QCOMPARE(QFile::exists(path), written);
    if (written) QCOMPARE(ReadFileBytes(path), kTwoPointsFile);
    // This holds for the Yes row too: the document was saved as answer.txt, but the New that
    // follows takes that name away again.
    QCOMPARE(program.frame().windowTitle(), QStringLiteral("Scrivel - Untitled"));
  }

  void openTakesTheFileAsTheDocumentsName() {
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("plot.dat"));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    AddPoints(program.document(), {{5, 50}});
    // AddPoints leaves the document modified. Clearing the flag keeps the save-changes question
    // from coming before the file dialog, the only answer queued here.
    program.document().SetModifiedFlag(FALSE);
    ModalScript script;
    FileDialogSeen seen;
    script.Then(AnswerFileDialog(&seen, path));
    program.Trigger(ID_FILE_OPEN);
    QVERIFY(script.Done());
    QCOMPARE(seen.title, QStringLiteral("File Open"));
    QVERIFY(!seen.saving);
    QCOMPARE(program.document().GetPointCount(), 0);
    QCOMPARE(program.document().GetPathName(), path.toStdString());
    QCOMPARE(program.frame().windowTitle(), QStringLiteral("Scrivel - PLOT.DAT"));
  }

  // Open names the document after a file it never read: Save must not replace that file unasked.
  void saveAfterOpenAsksBeforeReplacingTheOpenedFile() {
    StartedProgram program;
    const QString victim = program.tempPath(QStringLiteral("victim.bmp"));
    QVERIFY(WritePicture(BlankPicture(60, 40), victim));
    // Kept as the reference for the No branch below, where the picture has to be unchanged to the
    // last byte.
    const QByteArray picture = ReadFileBytes(victim);
    {
      ModalScript script;
      script.Then(AnswerFileDialog(nullptr, victim));
      program.Trigger(ID_FILE_OPEN);
      QVERIFY(script.Done());
    }
    QVERIFY(LoadThroughMenu(program, victim));
    AddPoints(program.document(), {{5, 50}, {10, 100}});

    {
      ModalScript script;
      ShownMessage question;
      FileDialogSeen seen;
      // No does not end the command: Save turns into Save As, which proposes the current file
      // name. Cancelling there leaves the picture on disk and the document modified.
      script.Then(AnswerMessage(&question, IDNO)).Then(AnswerFileDialog(&seen, QString()));
      program.Trigger(ID_FILE_SAVE);
      QVERIFY(script.Done());
      QCOMPARE(question.text, victim + QStringLiteral(" already exists.\nDo you want to replace it?"));
      QCOMPARE(seen.title, QStringLiteral("File Save As"));
      QCOMPARE(seen.proposedName, QStringLiteral("victim.bmp"));
      QCOMPARE(ReadFileBytes(victim), picture);
      QVERIFY(program.document().IsModified());
    }
    {
      ModalScript script;
      // The same Save again, this time answered Yes: the points now replace the picture under the
      // document's own name, and no file dialog is needed.
      script.Then(AnswerMessage(nullptr, IDYES));
      program.Trigger(ID_FILE_SAVE);
      QVERIFY(script.Done());
      QCOMPARE(ReadFileBytes(victim), kTwoPointsFile);
    }
    // Loading a picture again makes the file the earlier picture's data: the question returns.
    const QString next = program.tempPath(QStringLiteral("next.bmp"));
    QVERIFY(WritePicture(BlankPicture(60, 40), next));
    QVERIFY(LoadThroughMenu(program, next));
    AddPoints(program.document(), {{1, 2}});
    ModalScript script;
    // The Yes given above does not carry over to the data of the next picture. With No and Cancel
    // the file still holds the two earlier points, without the new {1, 2}.
    script.Then(AnswerMessage(nullptr, IDNO)).Then(AnswerFileDialog(nullptr, QString()));
    program.Trigger(ID_FILE_SAVE);
    QVERIFY(script.Done());
    QCOMPARE(ReadFileBytes(victim), kTwoPointsFile);
  }

  void openInsistsOnAnExistingFile() {
    StartedProgram program;
    AddPoints(program.document(), {{5, 50}});
    program.document().SetModifiedFlag(FALSE);
    ModalScript script;
    ShownMessage missing;
    // Open refuses a name that does not exist and shows its dialog again. Since no file is ever
    // chosen, the document's single point must survive.
    script.Then(AnswerFileDialog(nullptr, program.tempPath(QStringLiteral("nowhere.dat"))))
        .Then(AnswerMessage(&missing, IDOK))
        .Then(AnswerFileDialog(nullptr, QString()));
    program.Trigger(ID_FILE_OPEN);
    QVERIFY(script.Done());
    QVERIFY(missing.text.contains(QStringLiteral("Cannot find this file")));
    QCOMPARE(program.document().GetPointCount(), 1);
  }

  void exitAsksToSave() {
    StartedProgram program;
    AddPoints(program.document(), {{5, 50}});
    {
      ModalScript script;
      // Cancel must stop the exit altogether: the frame stays visible and the point stays in the
      // document, which the second attempt below depends on.
      script.Then(AnswerMessage(nullptr, IDCANCEL));
      program.Trigger(ID_APP_EXIT);
      QVERIFY(script.Done());
      QVERIFY(program.frame().isVisible());
      QCOMPARE(program.document().GetPointCount(), 1);
    }
    ModalScript script;
    script.Then(AnswerMessage(nullptr, IDNO));
    program.Trigger(ID_APP_EXIT);
    QVERIFY(script.Done());
    QVERIFY(!program.frame().isVisible());
    QCOMPARE(program.document().GetPointCount(), 0);  // closed: its contents are gone
  }

  void recentFilesComeFromTheProfileAndShowInTheMenu() {
    StartedProgram program("[Recent File List]\nFile1=/plots/first.bmp\nFile2=/plots/a&b.pcx\n");
    QMenu* file = program.frame().menuBar()->actions().first()->menu();
    // The menu is never opened on screen, so the signal Qt sends just before showing it is emitted
    // by hand.
    emit file->aboutToShow();
    QAction* first = program.frame().CommandAction(ID_FILE_MRU_FILE1);
    QAction* second = program.frame().CommandAction(ID_FILE_MRU_FILE2);
    QVERIFY(first->isVisible() && first->isEnabled());
    QCOMPARE(first->text(), QStringLiteral("&1 /plots/first.bmp"));
    // In Qt menu text a single ampersand marks the shortcut letter, so the one in the file name is
    // doubled: a&b.pcx is stored as a&&b.pcx and displayed as a&b.pcx.
    QCOMPARE(second->text(), QStringLiteral("&2 /plots/a&&b.pcx"));
    QVERIFY(!program.frame().CommandAction(ID_FILE_MRU_FILE3)->isVisible());
    // The menu's own placeholder text must not show beside real entries; it may be gone or merely
    // hidden.
    for (QAction* action : file->actions())
      QVERIFY(action->text() != QStringLiteral("Recent File") || !action->isVisible());
  }

  void aFailedRecentFileIsReportedAndStays() {
    const QString missing = QStringLiteral("/nonexistent-dir/second.bmp");
    StartedProgram program("[Recent File List]\nFile1=/nonexistent-dir/first.bmp\nFile2=" + missing.toStdString() +
                           "\n");
    AddPoints(program.document(), {{5, 50}});
    ModalScript script;
    ShownMessage report;
    script.Then(AnswerMessage(&report, IDOK));
    // The second entry is used on purpose: with the first one, a move to the front of the list
    // would go unnoticed.
    program.Trigger(ID_FILE_MRU_FILE2);
    QVERIFY(script.Done());
    QCOMPARE(report.text,
             missing + QStringLiteral("\nCannot find this file.\nPlease verify that the correct path and file "
                                      "name are given."));
    QCOMPARE(report.title, QStringLiteral("Scrivel"));
    const std::vector<std::string> expected{"/nonexistent-dir/first.bmp", missing.toStdString()};
    // The failed entry is neither removed nor moved, so both names remain in their original order.
    QCOMPARE(AfxGetRecentFileList()->Entries(), expected);
    QCOMPARE(program.document().GetPointCount(), 1);
  }

  void recentFilesAreSavedAtExitKeepingTheRestOfTheProfile() {
    StartedProgram program("; a comment\n[Recent File List]\nFile1=/old.bmp\n[Other Program]\nKey=kept\n");
    // A new name goes to the front and pushes the others down: /old.bmp moves from File1 to File2.
    AfxAddToRecentFileList("/new.bmp");
    // Called directly, because the list is written to the profile at this point and the test has
    // to read the file afterwards.
    program.app().ExitInstance();
    const QString saved = QString::fromUtf8(ReadFileBytes(program.profilePath()));
    QVERIFY2(saved.contains(QStringLiteral("File1=/new.bmp\nFile2=/old.bmp\n")), qPrintable(saved));
    QVERIFY(saved.startsWith(QStringLiteral("; a comment\n")));
    QVERIFY(saved.contains(QStringLiteral("[Other Program]\nKey=kept\n")));
  }

  void aFirstRunCreatesTheProfile() {
    StartedProgram program;
    QVERIFY(!QFile::exists(program.profilePath()));
    AfxAddToRecentFileList("/first.bmp");
    program.app().ExitInstance();
    // Comparing the complete content shows that a new profile gets this one section and nothing
    // else, with plain LF line ends.
    QCOMPARE(ReadFileBytes(program.profilePath()), QByteArrayLiteral("[Recent File List]\nFile1=/first.bmp\n"));
  }
};

// Supplies main() with an application object. The .moc file has to be included below because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
