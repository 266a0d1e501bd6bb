// The view as the user sees it: markers on the clicked pixels (scrolled or not), the picture's
// colours, the display copy made once per picture, scroll sizes, cursors, the coordinate
// read-out, the Mode commands, and File > Load Bitmap.

#include <QBitmap>
#include <QFileDialog>
#include <QMessageBox>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <set>
#include <utility>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/strings.h"
#include "platform/qt/help_viewer.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/cursor_shapes.h"
#include "view/markers.h"
#include "view/qt/lumbra_view.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Expands runs into single pixels and moves them from picture to viewport coordinates. A
// horizontal run of length 3 at 10, 5 with a shift of 2, 0 gives 8, 5 then 9, 5 then 10, 5. Being
// a set, it holds a pixel shared by crossing runs once.
PixelSet RunPixels(const std::vector<PixelRun>& runs, QPoint shift) {
  PixelSet pixels;
  for (const PixelRun& r : runs) {
    for (int i = 0; i < r.length; ++i) {
      pixels.insert(r.vertical ? std::pair{r.x - shift.x(), r.y + i - shift.y()}
                               : std::pair{r.x + i - shift.x(), r.y - shift.y()});
    }
  }
  return pixels;
}

// Scans the whole image, so a comparison with the result also catches stray pixels. The top byte
// is masked off on both sides, because qRgb sets alpha there.
PixelSet PixelsOfColour(const QImage& image, QRgb colour) {
  PixelSet pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) pixels.insert({x, y});
  return pixels;
}

PixelSet Union(std::initializer_list<PixelSet> sets) {
  PixelSet all;
  for (const PixelSet& s : sets) all.insert(s.begin(), s.end());
  return all;
}

// Reads the text on display in the status bar; the command id is first turned into the pane's
// index.
QString Pane(StartedProgram& program, UINT id) {
  const CStatusBar& bar = program.frame().m_wndStatusBar;
  return bar.DisplayedText(bar.CommandToIndex(id));
}

// A picture loaded through the menu and calibrated by clicks along its edges, 10 units each way.
bool LoadAndCalibrate(StartedProgram& program, const PalettePicture& picture, const QString& name) {
  const QString path = program.tempPath(name);
  // Each step needs the one before it, so the first failure ends the set-up with false.
  if (!WritePicture(picture, path) || !LoadThroughMenu(program, path)) return false;
  return CalibrateByClicks(program, {QPoint(20, picture.height - 20), QPoint(picture.width - 20, picture.height - 20),
                                     QPoint(20, 20), "0", "0", "10", "10"});
}

// The mode command with the analysis question answered `answer` (no question when none is due).
void SwitchMode(StartedProgram& program, UINT id, int answer) {
  // With answer 0 nothing is queued, and a question that comes up anyway fails the check of
  // unexpected dialogs. QVERIFY leaves this helper but not its caller: the failure is recorded and
  // the calling test carries on.
  ModalScript script;
  if (answer != 0) script.Then(AnswerMessage(nullptr, answer));
  program.frame().UpdateCommandUI();  // as the program falls idle after the clicks
  program.Trigger(id);
  QVERIFY(script.Done());
  QVERIFY(script.unexpected.isEmpty());
}

}  // namespace

