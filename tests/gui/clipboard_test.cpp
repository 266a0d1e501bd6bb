// Edit > Copy Bitmap and Edit > Paste Bitmap through Qt's clipboard: the bytes and pixels a copy
// offers, a copy pasted back, indexed and true-colour images from other programs, the
// save-changes question, bad clipboard data that changes nothing, and the two commands' enabled
// state following the document and the clipboard.

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTest>
#include <vector>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "image/bmp_writer.h"
#include "image/byte_order.h"
#include "image/device_bitmap.h"
#include "image/dib.h"
#include "platform/framework/afx_ids.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"

namespace {

// Drives the program's two clipboard commands as a user would and checks the resulting document
// byte for byte and colour by colour. Each test starts its own program, puts a picture on the
// clipboard either as a plain QImage or, through OfferData, as encoded bytes under a MIME type,
// and triggers the command. Results are read from the document's m_hDib block through BlockBytes
// and DocumentColour, from the view, and from the messages that Paste collects. The clipboard is
// state shared by all tests, so it has to be emptied before each one. Dialogs are modal, so their
// answers must be scripted before the command that opens them.
QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

// The QByteArray constructor copies the bytes, so the result is a snapshot that stays valid after
// a paste or load replaces the block.
QByteArray BlockBytes(const GlobalBlock& b) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// A picture with each of its four colours in a corner block, and a line of black across.
PalettePicture FourColourPicture() {
  // FillRect takes inclusive corners: column 60 and row 39 are the last ones of this 61 x 40
  // picture. A width that is no multiple of four gives the rows of an 8-bit block padding bytes.
  PalettePicture p = BlankPicture(61, 40);
  p.FillRect(0, 0, 9, 9, kRed);
  p.FillRect(51, 30, 60, 39, kBlue);
  p.FillRect(0, 20, 60, 20, kBlack);
  return p;
}

bool LoadPicture(StartedProgram& program, const PalettePicture& picture) {
  const QString path = program.tempPath(QStringLiteral("picture.bmp"));
  return WritePicture(picture, path) && LoadThroughMenu(program, path);
}

// Pastes with `script` answering whatever is asked; the messages shown are recorded.
QList<ShownMessage> Paste(StartedProgram& program, int answers = 0, int answer = IDOK) {
  // Declared before the script because the scripted steps hold a reference to it.
  QList<ShownMessage> shown;
  ModalScript script;
  for (int i = 0; i < answers; ++i) {
    // The text is read before the button is pressed, since the press closes the dialog.
    script.Then([&shown, answer](QDialog& dialog) {
      shown << ReadMessageBox(dialog);
      PressButton(dialog, answer);
    });
  }
  program.frame().UpdateCommandUI();  // as the program falls idle after the clipboard changed
  program.Trigger(ID_EDIT_PASTE);
  // qFail marks the test as failed but does not leave it: the list is still returned and the
  // caller goes on, so callers check its size before indexing.
  if (!script.Done()) QTest::qFail("fewer messages than expected", __FILE__, __LINE__);
  if (!script.unexpected.isEmpty()) QTest::qFail("more messages than expected", __FILE__, __LINE__);
  return shown;
}

void OfferData(const QString& format, const QByteArray& bytes) {
  // No delete is needed: setMimeData hands the object over to the clipboard.
  auto* data = new QMimeData;
  data->setData(format, bytes);
  Clipboard().setMimeData(data);
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The format is named by the caller because a buffer, unlike a file, has no name to derive it
  // from.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// The colour of picture pixel (x, y) of the document's 8-bit block, y from the top.
QRgb DocumentColour(const CLumbraDoc& doc, int x, int y) {
  const GlobalBlock& d = doc.m_hDib;
  // The fallback has alpha 0, while every colour made with qRgb has alpha 255. A missing block,
  // another depth or a point outside the picture therefore fails the comparison instead of reading
  // past the data. Negative coordinates are not checked; callers must not pass them.
  if (!d || BitCount(d) != 8 || x >= ImageWidth(d) || y >= ImageHeight(d)) return qRgba(1, 2, 3, 0);
  const auto stride = static_cast<std::size_t>(DibRowBytes(ImageWidth(d), 8));
  // Rows are stored bottom up and padded to four bytes. In a picture 9 wide and 5 high the stride
  // is 12, so pixel (2, 1) is in stored row 5 - 1 - 1 = 3, at byte 3 * 12 + 2 = 38.
  const BYTE index =
      PixelData(d)[static_cast<std::size_t>(ImageHeight(d) - 1 - y) * stride + static_cast<std::size_t>(x)];
  // The colour table follows the header with four bytes per entry in the order blue, green, red,
  // reserved, which is why red is read from e[2].
  const BYTE* e = d.data() + kInfoHeaderSize + 4 * index;
  return qRgb(e[2], e[1], e[0]);
}

// The document as far as a paste may change it.
struct DocumentState {
  // Calibration is not part of this snapshot; a test that cares about it has to compare the step
  // flags as well.
  QByteArray picture;
  int points = 0;
  bool modified = false;
  std::string title;

  static DocumentState Of(const CLumbraDoc& doc) {
    return {BlockBytes(doc.m_hDib), doc.GetPointCount(), doc.IsModified() != FALSE, doc.GetTitle()};
  }
  // The defaulted comparison covers every member, the picture by its bytes, so a field added later
  // is compared without further work.
  friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself
// but supplies the rows for the slot of the same name, which then runs once per row and fetches
// the columns by name.
class ClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Must come before the first program starts, so that standard paths already point to Qt's test
    // locations and not to the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  // Runs before every test and every data row. A picture left over from the previous one would
  // leave Paste enabled and break the tests that expect an empty clipboard.
  void init() { Clipboard().clear(); }

  void copyOffersTheBmpFileAndAnOrdinaryImage() {
    StartedProgram program;
    QVERIFY(LoadPicture(program, FourColourPicture()));
    program.Trigger(ID_EDIT_COPY);

    const QMimeData* data = Clipboard().mimeData();
    QVERIFY(data != nullptr);
    QVERIFY(data->hasFormat(QStringLiteral("image/bmp")));
    const QByteArray file = data->data(QStringLiteral("image/bmp"));
    const GlobalBlock& dib = program.document().m_hDib;
    // A BMP file is the DIB block behind a 14-byte file header. That header holds the file size at
    // offset 2 and, at offset 10, the start of the pixels counted from the beginning of the file,
    // hence the 14 added to the block's own offset.
    QCOMPARE(file.size(), qsizetype(dib.size() + 14));
    QCOMPARE(file.left(2), QByteArray("BM"));
    QCOMPARE(LoadU32(reinterpret_cast<const BYTE*>(file.constData()) + 2), DWORD(file.size()));
    QCOMPARE(LoadU32(reinterpret_cast<const BYTE*>(file.constData()) + 10), DWORD(14 + PixelDataOffset(dib)));
    QCOMPARE(file.mid(14), BlockBytes(dib));

    QVERIFY(data->hasImage());
    // Converted to one fixed format so that the comparisons do not depend on whether the image was
    // offered as indexed or true colour.
    const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(61, 40));
    // The four samples also fix the orientation: in an upside-down image both (3, 3) and (55, 35)
    // would be white.
    QCOMPARE(image.pixel(3, 3), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(55, 35), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(30, 20), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(30, 10), qRgb(255, 255, 255));
    // An independent reader sees the same picture in the BMP data.
    QCOMPARE(QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32), image);
    // Copying only reads the document, so it must not lead to a save question later.
    QVERIFY(!program.document().IsModified());
  }

