// Pictures of today's formats in the window: Load Bitmap and a file dropped on the window read a
// PNG, a JPEG and a PDF page (asking for its page and resolution); a damaged or oversized picture
// and a locked PDF say why and leave the document as it was.

#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/strings.h"
#include "platform/qt/controls.h"
#include "resources/resource.h"
#include "resources/resource_tables.h"
#include "support/gui_support.h"
#include "support/view_support.h"

namespace {

// Resolves against the samples directory the build compiles in, so a test finds its files from
// whatever directory it is run in.
QString Sample(const char* name) {
  return QDir(QStringLiteral(SCRIVEL_SAMPLES_DIR)).filePath(QString::fromLatin1(name));
}

// A short write counts as failure, as does a file that can't be opened. The file closes when
// `file` goes out of scope, so the bytes are on disk before the caller has the program read them.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A JPEG whose frame header claims `width` x `height`.
QByteArray JpegClaiming(int width, int height) {
  // Starts from a real JPEG, so that only the claimed size is wrong and the rest of the headers
  // still parse.
  QByteArray jpeg = ReadFileBytes(Sample("colour.jpg"));
  // Starts past the two-byte start-of-image marker. The bound on i + 8 keeps the four writes below
  // inside the array.
  for (qsizetype i = 2; i + 8 < jpeg.size(); ++i) {
    // The casts matter where char is signed: a raw 0xFF byte would compare as -1 and never match.
    // Only a baseline frame header (FF C0) is looked for; without one the bytes come back
    // unchanged.
    if (static_cast<BYTE>(jpeg[i]) == 0xFF && static_cast<BYTE>(jpeg[i + 1]) == 0xC0) {
      // After the marker come two bytes of length and one of precision, then height and width,
      // high byte first. 60000 is 0xEA60, so 0xEA goes to i + 5 and 0x60 to i + 6.
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      break;
    }
  }
  return jpeg;
}

// Keeps the order of the messages, so comparing the result with a list also checks which message
// came first.
QStringList Texts(const QList<ShownMessage>& messages) {
  QStringList texts;
  for (const ShownMessage& m : messages) texts << m.text;
  return texts;
}

}  // namespace