// Each case starts its own program with its own temporary directory, so no document, view or
// calibration carries over from one to the next.
class ViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // The grid module must be on the path before the first StartedProgram, or InitInstance ends
    // with a message and no window.
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void markersSitOnTheClickedPixels_data() {
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QPoint>("scrollTo");
    QTest::newRow("whole picture in view") << QSize(400, 300) << QPoint(0, 0);
    QTest::newRow("scrolled into a large scan") << QSize(1500, 1200) << QPoint(600, 500);
  }

  void markersSitOnTheClickedPixels() {
    QFETCH(QSize, pictureSize);
    QFETCH(QPoint, scrollTo);
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("white.bmp"));
    QVERIFY(WritePicture(BlankPicture(pictureSize.width(), pictureSize.height()), path));
    QVERIFY(LoadThroughMenu(program, path));
    CLumbraView& view = ViewOf(program);
    view.ScrollToPosition(scrollTo);
    // Makes sure the scroll was not cut short at the edge of the range; the positions below are
    // all computed from scrollTo.
    QCOMPARE(view.GetScrollPosition(), scrollTo);

    // Offsets from the scroll position put the clicks on the same viewport pixels in both rows. In
    // the scrolled row the point is picture pixel 770, 610.
    const QPoint origin = scrollTo + QPoint(40, 200), xLimit = scrollTo + QPoint(300, 200),
                 yLimit = scrollTo + QPoint(40, 30), point = scrollTo + QPoint(170, 110);
    QVERIFY(CalibrateByClicks(program, {origin, xLimit, yLimit, "0", "0", "10", "10"}));
    // The view is calibrated by now, so the same right click adds a point instead of opening a
    // dialog.
    RightClickAt(view, point);
    QCOMPARE(program.document().GetPointCount(), 1);
    const CPoint stored = program.document().GetPointPixel(0);
    // The document must hold the picture pixel, not the viewport pixel: 770, 610 in the scrolled
    // row and not 170, 110.
    QCOMPARE(QPoint(stored.x, stored.y), point);

    const QImage screen = Screen(view);
    auto at = [](QPoint p) { return CPoint::Wrap(p.x(), p.y()); };
    // The runs are computed at picture positions and then shifted, so this also checks that
    // painting follows the scroll position. Overlapping markers merge in the union.
    const PixelSet red = Union({RunPixels(CalibrationMarkerRuns(at(origin)), scrollTo),
                                RunPixels(CalibrationMarkerRuns(at(xLimit)), scrollTo),
                                RunPixels(CalibrationMarkerRuns(at(yLimit)), scrollTo)});
    // The picture is plain white, so red can come from the calibration markers and blue from the
    // point marker. Comparing whole sets fails on a missing pixel as well as on an extra one.
    QCOMPARE(PixelsOfColour(screen, qRgb(255, 0, 0)), red);
    QCOMPARE(PixelsOfColour(screen, qRgb(0, 0, 255)), RunPixels(PointMarkerRuns(at(point)), scrollTo));
  }

  void pictureColoursComeFromItsTable() {
    StartedProgram program;
    PalettePicture picture = BlankPicture(80, 40);
    // Stripes of values 0..7 over a table of four entries: 4..7 have no colour of their own.
    for (int v = 0; v < 8; ++v) picture.FillRect(v * 10, 0, v * 10 + 9, 39, static_cast<BYTE>(v));
    const QString path = program.tempPath(QStringLiteral("stripes.bmp"));
    QVERIFY(WritePicture(picture, path));
    QVERIFY(LoadThroughMenu(program, path));
    const QImage screen = Screen(ViewOf(program));
    for (int v = 0; v < 8; ++v) {
      // Values beyond the table are expected to draw black: stripe 5 is sampled at x 55 and has no
      // entry among the four.
      const COLORREF c = v < 4 ? picture.table[static_cast<std::size_t>(v)] : RGB(0, 0, 0);
      // A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the colour is
      // rebuilt from its parts.
      QCOMPARE(screen.pixel(v * 10 + 5, 20) & 0xFFFFFF, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF);
    }
    // Beyond the picture: the window's background.
    QCOMPARE(screen.pixel(85, 45) & 0xFFFFFF,
             ViewOf(program).viewport()->palette().color(QPalette::Base).rgb() & 0xFFFFFF);
  }

  void theDisplayConvertsOnlyThePaintedAreaAndFollowsTheBlock() {
    StartedProgram program;
    const QString first = program.tempPath(QStringLiteral("first.bmp"));
    const QString second = program.tempPath(QStringLiteral("second.bmp"));
    PalettePicture picture = BlankPicture(1500, 1200);
    // This square lies in the far corner, out of sight until the view is scrolled there.
    picture.FillRect(1400, 1100, 1499, 1199, kBlue);
    QVERIFY(WritePicture(picture, first));
    // The second picture is blue all over, so a white pixel after loading it could come from
    // nothing but the first.
    picture.FillRect(0, 0, 1499, 1199, kBlue);
    QVERIFY(WritePicture(picture, second));

    QVERIFY(LoadThroughMenu(program, first));
    CLumbraView& view = ViewOf(program);
    // Measured after the load, since scroll bars can take room from the viewport.
    const QSize viewport = view.viewport()->size();
    QImage screen = Screen(view);
    QCOMPARE(screen.pixel(10, 10) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);
    // A picture larger than the window: the buffer holds the window's area, never the whole picture.
    QVERIFY(view.Picture().BufferSize().width() <= viewport.width());
    // Without this bound a large scan would cost a second full copy in memory.
    QVERIFY(view.Picture().BufferSize().height() <= viewport.height());

    // Scrolled to the far corner, the blue square is read from the block in place.
    view.ScrollToPosition(QPoint(1500 - viewport.width(), 1200 - viewport.height()));
    screen = Screen(view);
    // The sampled pixel is 5 from the viewport's lower right corner, which is picture pixel 1495,
    // 1195 and so inside the square from 1400, 1100 to 1499, 1199.
    QCOMPARE(screen.pixel(viewport.width() - 5, viewport.height() - 5) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
    QVERIFY(view.Picture().BufferSize().width() <= viewport.width());

    // A new picture shows at once: nothing of the old one is kept.
    QVERIFY(LoadThroughMenu(program, second));
    screen = Screen(view);
    // Blue is right wherever the view is scrolled now, so the check does not depend on whether
    // loading resets the position.
    QCOMPARE(screen.pixel(10, 10) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
  }

  void scrollSizesFollowThePicture() {
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("large.bmp"));
    QVERIFY(WritePicture(BlankPicture(1500, 1200), path));
    QVERIFY(LoadThroughMenu(program, path));
    CLumbraView& view = ViewOf(program);
    QCOMPARE(view.GetTotalSize(), CSize(1500, 1200));
    // A page is a tenth of the picture and a line a hundredth: 1500 gives 150 and 15, 1200 gives
    // 120 and 12.
    QCOMPARE(view.GetPageSize(), CSize(150, 120));
    QCOMPARE(view.GetLineSize(), CSize(15, 12));
    // The range ends where the picture's last column meets the viewport's edge, hence the size
    // less the viewport.
    QCOMPARE(view.horizontalScrollBar()->maximum(), 1500 - view.viewport()->width());
    QCOMPARE(view.verticalScrollBar()->maximum(), 1200 - view.viewport()->height());
    QCOMPARE(view.horizontalScrollBar()->pageStep(), 150);
    QCOMPARE(view.verticalScrollBar()->singleStep(), 12);

    // New empties the view but keeps the last picture's scroll range.
    program.Trigger(ID_FILE_NEW);
    // The picture must be gone although the sizes stay; the next check would mean little if New
    // had done nothing.
    QVERIFY(!program.document().m_hDib);
    QCOMPARE(view.GetTotalSize(), CSize(1500, 1200));
  }

  void theCursorFollowsTheMode_data() {
    QTest::addColumn<UINT>("mode");
    QTest::addColumn<int>("shape");  // 0 the cross-hair, 1 Centroid, 2 Auto Line
    // Mode 0 stands for no command at all, so the test skips the switch for this row.
    QTest::newRow("plain clicks") << UINT(0) << 0;
    QTest::newRow("Centroid") << ID_MODE_CENTROID << 1;
    QTest::newRow("Auto Line") << ID_MODE_AUTOLINE << 2;
  }

  void theCursorFollowsTheMode() {
    QFETCH(UINT, mode);
    QFETCH(int, shape);
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program, BlankPicture(200, 150), QStringLiteral("blank.bmp")));
    // The first switch on a fresh picture asks whether to analyse it, and Yes is needed for the
    // mode to go on.
    if (mode != 0) SwitchMode(program, mode, IDYES);
    const QCursor cursor = ViewOf(program).viewport()->cursor();
    // The cross-hair is one of Qt's standard shapes and has no bitmap to compare, so this row ends
    // here.
    if (shape == 0) {
      QCOMPARE(cursor.shape(), Qt::CrossCursor);
      return;
    }
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(15, 15));
    const CursorShape expected = shape == 1 ? CentroidCursorShape() : AutoLineCursorShape();
    const QImage picture = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    QCOMPARE(picture.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool black = (picture.pixel(x, y) & 0xFFFFFF) == 0;  // the picture's 1 bits draw black
        // Set bits of a QBitmap come back as black in the image, so a black mask pixel is one the
        // cursor draws.
        const bool shown = (mask.pixel(x, y) & 0xFFFFFF) == 0;
        const CursorPixel p = expected.At(x, y);
        // Two bits make three states: black is set in both, white in the mask alone, and
        // transparent in neither. The transparent case also demands an unset picture bit, which
        // could otherwise invert the screen on some platforms.
        QVERIFY2(black == (p == CursorPixel::Black) && shown == (p != CursorPixel::Transparent),
                 qPrintable(QStringLiteral("cursor pixel %1, %2").arg(x).arg(y)));
      }
    }
    // Turning the mode off brings the cross-hair back.
    SwitchMode(program, mode, 0);
    QCOMPARE(ViewOf(program).viewport()->cursor().shape(), Qt::CrossCursor);
  }

  // The read-out keeps three significant digits and pads the exponent to three: 1234.5 shows as
  // 1.23e+003, not 1.23e+03. A short value such as 0.5 gets no trailing zeros.
  void thePositionShowsOnceCalibrated_data() {
    QTest::addColumn<QString>("originX");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three digits with a three-digit exponent")
        << QStringLiteral("1234.5") << QStringLiteral("x: 1.23e+003");
    QTest::newRow("a plain fraction") << QStringLiteral("0.5") << QStringLiteral("x: 0.5");
  }

  void thePositionShowsOnceCalibrated() {
    QFETCH(QString, originX);
    QFETCH(QString, expected);
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("blank.bmp"));
    QVERIFY(WritePicture(BlankPicture(200, 150), path));
    QVERIFY(LoadThroughMenu(program, path));
    CLumbraView& view = ViewOf(program);
    // The pane has a text before calibration too, so the test compares with that text and not with
    // a blank.
    const QString before = Pane(program, ID_INDICATOR_X);
    MoveMouseTo(view, QPoint(20, 130));
    QCOMPARE(Pane(program, ID_INDICATOR_X), before);

    // The origin click is on pixel 20, 130, so moving there must read back exactly the typed
    // origin: originX and 7. The X limit of 2000 lies above both origins in the table.
    QVERIFY(CalibrateByClicks(program, {QPoint(20, 130), QPoint(180, 130), QPoint(20, 20), originX, "7", "2000", "8"}));
    MoveMouseTo(view, QPoint(20, 130));
    QCOMPARE(Pane(program, ID_INDICATOR_X), expected);
    QCOMPARE(Pane(program, ID_INDICATOR_Y), QStringLiteral("y: 7"));
  }

  void modeCommandsAskOnceAndSwitchOver() {
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("blank.bmp"));
    QVERIFY(WritePicture(BlankPicture(200, 150), path));
    QVERIFY(LoadThroughMenu(program, path));
    // Without a calibration both modes are grey, even though a picture is loaded.
    QVERIFY(!program.IsEnabled(ID_MODE_CENTROID));
    QVERIFY(!program.IsEnabled(ID_MODE_AUTOLINE));
    {
      ModalScript script;  // a grey command does not run, whichever way it is asked for
      // Goes to the frame directly and so bypasses the disabled menu action; the frame itself has
      // to refuse. The braces end this script before CalibrateByClicks sets up its own.
      program.frame().OnCommand(ID_MODE_CENTROID);
      QVERIFY(script.shown.isEmpty());
    }
    QVERIFY(CalibrateByClicks(program, {QPoint(20, 130), QPoint(180, 130), QPoint(20, 20), "0", "0", "10", "10"}));
    QVERIFY(program.IsEnabled(ID_MODE_CENTROID));
    // Being available must not mean being ticked.
    QVERIFY(!program.IsChecked(ID_MODE_CENTROID));

    ShownMessage question;
    {
      ModalScript script;
      // No must leave everything as it was: the mode off and no colour map built. That is why the
      // next switch asks once more.
      script.Then(AnswerMessage(&question, IDNO));
      program.Trigger(ID_MODE_CENTROID);
      QVERIFY(script.Done());
    }
    // Compared with the resource text, so rewording the question does not break the test.
    QCOMPARE(question.text, QString::fromUtf8(LoadStringResource(IDS_ANALYZE_BITMAP).data()));
    QCOMPARE(question.title, QStringLiteral("Scrivel"));
    QCOMPARE(question.icon, int(QMessageBox::Question));
    QCOMPARE(question.answers, (QList<int>{IDYES, IDNO}));
    QVERIFY(!program.IsChecked(ID_MODE_CENTROID));
    QVERIFY(!program.document().HasColorMap());

    // Yes builds the colour map and turns the mode on in one go.
    SwitchMode(program, ID_MODE_CENTROID, IDYES);
    QVERIFY(program.document().HasColorMap());
    QVERIFY(program.IsChecked(ID_MODE_CENTROID));
    SwitchMode(program, ID_MODE_AUTOLINE, 0);  // the map is there: no question
    QVERIFY(program.IsChecked(ID_MODE_AUTOLINE));
    // The modes exclude each other: turning on Auto Line must take the tick from Centroid.
    QVERIFY(!program.IsChecked(ID_MODE_CENTROID));
    // Choosing the active mode again turns it off, and Centroid must not come back in its place.
    SwitchMode(program, ID_MODE_AUTOLINE, 0);
    QVERIFY(!program.IsChecked(ID_MODE_AUTOLINE));
    QVERIFY(!program.IsChecked(ID_MODE_CENTROID));
  }

  void f1InTheAnalysisQuestionOpensItsTopic() {
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program, BlankPicture(200, 150), QStringLiteral("plot.bmp")));
    ModalScript script;
    // F1 is pressed while the question is open, so the help has to appear from inside the modal
    // loop. The handler then answers No, which ends that loop.
    script.Then([](QDialog& box) {
      QTest::keyClick(&box, Qt::Key_F1);
      QVERIFY(box.isVisible());  // the question waits for its answer
      PressButton(box, IDNO);
    });
    // SwitchMode would queue a plain answer, so the refresh it does after the calibration is
    // repeated here.
    program.frame().UpdateCommandUI();
    program.Trigger(ID_MODE_CENTROID);
    QVERIFY(script.Done());
    // QVERIFY leaves the test on failure, which keeps the next line from using a null viewer.
    QVERIFY(program.app().GetHelpViewer() != nullptr);
    QCOMPARE(program.app().GetHelpViewer()->CurrentTopic(), QStringLiteral("smart-modes"));
    // Asking for help must not count as consent: after No the mode is still off.
    QVERIFY(!program.IsChecked(ID_MODE_CENTROID));
  }

  // A renewed document greys the modes without a stale tick and clears the position read-out.
  void renewingTheDocumentClearsTicksAndPanes_data() {
    QTest::addColumn<bool>("byLoad");
    QTest::newRow("New") << false;
    QTest::newRow("Load Bitmap") << true;
  }

  void renewingTheDocumentClearsTicksAndPanes() {
    QFETCH(bool, byLoad);
    StartedProgram program;
    QVERIFY(LoadAndCalibrate(program, BlankPicture(200, 150), QStringLiteral("plot.bmp")));
    // The mode is turned on and the read-out filled first, so there is a tick and a position to
    // clear.
    SwitchMode(program, ID_MODE_AUTOLINE, IDYES);
    QVERIFY(program.IsChecked(ID_MODE_AUTOLINE));
    const CStatusBar& bar = program.frame().m_wndStatusBar;
    auto pane = [&bar](UINT id) { return bar.DisplayedText(bar.CommandToIndex(id)); };
    MoveMouseTo(ViewOf(program), QPoint(100, 75));
    // A live position starts with a small letter, while the cleared pane shows a capital and eight
    // decimals. The two cannot be mistaken for each other, even at zero.
    QVERIFY(pane(ID_INDICATOR_X).startsWith(QStringLiteral("x: ")));
    QVERIFY(pane(ID_INDICATOR_Y).startsWith(QStringLiteral("y: ")));

    if (byLoad) {
      // Loading the very same file again must still renew the document and drop its calibration.
      QVERIFY(LoadThroughMenu(program, program.tempPath(QStringLiteral("plot.bmp"))));
    } else {
      program.Trigger(ID_FILE_NEW);
    }
    // The new document is not calibrated yet, so the mode is grey again. IsEnabled refreshes the
    // commands before it looks.
    QVERIFY(!program.IsEnabled(ID_MODE_AUTOLINE));
    QVERIFY(!program.IsChecked(ID_MODE_AUTOLINE));
    QVERIFY(!program.IsChecked(ID_MODE_CENTROID));
    QCOMPARE(pane(ID_INDICATOR_X), QStringLiteral("X: 0.00000000"));
    QCOMPARE(pane(ID_INDICATOR_Y), QStringLiteral("Y: 0.00000000"));
  }

  // A true-colour picture gets its colour map through the quantizer: the mode goes on, and the
  // progress window is gone afterwards.
  void aTrueColourPictureGetsItsColourMap() {
    StartedProgram program;
    PalettePicture picture = BlankPicture(200, 150);
    picture.bits = 24;
    // A 24-bit picture carries no colour table, so the colours must be found from the pixels
    // themselves.
    picture.table.clear();
    // Every pixel is filled anew, because the value 0 that means white in the palette picture
    // stands for black here and 255 for white.
    picture.FillRect(0, 0, 199, 149, 255);
    picture.FillRect(50, 50, 60, 60, 0);
    QVERIFY(LoadAndCalibrate(program, picture, QStringLiteral("true-colour.bmp")));
    SwitchMode(program, ID_MODE_AUTOLINE, IDYES);
    QVERIFY(program.document().HasColorMap());
    QVERIFY(program.IsChecked(ID_MODE_AUTOLINE));
    QCOMPARE(program.document().m_pColorMap->Colors().size(), std::size_t{2});  // white paper, one black ink
    // A progress window that still exists but is hidden passes; one left on screen fails.
    for (QWidget* top : QApplication::topLevelWidgets())
      QVERIFY2(top->objectName() != QStringLiteral("progress") || !top->isVisible(), "the progress window stayed");
  }

  void loadBitmapOffersAFilterPerFormatAndRemembersThePath() {
    StartedProgram program;
    const QString path = program.tempPath(QStringLiteral("plot.bmp"));
    QVERIFY(WritePicture(BlankPicture(50, 40), path));
    QStringList filters;
    // Builds a handler that notes the filters on offer and then cancels for an empty path or
    // chooses the given file. The filters are kept by reference, to be checked after the dialog
    // has closed, while the path is copied into the handler.
    auto answer = [&filters](const QString& chosen) {
      return [&filters, chosen](QDialog& dialog) {
        filters = qobject_cast<QFileDialog*>(&dialog)->nameFilters();
        if (chosen.isEmpty()) {
          dialog.reject();
        } else {
          ChooseFile(dialog, chosen);
        }
      };
    };
    {
      ModalScript script;
      script.Then(answer(QString()));
      program.Trigger(ID_LOAD_BITMAP);
      QVERIFY(script.Done());
    }
    // Cancelling must leave no trace: no picture, and no prompt asking for the first calibration
    // click.
    QVERIFY(!program.document().m_hDib);
    QCOMPARE(VisiblePrompts(), 0);
    // Ten entries: all pictures together, the formats at 1 to 8, and all files last. The indices
    // below depend on that order.
    QCOMPARE(filters.size(), 10);
    QVERIFY(filters[0].startsWith(QStringLiteral("All pictures (")));
    QVERIFY(
        filters[0].contains(QStringLiteral("*.bmp *.dib *.pcx *.png *.jpg *.jpeg *.gif *.tif *.tiff *.webp *.pdf")));
    QVERIFY(filters[1].startsWith(QStringLiteral("Bitmap files (*.BMP, *.DIB) (")));
    QVERIFY(filters[1].contains(QStringLiteral("*.bmp *.dib")));
    // The label has its own pattern in capitals, and the one Qt matches follows in a second pair
    // of brackets.
    QVERIFY(filters[2].startsWith(QStringLiteral("PCX files (*.PCX) (*.pcx")));
    QVERIFY(filters[3].startsWith(QStringLiteral("PNG files (*.PNG) (*.png")));
    QVERIFY(filters[8].startsWith(QStringLiteral("PDF files (*.PDF) (*.pdf")));
    QVERIFY(filters[9].startsWith(QStringLiteral("All files (*.*) (")));

    // With an older entry already in the list, finding the new path at the front shows that
    // loading puts it first and does not append it.
    AfxAddToRecentFileList("/elsewhere/older.bmp");
    {
      ModalScript script;
      script.Then(answer(path));
      program.Trigger(ID_LOAD_BITMAP);
      QVERIFY(script.Done());
    }
    QVERIFY(program.document().m_hDib);
    QCOMPARE(QString::fromStdString(AfxGetRecentFileList()->Entries().front()), path);
    // Loading starts the calibration: one prompt is on screen, and it asks for the origin.
    QCOMPARE(VisiblePrompts(), 1);
    QCOMPARE(PromptText(ViewOf(program)), QString::fromUtf8(LoadStringResource(IDS_PROMPT_ORIGIN).data()));
  }
};

QTEST_MAIN(ViewTest)
#include "view_test.moc"