  void copyThenPasteGivesTheSameBytes() {
    StartedProgram program;
    QVERIFY(LoadPicture(program, FourColourPicture()));
    const QByteArray original = BlockBytes(program.document().m_hDib);
    program.Trigger(ID_EDIT_COPY);
    // Another picture in between, so the paste has something to replace.
    QVERIFY(LoadPicture(program, BlankPicture(7, 7)));
    // The picture just loaded is unmodified, so no save question is expected and any message fails
    // the test.
    QVERIFY(Paste(program).isEmpty());

    CLumbraDoc& doc = program.document();
    QCOMPARE(BlockBytes(doc.m_hDib), original);
    QCOMPARE(doc.m_sizeDib, CSize(61, 40));
    QVERIFY(doc.m_pPalette != nullptr);
    // White, red, blue and black: the table keeps just the colours of the picture.
    QCOMPARE(doc.m_pPalette->GetEntryCount(), 4);
    QVERIFY(doc.IsModified());
    CLumbraView& view = ViewOf(program);
    QCOMPARE(view.GetTotalSize(), CSize(61, 40));
    QCOMPARE(PromptText(view), QStringLiteral("Click with the RIGHT mouse button on the origin of your plot."));
    QCOMPARE(Screen(view).pixel(3, 3), qRgb(255, 0, 0));
  }