// Each test starts a program of its own, so no document or points carry over from one to the next.
// Dialogs are modal and run inside the call that opens them, so a ModalScript must hold its
// answers before that call; Done() afterwards tells that the expected dialogs came. That the
// document is untouched is checked by the address of its picture's data, which a newly loaded
// block would change.
class PictureLoadingTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once, before the other tests. Test mode comes first, so that standard paths
  // point away from the user's own settings before a program starts.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  // Qt Test pairs this with the test of the same name without _data; the column names must match
  // the QFETCH names there.
  void loadBitmapReadsTodaysFormats_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bits");
    QTest::newRow("PNG screenshot") << Sample("colour.png") << 24;
    QTest::newRow("JPEG") << Sample("colour.jpg") << 24;
    QTest::newRow("24-bit BMP") << Sample("colour24.bmp") << 24;
  }

  void loadBitmapReadsTodaysFormats() {
    QFETCH(QString, file);
    QFETCH(int, bits);
    StartedProgram program;
    QVERIFY(LoadThroughMenu(program, file));
    CLumbraDoc& doc = program.document();
    QCOMPARE(int(BitCount(doc.m_hDib)), bits);
    QCOMPARE(doc.m_sizeDib, CSize(640, 480));
    QCOMPARE(PromptText(ViewOf(program)), QString::fromLatin1(LoadStringResource(IDS_PROMPT_ORIGIN)));
  }

  // Dropped on the window, a picture loads as through the menu, and joins the recent files.
  void droppedPngLoads() {
    StartedProgram program;
    ModalScript script;
    QVERIFY(DropFile(program.frame(), Sample("colour.png")));
    // The document is new and has no points, so the drop must load without asking anything.
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(int(BitCount(program.document().m_hDib)), 24);
    QCOMPARE(program.document().m_sizeDib, CSize(640, 480));
    QCOMPARE(PromptText(ViewOf(program)), QString::fromLatin1(LoadStringResource(IDS_PROMPT_ORIGIN)));
    const CRecentFileList* recent = AfxGetRecentFileList();
    QVERIFY(recent != nullptr && recent->GetSize() >= 1);
    QCOMPARE(QString::fromStdString((*recent)[0]), Sample("colour.png"));
  }

  // Unsaved points are asked about first, as Load Bitmap asks; Cancel keeps everything.
  void droppedFileAsksBeforeDiscardingPoints() {
    StartedProgram program;
    QVERIFY(LoadThroughMenu(program, Sample("colour.bmp")));
    AddPoints(program.document(), {{1, 2}});
    // Kept only to be compared, never read through.
    const BYTE* before = program.document().m_hDib.data();
    ModalScript script;
    ShownMessage asked;
    script.Then(AnswerMessage(&asked, IDCANCEL));
    // The drop itself still counts as accepted when the user cancels the load it started.
    QVERIFY(DropFile(program.frame(), Sample("colour.png")));
    QVERIFY(script.Done());
    QVERIFY(asked.text.startsWith(QStringLiteral("Save Changes to")));
    QCOMPARE(program.document().m_hDib.data(), before);
    QCOMPARE(program.document().m_xValues.GetSize(), 1);
  }

  // A PDF asks for its resolution (its one page is no choice): 150 dpi makes the page of 154 x 116
  // points 321 x 242 pixels; the next PDF's question starts from the last answer.
  void pdfAsksForPageAndResolution() {
    StartedProgram program;
    ModalScript script;
    QString pagesText;
    // Starts as the opposite of what is expected, so a step that never ran can't pass for a
    // disabled page field.
    bool pageEnabled = true;
    script.Then([&](QDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Load PDF Page"));
      pagesText = FindDialogControl(&dialog, IDC_PDF_PAGES)->property("text").toString();
      pageEnabled = FindDialogControl(&dialog, IDC_PDF_PAGE)->isEnabled();
      QCOMPARE(FindDialogControl(&dialog, IDC_PDF_DPI)->property("text").toString(), QStringLiteral("300"));
      SetControlText(dialog, IDC_PDF_DPI, QStringLiteral("150"));
      PressButton(dialog, IDOK);
    });
    QVERIFY(program.document().LoadBitmapFile(Sample("colour.pdf").toStdString()));
    QVERIFY(script.Done());
    QCOMPARE(pagesText, QStringLiteral("of 1"));
    QVERIFY(!pageEnabled);
    // 154 * 150 / 72 is 320.83 and 116 * 150 / 72 is 241.67, which round to 321 and 242.
    QCOMPARE(program.document().m_sizeDib, CSize(321, 242));
    QCOMPARE(program.document().m_pdfPage.dpi, 150);
  }

  // A resolution outside 72..1200 is refused in the dialog, which stays; Cancel then loads nothing.
  void pdfDialogRefusesABadResolutionAndCancelChangesNothing() {
    StartedProgram program;
    QVERIFY(LoadThroughMenu(program, Sample("colour.bmp")));
    const BYTE* before = program.document().m_hDib.data();
    ModalScript script;
    ShownMessage refused;
    script.Then([&](QDialog& dialog) {
      SetControlText(dialog, IDC_PDF_DPI, QStringLiteral("2400"));
      // The refusal opens while OK is still being handled, so its answer needs a nested script,
      // set up before the button is pressed.
      ModalScript inner;
      inner.Then(AnswerMessage(&refused, IDOK));
      PressButton(dialog, IDOK);
      QVERIFY(inner.Done());
      QVERIFY(dialog.isVisible());
      // Without this the dialog would stay open and LoadBitmapFile would not return.
      PressButton(dialog, IDCANCEL);
    });
    QVERIFY(!program.document().LoadBitmapFile(Sample("colour.pdf").toStdString()));
    QVERIFY(script.Done());
    QCOMPARE(refused.text, QStringLiteral("Please enter an integer between 72 and 1200."));
    QCOMPARE(program.document().m_hDib.data(), before);
  }

  void refusedPicturesSayWhyAndChangeNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("messages");
    const QByteArray png = ReadFileBytes(Sample("colour.png"));
    const QString couldnt = QStringLiteral("Couldn't load DIB");
    // The content decides, not the extension: no PNG is recognised here, so only the general
    // message is expected, without one naming a format.
    QTest::newRow("text named .png") << "text.png" << QByteArray("not a picture at all\n") << QStringList{couldnt};
    // The first half still holds the signature, so the message can name the format.
    QTest::newRow("PNG cut in half") << "half.png" << png.left(png.size() / 2)
                                     << QStringList{QStringLiteral("Could not read the PNG picture.  The file is "
                                                                   "damaged or incomplete."),
                                                    couldnt};
    const QByteArray jpeg = ReadFileBytes(Sample("colour.jpg"));
    QTest::newRow("JPEG cut in half") << "half.jpg" << jpeg.left(jpeg.size() / 2)
                                      << QStringList{QStringLiteral("Could not read the JPEG picture.  The file is "
                                                                    "damaged or incomplete."),
                                                     couldnt};
    // 36 bytes whose screen and frame claim 15622 x 11264: refused, not a blank picture of 1.2 GB.
    const char gif[] =
        "GIF89a\x06\x3D\x00\x2C\x80\0\0\0\0\0\xFF\xFF\xFF"
        "\x2C\0\0\0\0\x06\x3D\x00\x2C\0\x02\x03\x84\x01\x00\0\x3B";
    // GIF stores sizes low byte first: 06 3D is 0x3D06, or 15622, and 00 2C is 0x2C00, or 11264.
    // The array contains zero bytes, so its length comes from sizeof, less the closing null of the
    // literal.
    QTest::newRow("GIF claiming 15622 x 11264")
        << "huge.gif" << QByteArray(gif, sizeof gif - 1)
        << QStringList{QStringLiteral("Could not read the GIF picture.  The file is damaged or incomplete."), couldnt};
    QTest::newRow("JPEG claiming 60000 x 60000")
        << "huge.jpg" << JpegClaiming(60000, 60000) << QStringList{QStringLiteral("DIB is too large"), couldnt};
    QTest::newRow("broken PDF") << "broken.pdf" << QByteArray("%PDF-1.4\nno objects here\n%%EOF\n")
                                << QStringList{QStringLiteral("Could not read the PDF picture.  The file is damaged "
                                                              "or incomplete."),
                                               couldnt};
    QTest::newRow("locked PDF") << "locked.pdf" << LockedPdf()
                                << QStringList{QStringLiteral("Could not open the PDF file.  It is protected by a "
                                                              "password."),
                                               couldnt};
  }

  void refusedPicturesSayWhyAndChangeNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, messages);
    StartedProgram program;
    QVERIFY(LoadThroughMenu(program, Sample("colour.bmp")));
    AddPoints(program.document(), {{1, 2}});
    const BYTE* before = program.document().m_hDib.data();
    const QString path = program.tempPath(name);
    QVERIFY(WriteBytes(path, bytes));

    ModalScript script;
    // Sized before the loop because the script keeps pointers to the elements; growing the list
    // later could move them.
    QList<ShownMessage> shown(messages.size());
    for (ShownMessage& message : shown) script.Then(AnswerMessage(&message, IDOK));
    // Called directly rather than through the menu or a drop: the points are unsaved, yet no
    // question about saving them is among the expected messages.
    program.document().LoadBitmapFile(path.toStdString());
    QVERIFY(script.Done());
    // Done() covers a message too few, this one too many.
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(Texts(shown), messages);
    QCOMPARE(program.document().m_hDib.data(), before);
    QCOMPARE(program.document().m_xValues.GetSize(), 1);
    // The refused load must not clear the modified flag either, or the unsaved point could be lost
    // without a question.
    QVERIFY(program.document().IsModified());
  }
};

// Q_OBJECT stands in a .cpp file here, so the generated .moc must be included after the class for
// its meta-object code to be built.
QTEST_MAIN(PictureLoadingTest)
#include "picture_loading_test.moc"
