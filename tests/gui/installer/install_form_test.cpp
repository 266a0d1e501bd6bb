// The installer's window: its form, OK with each outcome, Enter, and Cancel.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "installer/install_resources.h"
#include "installer/qt/install_app.h"
#include "installer/qt/installview.h"
#include "installer/resource.h"
#include "platform/qt/frame_wnd.h"
#include "tests/core/installer/installer_support.h"
#include "tests/support/scripted_prompt.h"

namespace fs = std::filesystem;

namespace {

// The form's texts and template, installed as the program's main() installs them.
[[maybe_unused]] const ProgramResources kBeforeInstaller = SetProgramResources(InstallerResources());

// The installer started as a user starts it, with its home and menu directories in a temporary
// tree.
class StartedInstaller {
 public:
  // The environment must be set before InitInstance, so that the directories derived from HOME and
  // the XDG variables fall inside the temporary tree. Only home is created here; data stays absent
  // until the program makes it, and the Cancel test relies on that.
  StartedInstaller() {
    ::setenv("HOME", tree.Path("home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", tree.Path("data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", tree.Path("config").c_str(), 1);
    fs::create_directories(tree.Path("home"));
    // The result is stored rather than verified on the spot: a failing QVERIFY would only return
    // from the constructor, and the test would run on.
    started = app.InitInstance() != FALSE;
  }

  CFrameWnd& frame() { return *app.m_pMainWnd; }
  installview& view() { return *dynamic_cast<installview*>(frame().GetActiveView()); }
  // The cast gives null for an id that is not a line edit, and the callers dereference the result,
  // so pass only the ids of the two path fields.
  QLineEdit* field(int id) { return qobject_cast<QLineEdit*>(view().GetDlgItem(id)); }
  QPushButton* button(int id) { return qobject_cast<QPushButton*>(view().GetDlgItem(id)); }
  // Replaces both texts whole, so the defaults set at start are gone; an empty string leaves its
  // field blank.
  void Type(const std::string& source, const std::string& destination) {
    field(IDC_SOURCE_PATH)->setText(QString::fromStdString(source));
    field(IDC_DEST_PATH)->setText(QString::fromStdString(destination));
  }

  // The order of these members matters. The app is built on prompt.context, so the prompt has to
  // come first, and destruction runs backwards: the app goes before the prompt, and the tree goes
  // last.
  installer_test::TempTree tree;
  ScriptedPrompt prompt;
  CInstallApp app{prompt.context};
  bool started = false;
};

// Searches all levels below the form in child order, so a comparison with the result checks the
// order of the labels as well as their texts.
QStringList LabelTexts(const QWidget& form) {
  QStringList texts;
  for (const QLabel* label : form.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

}  // namespace

// Each test builds its own StartedInstaller, so files, messages and window state do not carry
// over. The environment variables belong to the process and last until the next constructor
// overwrites them.
class InstallFormTest : public QObject {
  Q_OBJECT

 private slots:
  void formShowsItsTextsDefaultsAndFocus() {
    StartedInstaller installer;
    QVERIFY(installer.started);
    CFrameWnd& frame = installer.frame();
    QVERIFY(frame.isVisible());
    QCOMPARE(frame.windowTitle(), QStringLiteral("Scrivel Install -  "));
    // No menu bar, tool bar or status bar: the form is all.
    QVERIFY(frame.menuWidget() == nullptr || !frame.menuWidget()->isVisible());
    QVERIFY(frame.findChildren<QToolBar*>().isEmpty());
    // QMainWindow::statusBar() creates a bar when there is none, so the search has to come first
    // and cut the expression short.
    QVERIFY(frame.findChildren<QStatusBar*>().isEmpty() || !frame.statusBar()->isVisible());

    installview& view = installer.view();
    QCOMPARE(LabelTexts(view),
             (QStringList{QStringLiteral("Welcome to Scrivel.  Specify the destination path below "
                                         "and click the OK button.  This program will copy the "
                                         "files and set up a Program Manager Group."),
                          QStringLiteral("Source Path:"), QStringLiteral("Destination Path:"), QStringLiteral(" ")}));
    // The member and the control found by its id must be the same label; a later test reads the
    // copying progress through m_status.
    QCOMPARE(view.m_status, qobject_cast<QLabel*>(view.GetDlgItem(IDC_STATUS)));
    QCOMPARE(installer.button(IDC_INSTALL_OK)->text(), QStringLiteral("OK"));
    QVERIFY(installer.button(IDC_INSTALL_OK)->isDefault());
    QCOMPARE(installer.button(IDC_INSTALL_CANCEL)->text(), QStringLiteral("Cancel"));

    // The default source is the directory of the running executable, which here is the test
    // program itself. Resolving the /proc link gives its real path.
    QCOMPARE(installer.field(IDC_SOURCE_PATH)->text().toStdString(),
             fs::canonical("/proc/self/exe").parent_path().string());
    QCOMPARE(installer.field(IDC_DEST_PATH)->text().toStdString(), installer.tree.Path("home") + "/scrivel");
    QCOMPARE(frame.focusWidget(), installer.field(IDC_DEST_PATH));
    // The whole default is selected, so the first key typed replaces it.
    QCOMPARE(installer.field(IDC_DEST_PATH)->selectedText(), installer.field(IDC_DEST_PATH)->text());

    // The window is shrunk to the form.
    QCOMPARE(view.size(), view.TemplateSize());
    QCOMPARE(frame.size(), view.TemplateSize());

    // Tab order is template order.
    QList<QWidget*> order;
    // The focus chain is a ring that also holds widgets Tab does not stop at, and these are passed
    // over. The walk starts and ends at OK, hence the do loop; the limit of 10 bounds the list if
    // OK is not met again.
    QWidget* w = installer.button(IDC_INSTALL_OK);
    do {
      if (w->focusPolicy() & Qt::TabFocus) order << w;
      w = w->nextInFocusChain();
    } while (w != installer.button(IDC_INSTALL_OK) && order.size() < 10);
    QCOMPARE(order, (QList<QWidget*>{installer.button(IDC_INSTALL_OK), installer.button(IDC_INSTALL_CANCEL),
                                     installer.field(IDC_SOURCE_PATH), installer.field(IDC_DEST_PATH)}));
  }

  void refusedDestinationKeepsTheFormOpen() {
    StartedInstaller installer;
    installer_test::MakeDistribution(installer.tree.Path("dist"));
    // Two levels are missing below home: "new" and "bad name". The last check looks for the upper
    // one, so a refusal must not leave half of the path behind.
    installer.Type(installer.tree.Path("dist"), installer.tree.Path("home") + "/new/bad name");
    // The click is delivered synchronously, so the handler has finished and its message is
    // recorded when the next line runs.
    QTest::mouseClick(installer.button(IDC_INSTALL_OK), Qt::LeftButton);
    QCOMPARE(installer.prompt.messages.size(), std::size_t(1));
    QCOMPARE(installer.prompt.messages[0].text, std::string("Could not create target directory"));
    QCOMPARE(installer.prompt.messages[0].caption, std::string("Scrivel Install"));
    QCOMPARE(installer.prompt.messages[0].type, UINT(MB_OK));
    QVERIFY(installer.frame().isVisible());
    QCOMPARE(installer.frame().focusWidget(), installer.field(IDC_DEST_PATH));
    QVERIFY(!fs::exists(installer.tree.Path("home/new")));
  }

  void okInstallsTheFilesAndTheMenuEntriesThenEnds() {
    StartedInstaller installer;
    // The returned names and texts are kept to compare with the installed files further down.
    const auto contents = installer_test::MakeDistribution(installer.tree.Path("dist"));
    const std::string destination = installer.tree.Path("home") + "/apps/scrivel";
    installer.Type(installer.tree.Path("dist"), destination);
    QTest::mouseClick(installer.button(IDC_INSTALL_OK), Qt::LeftButton);
    // Comparing the whole list also shows that no other message came up on the way.
    QCOMPARE(
        installer.prompt.Texts(),
        std::vector<std::string>{"Scrivel successfully installed.  See file \"Scrivel.wri\" for help getting started"});
    for (const auto& [name, text] : contents) QCOMPARE(installer_test::ReadAll(destination + "/" + name), text);
    // The label keeps its last progress text, so this also fixes scrivel.png as the last file
    // announced.
    QCOMPARE(installer.view().m_status->text(), QStringLiteral("Copying scrivel.png"));
    const std::string entry =
        installer_test::ReadAll(installer.tree.Path("data/applications/scrivel/scrivel.exe.desktop"));
    // The line breaks at both ends make this match a complete line. The path stands inside the
    // quotes and %f outside them.
    QVERIFY2(entry.find("\nExec=\"" + destination + "/scrivel.exe\" %f\n") != std::string::npos, entry.c_str());
    QVERIFY(fs::exists(installer.tree.Path("config/menus/applications-merged/scrivel.menu")));
    QVERIFY(!installer.frame().isVisible());
  }

  void typedTildeInstallsIntoTheHomeDirectory() {
    StartedInstaller installer;
    installer_test::MakeDistribution(installer.tree.Path("dist"));
    installer.Type(installer.tree.Path("dist"), "~/scrivel");
    QTest::mouseClick(installer.button(IDC_INSTALL_OK), Qt::LeftButton);
    QCOMPARE(
        installer.prompt.Texts(),
        std::vector<std::string>{"Scrivel successfully installed.  See file \"Scrivel.wri\" for help getting started"});
    QVERIFY(fs::exists(installer.tree.Path("home/scrivel/scrivel.exe")));
    const std::string entry =
        installer_test::ReadAll(installer.tree.Path("data/applications/scrivel/scrivel.exe.desktop"));
    // The entry must hold the expanded path: a tilde inside the quotes would not be expanded when
    // the entry is launched.
    QVERIFY2(entry.find("\nExec=\"" + installer.tree.Path("home") + "/scrivel/scrivel.exe\" %f\n") != std::string::npos,
             entry.c_str());
  }

  void missingFileReportsTheFailureAndMakesNoGroup() {
    StartedInstaller installer;
    installer_test::MakeDistribution(installer.tree.Path("dist"), 100, {"scrivel.wri"});
    installer.Type(installer.tree.Path("dist"), installer.tree.Path("home") + "/scrivel");
    QTest::mouseClick(installer.button(IDC_INSTALL_OK), Qt::LeftButton);
    QCOMPARE(installer.prompt.Texts(),
             std::vector<std::string>{"Scrivel installation failed!  See file \"readme.txt\" for details"});
    // A failure does not undo the copying: scrivel.hlp is in place, while nothing was made under
    // data/applications.
    QVERIFY(fs::exists(installer.tree.Path("home/scrivel/scrivel.hlp")));
    QVERIFY(!fs::exists(installer.tree.Path("data/applications")));
    // The program ends here as it does after success; only a refused destination leaves the form
    // open.
    QVERIFY(!installer.frame().isVisible());
  }

  void enterInAFieldPressesOk() {
    StartedInstaller installer;
    // The source directory was never created either, yet the message is about the target, so the
    // destination is dealt with first.
    installer.Type(installer.tree.Path("dist"), "");
    QTest::keyClick(installer.field(IDC_DEST_PATH), Qt::Key_Return);
    QCOMPARE(installer.prompt.Texts(), std::vector<std::string>{"Could not create target directory"});
  }

  void cancelEndsWithoutTouchingAnything() {
    StartedInstaller installer;
    installer_test::MakeDistribution(installer.tree.Path("dist"));
    // These paths would install if OK were pressed, so the absence of files below is the work of
    // Cancel.
    installer.Type(installer.tree.Path("dist"), installer.tree.Path("home") + "/scrivel");
    QTest::mouseClick(installer.button(IDC_INSTALL_CANCEL), Qt::LeftButton);
    QVERIFY(installer.prompt.messages.empty());
    QVERIFY(!installer.frame().isVisible());
    QVERIFY(!fs::exists(installer.tree.Path("home/scrivel")));
    QVERIFY(!fs::exists(installer.tree.Path("data")));
  }
};

// Supplies main() with a QApplication. The moc output is included after it because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_MAIN(InstallFormTest)
#include "install_form_test.moc"