  void pasteResetsTheCalibrationAndThePoints() {
    StartedProgram program;
    QVERIFY(LoadPicture(program, BlankPicture(200, 150)));
    CLumbraView& view = ViewOf(program);
    QVERIFY(CalibrateByClicks(program, {QPoint(20, 130), QPoint(180, 130), QPoint(20, 20), "0", "0", "10", "10"}));
    // With the flag still set, the paste could ask about saving, and Paste has no answer scripted
    // for that here.
    program.document().SetModifiedFlag(FALSE);
    // The pixels stay uninitialised; only the size of this image matters to the test.
    Clipboard().setImage(QImage(30, 20, QImage::Format_RGB32));
    QVERIFY(Paste(program).isEmpty());
    QCOMPARE(StepFlags(view), QStringLiteral("FFF"));
    QVERIFY(!program.IsEnabled(ID_MODE_CENTROID));
    QCOMPARE(view.GetTotalSize(), CSize(30, 20));
    QCOMPARE(VisiblePrompts(), 1);
    QCOMPARE(program.document().GetPointCount(), 0);
    QVERIFY(program.document().IsModified());
    QCOMPARE(program.frame().windowTitle(), QStringLiteral("Scrivel - Untitled"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);  // the wait cursor is gone again
  }

  void pastedIndexedImageKeepsItsColours() {
    StartedProgram program;
    QImage image(9, 5, QImage::Format_Indexed8);
    const QList<QRgb> table = {qRgb(250, 250, 250), qRgb(10, 20, 30), qRgb(200, 30, 40), qRgb(1, 99, 7),
                               qRgb(123, 45, 67)};
    image.setColorTable(table);
    // The index changes with every step in x and y, so a shifted row or wrongly handled padding
    // shows up as a wrong colour. For example, pixel (8, 4) has index 12 % 5 = 2.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x) image.setPixel(x, y, static_cast<uint>((x + y) % 5));
    Clipboard().setImage(image);
    QVERIFY(Paste(program).isEmpty());

    const CLumbraDoc& doc = program.document();
    QVERIFY(doc.m_hDib);
    QCOMPARE(BitCount(doc.m_hDib), WORD(8));
    // The table has the five entries of the image and is not filled up to 256.
    QCOMPARE(ColorCount(doc.m_hDib), WORD(5));
    QCOMPARE(doc.m_pPalette->GetEntryCount(), 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x) QCOMPARE(DocumentColour(doc, x, y), table[(x + y) % 5]);
  }

  // An image offered only as an image (no encoded data) is a device bitmap, as Qt programs offer it.
  void pastedTrueColourImageMapsToTheTwentyColours() {
    StartedProgram program;
    QImage image(4, 2, QImage::Format_RGB32);
    const QRgb given[] = {qRgb(255, 0, 0),     qRgb(250, 10, 5), qRgb(0, 0, 130),   qRgb(190, 190, 190),
                          qRgb(255, 255, 255), qRgb(20, 20, 20), qRgb(130, 130, 0), qRgb(0, 250, 250)};
    const QRgb expected[] = {qRgb(255, 0, 0),     qRgb(255, 0, 0), qRgb(0, 0, 128),   qRgb(192, 192, 192),
                             qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(128, 128, 0), qRgb(0, 255, 255)};
    // Fills row by row: i = 5 goes to x = 1, y = 1.
    for (int i = 0; i < 8; ++i) image.setPixel(i % 4, i / 4, given[i]);
    Clipboard().setImage(image);
    QVERIFY(program.IsEnabled(ID_EDIT_PASTE));
    QVERIFY(Paste(program).isEmpty());

    const CLumbraDoc& doc = program.document();
    QVERIFY(doc.m_hDib);
    QCOMPARE(ColorCount(doc.m_hDib), WORD(20));
    // All twenty entries must be there in the default order, although the eight pixels use only
    // seven of them.
    const auto& defaults = DefaultPaletteEntries();
    for (int i = 0; i < 20; ++i) {
      const BYTE* e = doc.m_hDib.data() + kInfoHeaderSize + 4 * i;
      QCOMPARE(qRgb(e[2], e[1], e[0]), qRgb(defaults[i].peRed, defaults[i].peGreen, defaults[i].peBlue));
    }
    for (int i = 0; i < 8; ++i) QCOMPARE(DocumentColour(doc, i % 4, i / 4), expected[i]);
  }

  // Encoded picture data, as programs that are not Qt ones offer it, gives the block Load Bitmap
  // gives a file of the same bytes: true colour stays 24-bit, a palette keeps its exact colours.
  void pastedPictureDataIsReadAsLoadBitmapReadsIt_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("bits");
    QImage colour(5, 3, QImage::Format_RGB32);
    // Red varies with x and green with y, which makes all 15 pixels different; (4, 2) becomes (90,
    // 150, 43). Fifteen colours fit in a 16-entry table, so the palette row below expects 4 bits.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) colour.setPixel(x, y, qRgb(250 - 40 * x, 10 + 70 * y, 5 * x * y + 3));
    QImage palette = colour.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QTest::newRow("PNG true colour") << QByteArray("image/png") << Encoded(colour, "PNG") << 24;
    QTest::newRow("PNG palette") << QByteArray("image/png") << Encoded(palette, "PNG") << 4;
    QTest::newRow("JPEG") << QByteArray("image/jpeg") << Encoded(colour, "JPEG") << 24;
    QTest::newRow("TIFF") << QByteArray("image/tiff") << Encoded(colour, "TIFF") << 24;
  }

  void pastedPictureDataIsReadAsLoadBitmapReadsIt() {
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(int, bits);
    StartedProgram program;
    // The name has no extension, so it gives no hint of which of the formats the file holds.
    const QString path = program.tempPath(QStringLiteral("picture"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closing flushes the buffered bytes to disk before the program reads the file.
    file.close();
    QVERIFY(LoadThroughMenu(program, path));
    // The loaded block is the reference, not the colours drawn above, so the losses of JPEG do not
    // matter: both ways decode the same bytes.
    const QByteArray loaded = BlockBytes(program.document().m_hDib);
    QCOMPARE(int(BitCount(program.document().m_hDib)), bits);

    OfferData(QString::fromLatin1(format), bytes);
    QVERIFY(program.IsEnabled(ID_EDIT_PASTE));
    // Cleared so that the check at the end proves that the paste itself sets the flag.
    program.document().SetModifiedFlag(FALSE);
    QVERIFY(Paste(program).isEmpty());
    QCOMPARE(BlockBytes(program.document().m_hDib), loaded);
    QVERIFY(program.document().IsModified());
  }

  // A tall image is laid on white in bands of rows: each row keeps its own colour, across them.
  void tallImageKeepsEachRowsColour() {
    StartedProgram program;
    QImage image(3, 200, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgba(0, 0, 0, 0), qRgb(0, 0, 0)};
    // Bands of seven rows cycle through the four colours. Row 15 gives 15 / 7 = 2, the transparent
    // one, which is expected as white below.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 3; ++x) image.setPixel(x, y, colours[(y / 7) % 4]);
    Clipboard().setImage(image);
    QVERIFY(Paste(program).isEmpty());
    const QRgb seen[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)};
    for (int y = 0; y < 200; ++y) QCOMPARE(DocumentColour(program.document(), 1, y), seen[(y / 7) % 4]);
  }

  void transparentPartsArePastedAsWhite() {
    StartedProgram program;
    QImage image(2, 1, QImage::Format_ARGB32);
    // Its colour channels are black, so merely dropping the alpha would give a black pixel instead
    // of a white one.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 0, 255, 255));
    Clipboard().setImage(image);
    QVERIFY(Paste(program).isEmpty());
    QCOMPARE(DocumentColour(program.document(), 0, 0), qRgb(255, 255, 255));
    QCOMPARE(DocumentColour(program.document(), 1, 0), qRgb(0, 0, 255));
  }

  void saveChangesQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<bool>("written");
    QTest::newRow("Yes saves the points, then pastes") << IDYES << true << true;
    QTest::newRow("No pastes without saving") << IDNO << true << false;
    QTest::newRow("Cancel keeps everything") << IDCANCEL << false << false;
  }

  void saveChangesQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, pasted);
    QFETCH(bool, written);
    StartedProgram program;
    QVERIFY(LoadPicture(program, FourColourPicture()));
    // The points are what makes the document modified, and they are what a Yes writes to the file.
    AddPoints(program.document(), {{5, 50}, {10, 100}});
    const QByteArray before = BlockBytes(program.document().m_hDib);
    Clipboard().setImage(QImage(12, 8, QImage::Format_RGB32));

    const QString path = program.tempPath(QStringLiteral("points.txt"));
    ModalScript script;
    ShownMessage question;
    const QCursor* cursorWhileAsking = nullptr;
    // Starts with a shape the check does not accept, so the test passes only if the step really
    // saw an arrow. The shape is copied during the step because the cursor object may be gone by
    // the time of the checks; the pointer is only compared with null there.
    Qt::CursorShape shapeWhileAsking = Qt::BlankCursor;
    script.Then([&](QDialog& dialog) {
      // The paste runs under the wait cursor; the question lifts an arrow over it.
      cursorWhileAsking = QGuiApplication::overrideCursor();
      if (cursorWhileAsking != nullptr) shapeWhileAsking = cursorWhileAsking->shape();
      // AnswerMessage returns a step, which is called at once; it has to come last because
      // answering closes the question.
      AnswerMessage(&question, answer)(dialog);
    });
    // Only Yes leads to a second dialog, the one that asks for the file. With No or Cancel a
    // further dialog counts as unexpected.
    if (answer == IDYES) script.Then([path](QDialog& dialog) { ChooseFile(dialog, path); });
    QVERIFY(program.IsEnabled(ID_EDIT_PASTE));
    program.Trigger(ID_EDIT_PASTE);

    QVERIFY(script.Done());
    QVERIFY(script.unexpected.isEmpty());
    // The question names the document by its title, the loaded picture's name.
    QCOMPARE(question.text, QStringLiteral("Save Changes to picture.bmp?"));
    QCOMPARE(question.answers, (QList<int>{IDCANCEL, IDYES, IDNO}));
    QVERIFY(cursorWhileAsking != nullptr);
    QCOMPARE(shapeWhileAsking, Qt::ArrowCursor);
    const CLumbraDoc& doc = program.document();
    QCOMPARE(doc.m_sizeDib, pasted ? CSize(12, 8) : CSize(61, 40));
    QCOMPARE(BlockBytes(doc.m_hDib) == before, !pasted);
    QCOMPARE(doc.GetPointCount(), pasted ? 0 : 2);
    // True for all three answers: Cancel leaves the old changes unsaved, and a paste marks the new
    // picture as modified.
    QVERIFY(doc.IsModified());
    QCOMPARE(QFile::exists(path), written);
    if (written) QCOMPARE(ReadFileBytes(path), QByteArrayLiteral("5  50\r\n10  100\r\n"));
    QCOMPARE(StepFlags(ViewOf(program)), QStringLiteral("FFF"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void badClipboardDataChangesNothing_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("message");
    const QString tooLarge = QStringLiteral("DIB is too large");
    const QString unreadable = QStringLiteral("Couldn't load DIB");

    PalettePicture small = BlankPicture(4, 3);
    const std::vector<BYTE> good = BmpFileBytes(MakePaletteDib(small));
    const QByteArray goodBytes(reinterpret_cast<const char*>(good.data()), static_cast<qsizetype>(good.size()));
    // The copies share their bytes with goodBytes until data() detaches them, so each patch
    // changes its own copy only.
    QByteArray tall = goodBytes;  // the header says 1000 rows; three are there
    // Offsets count from the info header behind the 14-byte file header: 4 is the width, 8 the
    // height and 32 the number of colours used.
    StoreU32(reinterpret_cast<BYTE*>(tall.data()) + 14 + 8, 1000);
    QByteArray manyColours = goodBytes;  // a colour table far beyond the data
    StoreU32(reinterpret_cast<BYTE*>(manyColours.data()) + 14 + 32, 256);
    QByteArray wide = goodBytes;
    StoreU32(reinterpret_cast<BYTE*>(wide.data()) + 14 + 4, 40000);

    QTest::newRow("BMP whose height lies") << QByteArray("image/bmp") << tall << QImage() << unreadable;
    QTest::newRow("BMP whose colour table lies") << QByteArray("image/bmp") << manyColours << QImage() << unreadable;
    // The data is also far too short for this width, yet the size message is expected, so the
    // limit has to be checked before the length of the data.
    QTest::newRow("BMP 40000 wide") << QByteArray("image/bmp") << wide << QImage() << tooLarge;
    QTest::newRow("empty BMP data") << QByteArray("image/bmp") << QByteArray() << QImage() << unreadable;
    QTest::newRow("BMP data that is no BMP")
        << QByteArray("image/bmp") << QByteArray("GIF89a") << QImage() << unreadable;
    // Rows with an image leave format and bytes empty; the test tells the two kinds apart by
    // whether the image is null.
    QTest::newRow("image 40000 x 10") << QByteArray() << QByteArray() << QImage(40000, 10, QImage::Format_RGB32)
                                      << tooLarge;
    QTest::newRow("image 10 x 40000") << QByteArray() << QByteArray() << QImage(10, 40000, QImage::Format_Indexed8)
                                      << tooLarge;
    QTest::newRow("empty PNG data") << QByteArray("image/png") << QByteArray() << QImage() << unreadable;
    QTest::newRow("PNG data that is no PNG")
        << QByteArray("image/png") << QByteArray("\x89PNG\r\n\x1a\n broken") << QImage() << unreadable;
  }

  void badClipboardDataChangesNothing() {
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, image);
    QFETCH(QString, message);
    StartedProgram program;
    QVERIFY(LoadPicture(program, FourColourPicture()));
    CLumbraView& view = ViewOf(program);
    // Calibration and a point give the failed paste something it could destroy.
    QVERIFY(CalibrateByClicks(program, {QPoint(5, 35), QPoint(55, 35), QPoint(5, 5), "0", "0", "10", "10"}));
    AddPoints(program.document(), {{1, 2}});
    const DocumentState before = DocumentState::Of(program.document());
    if (!image.isNull()) {
      // A QImage made from a size has undefined pixels until it is filled.
      image.fill(Qt::black);
      Clipboard().setImage(image);
    } else {
      OfferData(QString::fromLatin1(format), bytes);
    }
    // The command is enabled by what is offered, not by whether it can be read; even empty data
    // under a picture type counts.
    QVERIFY(program.IsEnabled(ID_EDIT_PASTE));

    // Just one message is scripted although the added point leaves the document modified. The data
    // must therefore be rejected before the save question is reached.
    const QList<ShownMessage> shown = Paste(program, 1);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].title, QStringLiteral("Error"));  // the system's default caption
    QCOMPARE(shown[0].icon, int(QMessageBox::Information));
    QVERIFY(DocumentState::Of(program.document()) == before);
    QCOMPARE(StepFlags(view), QStringLiteral("TTT"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
  }

  void copyIsEnabledExactlyWhileThereIsAPicture() {
    StartedProgram program;
    QVERIFY(!program.IsEnabled(ID_EDIT_COPY));
    QVERIFY(LoadPicture(program, BlankPicture(5, 5)));
    QVERIFY(program.IsEnabled(ID_EDIT_COPY));
    ModalScript script;
    program.Trigger(ID_FILE_NEW);
    QVERIFY(!program.IsEnabled(ID_EDIT_COPY));
  }

  void pasteFollowsWhatTheClipboardOffers() {
    StartedProgram program;
    QVERIFY(!program.IsEnabled(ID_EDIT_PASTE));
    Clipboard().setText(QStringLiteral("5  50"));
    QVERIFY(!program.IsEnabled(ID_EDIT_PASTE));  // text is no picture
    // Two bytes are no readable picture, but the type alone is enough to enable the command.
    OfferData(QStringLiteral("image/bmp"), QByteArray("BM"));
    QVERIFY(program.IsEnabled(ID_EDIT_PASTE));
    Clipboard().clear();
    QVERIFY(!program.IsEnabled(ID_EDIT_PASTE));
    Clipboard().setImage(QImage(3, 3, QImage::Format_RGB32));
    QVERIFY(program.IsEnabled(ID_EDIT_PASTE));
    // A change by another program shows at once, without any command or menu.
    Clipboard().clear();
    // The clipboard change may arrive as an event, so the loop has to run once before the action's
    // own state is read.
    QCoreApplication::processEvents();
    QVERIFY(!program.frame().CommandAction(ID_EDIT_PASTE)->isEnabled());
    Clipboard().setImage(QImage(3, 3, QImage::Format_RGB32));
    QCoreApplication::processEvents();
    QVERIFY(program.frame().CommandAction(ID_EDIT_PASTE)->isEnabled());
  }

  void pasteWithNothingOfferedDoesNothing() {
    StartedProgram program;
    QVERIFY(LoadPicture(program, FourColourPicture()));
    const DocumentState before = DocumentState::Of(program.document());
    // The command as the update pass saw it a moment ago, the clipboard emptied since.
    CLumbraView& view = ViewOf(program);
    // Calls the handler directly, past the disabled command; init() has left the clipboard empty.
    view.Clipboard().OnPasteBitmap();
    QVERIFY(DocumentState::Of(program.document()) == before);
  }
};

// The generated main creates the application object that the clipboard and the widgets need. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
