// Zoom, the keyboard and the magnifier in the view: at every zoom a click, the arrow keys and
// Space name the pixel the one conversion names, markers keep their screen size on their pixel's
// centre, Ctrl + wheel zooms around the cursor, the zoom pane follows.

#include "view/zoom.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>
#include <set>
#include <utility>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/markers.h"
#include "view/qt/lumbra_view.h"
#include "view/qt/magnifier.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Runs hold offsets from the marker's centre, so a vertical run at y -2 of length 5 covers
// centre.y - 2 to centre.y + 2. Pixels shared by crossing runs are kept once, which allows a
// direct comparison with what PixelsOfColour finds.
PixelSet RunPixels(const std::vector<PixelRun>& runs, QPoint centre) {
  PixelSet pixels;
  for (const PixelRun& r : runs) {
    for (int i = 0; i < r.length; ++i) {
      pixels.insert(r.vertical ? std::pair{centre.x() + r.x, centre.y() + r.y + i}
                               : std::pair{centre.x() + r.x + i, centre.y() + r.y});
    }
  }
  return pixels;
}

// The masks drop the alpha byte, so only red, green and blue count. The match is exact: a blended
// shade of the colour is not collected.
PixelSet PixelsOfColour(const QImage& image, QRgb colour) {
  PixelSet pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) pixels.insert({x, y});
  return pixels;
}

// The pane is found by its command id, so the tests do not depend on the order of the panes.
QString Pane(StartedProgram& program, UINT id) {
  const CStatusBar& bar = program.frame().m_wndStatusBar;
  return bar.DisplayedText(bar.CommandToIndex(id));
}

// Uses the scroll position and zoom of the moment it is called. Call it before an action to learn
// what that action should hit, and again afterwards to see what is under the same spot now.
CPoint Expected(const CLumbraView& view, QPoint client) {
  const QPoint scroll = view.GetScrollPosition();
  return ClientToPixel({client.x(), client.y()}, {scroll.x(), scroll.y()}, view.Zooming().Zoom());
}

QPoint P(CPoint p) { return {p.x, p.y}; }

// The click goes to the viewport, whose coordinates leave out scrolling; Expected takes the same
// kind of point and adds the scroll itself.
void RightClickClient(CLumbraView& view, QPoint client) {
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, client);
}

// The three calibration steps' answers and Plot Axes Settings' OK.
void ScriptCalibration(ModalScript& script) {
  // Queue these before the first click. Three clicks use up four answers, because the click on the
  // Y limit brings up its own dialog and then the axes settings.
  script.Then(TypeAndPress({{IDC_ORIGIN_X, QStringLiteral("0")}, {IDC_ORIGIN_Y, QStringLiteral("0")}}, IDOK))
      .Then(TypeAndPress({{IDC_XLIMIT, QStringLiteral("100")}}, IDOK))
      .Then(TypeAndPress({{IDC_YLIMIT, QStringLiteral("100")}}, IDOK))
      .Then([](QDialog& dialog) { PressButton(dialog, IDOK); });
}

// A failed write skips the load. The file name is fixed, so a second call in the same program
// replaces the first picture on disk.
bool Load(StartedProgram& program, int width, int height) {
  const QString path = program.tempPath(QStringLiteral("plot.bmp"));
  return WritePicture(BlankPicture(width, height), path) && LoadThroughMenu(program, path);
}

}  // namespace

// Each test starts its own program, so no zoom, scroll position or calibration carries over from
// one to the next.
class ZoomTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // In test mode QStandardPaths gives separate test locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
    RegisterGridEvents();
  }

  void zoomCommandsWalkTheStepsAndThePaneAndScrollBarsFollow() {
    StartedProgram program;
    QVERIFY(Load(program, 400, 300));
    CLumbraView& view = ViewOf(program);
    program.frame().UpdateCommandUI();
    QCOMPARE(Pane(program, ID_INDICATOR_ZOOM), QStringLiteral("100%"));
    const struct {
      UINT command;
      ViewZoom zoom;
      const char* pane;
    } steps[] = {
        {ID_VIEW_ZOOM_IN, {3, 2}, "150%"},   {ID_VIEW_ZOOM_IN, {2, 1}, "200%"}, {ID_VIEW_ACTUAL_SIZE, {1, 1}, "100%"},
        {ID_VIEW_ZOOM_OUT, {2, 3}, "66.7%"}, {ID_VIEW_ZOOM_OUT, {1, 2}, "50%"},
    };
    // Each step starts from the zoom the one before it left, so the order of the table matters:
    // Zoom Out gives 2/3 only because Actual Size comes just before it.
    for (const auto& step : steps) {
      program.Trigger(step.command);
      QCOMPARE(view.Zooming().Zoom(), step.zoom);
      QCOMPARE(Pane(program, ID_INDICATOR_ZOOM), QString::fromUtf8(step.pane));
      const int zoomedWidth = static_cast<int>(ZoomedLength(400, step.zoom));
      // The range is what does not fit: at 150% the 400 pixels become 600, less the viewport's
      // width. At 50% they are 200, and the lower bound of 0 covers a picture narrower than the
      // viewport.
      QCOMPARE(view.horizontalScrollBar()->maximum(), std::max(0, zoomedWidth - view.viewport()->width()));
      QVERIFY2(
          view.horizontalScrollBar()->pageStep() == std::max(1, zoomedWidth / 10),
          qPrintable(
              QStringLiteral("%1 %2 %3").arg(step.pane).arg(zoomedWidth).arg(view.horizontalScrollBar()->pageStep())));
    }
    // Two steps lead from 1/2 back to 1 and at most twelve more to 16, so the last presses push
    // against the upper end and must change nothing.
    for (int i = 0; i < 20; ++i) program.Trigger(ID_VIEW_ZOOM_IN);
    QCOMPARE(view.Zooming().Zoom(), (ViewZoom{16, 1}));
    QVERIFY(!program.IsEnabled(ID_VIEW_ZOOM_IN));
    program.Trigger(ID_VIEW_FIT_WINDOW);
    QVERIFY(ZoomedLength(400, view.Zooming().Zoom()) <= view.width());
    QVERIFY(ZoomedLength(300, view.Zooming().Zoom()) <= view.height());
  }

  void clicksAtEveryZoomNameThePixelUnderThem_data() {
    QTest::addColumn<int>("zoomIns");  // from Actual Size; negative: Zoom Out
    QTest::addColumn<QPoint>("scroll");
    // Scroll positions count screen pixels of the zoomed picture. At 8x the origin click at (30,
    // 200) is at (1030, 900) in it, and dividing by 8 gives picture pixel (128, 112).
    QTest::newRow("8x scrolled") << 8 << QPoint(1000, 700);
    QTest::newRow("150%") << 1 << QPoint(7, 3);
    QTest::newRow("1/4") << -4 << QPoint(0, 0);
  }

  // The calibration clicks, a digitized point and its marker: screen-sized, on the pixel's centre.
  void clicksAtEveryZoomNameThePixelUnderThem() {
    QFETCH(int, zoomIns);
    QFETCH(QPoint, scroll);
    StartedProgram program;
    QVERIFY(Load(program, 1200, 900));
    CLumbraView& view = ViewOf(program);
    for (int i = 0; i < std::abs(zoomIns); ++i) program.Trigger(zoomIns > 0 ? ID_VIEW_ZOOM_IN : ID_VIEW_ZOOM_OUT);
    view.ScrollToPosition(scroll);
    // Makes sure the scroll position was not cut back to the range; otherwise the row would test
    // another place than it names.
    QCOMPARE(view.GetScrollPosition(), scroll);
    // At 1/4 the picture is only 300 by 225 on the screen, and these clicks still fall on it. The
    // limits are one screen pixel off the origin's row and column, which at 1/4 is four picture
    // pixels, so a limit snapped onto the origin's row or column would show.
    const QPoint origin(30, 200), xLimit(260, 201), yLimit(31, 20), point(123, 77);
    // All four are worked out before the first click, so a view that scrolled during calibration
    // would fail the comparisons below.
    const CPoint expectOrigin = Expected(view, origin), expectX = Expected(view, xLimit),
                 expectY = Expected(view, yLimit), expectPoint = Expected(view, point);
    {
      ModalScript script;
      ScriptCalibration(script);
      RightClickClient(view, origin);
      RightClickClient(view, xLimit);
      RightClickClient(view, yLimit);
      QVERIFY(script.Done());
      QVERIFY(view.m_bYLimitSet);
    }
    QCOMPARE(P(program.document().m_ptOrigin), P(expectOrigin));
    QCOMPARE(P(program.document().m_ptXLimit), P(expectX));
    QCOMPARE(P(program.document().m_ptYLimit), P(expectY));
    // With the calibration complete the same right click no longer opens a dialog but adds a
    // point.
    RightClickClient(view, point);
    QCOMPARE(program.document().GetPointCount(), 1);
    QCOMPARE(P(program.document().GetPointPixel(0)), P(expectPoint));

    // The marker runs are not scaled by the zoom, only moved to the pixel's place on the screen.
    // Comparing whole sets also fails on stray blue elsewhere in the view.
    const QImage screen = Screen(view);
    QCOMPARE(PixelsOfColour(screen, qRgb(0, 0, 255)),
             RunPixels(PointMarkerRuns(CPoint()), view.Zooming().PixelToClient(expectPoint)));
    // The three calibration markers share one colour, so their pixels are joined and compared as
    // one set.
    PixelSet red;
    for (CPoint p : {expectOrigin, expectX, expectY}) {
      const PixelSet marker = RunPixels(CalibrationMarkerRuns(CPoint()), view.Zooming().PixelToClient(p));
      red.insert(marker.begin(), marker.end());
    }
    QCOMPARE(PixelsOfColour(screen, qRgb(255, 0, 0)), red);
  }

  void magnifiedPixelsAreWholeSquaresOfThePixelTheClickNames() {
    StartedProgram program;
    PalettePicture picture = BlankPicture(50, 40);
    picture.Set(10, 7, kBlack);
    const QString path = program.tempPath(QStringLiteral("dot.bmp"));
    QVERIFY(WritePicture(picture, path));
    QVERIFY(LoadThroughMenu(program, path));
    CLumbraView& view = ViewOf(program);
    for (int i = 0; i < 12; ++i) program.Trigger(ID_VIEW_ZOOM_IN);  // 16x
    QCOMPARE(view.Zooming().Zoom(), (ViewZoom{16, 1}));
    const PixelSet black = PixelsOfColour(Screen(view), qRgb(0, 0, 0));
    // At 16x picture pixel (10, 7) starts at 10 * 16 = 160 and 7 * 16 = 112 in the zoomed picture;
    // taking off the scroll position gives its place in the view.
    const QPoint corner = QPoint(160, 112) - view.GetScrollPosition();
    PixelSet square;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) square.insert({corner.x() + x, corner.y() + y});
    QCOMPARE(black, square);
    // The way back: all 256 screen positions of the square, its edges included, must name the one
    // pixel, so painting and clicking round alike.
    for (const auto& [x, y] : black) QCOMPARE(P(Expected(view, QPoint(x, y))), QPoint(10, 7));
  }

  void ctrlWheelZoomsAroundTheCursor() {
    StartedProgram program;
    QVERIFY(Load(program, 1200, 900));
    CLumbraView& view = ViewOf(program);
    const QPoint cursor(150, 90);
    const CPoint before = Expected(view, cursor);
    for (int notch = 0; notch < 3; ++notch) {
      // An angle delta of 120 is one notch of an ordinary wheel. The event carries Ctrl itself, so
      // no key has to be held down.
      QWheelEvent wheel(cursor, view.viewport()->mapToGlobal(cursor), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::ControlModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(view.viewport(), &wheel);
    }
    // Three notches walk the same steps as the Zoom In command: 3/2, 2, 3.
    QCOMPARE(view.Zooming().Zoom(), (ViewZoom{3, 1}));
    QCOMPARE(P(Expected(view, cursor)), P(before));
    QWheelEvent out(cursor, view.viewport()->mapToGlobal(cursor), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &out);
    QCOMPARE(view.Zooming().Zoom(), (ViewZoom{2, 1}));
    QCOMPARE(P(Expected(view, cursor)), P(before));
  }

  // Fitted, the picture does not fill the window and the first notches cannot keep the point under
  // the cursor; turning on without moving the mouse still ends on the point first aimed at.
  void ctrlWheelFromFitInWindowEndsOnThePointAimedAt() {
    StartedProgram program;
    QVERIFY(Load(program, 3000, 2000));
    CLumbraView& view = ViewOf(program);
    program.Trigger(ID_VIEW_FIT_WINDOW);
    const ViewZoom fit = view.Zooming().Zoom();
    QVERIFY(fit.Reduces());
    const QPoint cursor(250, 150);
    // Read at the fitted zoom, where one screen pixel stands for several picture pixels, so the
    // end point can only be compared within a tolerance.
    const CPoint aimed = Expected(view, cursor);
    for (int notch = 0; notch < 10; ++notch) {
      QWheelEvent wheel(cursor, view.viewport()->mapToGlobal(cursor), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::ControlModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(view.viewport(), &wheel);
    }
    QVERIFY(view.Zooming().Zoom().Magnifies());
    const CPoint shown = Expected(view, cursor);
    // Within the share of one screen pixel at the fit.
    const int share = fit.den / fit.num + 1;
    // The share is the picture pixels per screen pixel, by whole division, plus one for rounding:
    // a fit of 1/4 would allow 4 + 1 = 5.
    QVERIFY2(std::abs(shown.x - aimed.x) <= share && std::abs(shown.y - aimed.y) <= share,
             qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(aimed.x).arg(aimed.y).arg(shown.x).arg(shown.y)));
  }

  void aLargePictureStartsFittedWhenTheProfileAsks_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("fitted");
    QTest::newRow("no setting: actual size") << QString() << false;
    QTest::newRow("FitLargePicture=1") << QStringLiteral("[View]\nFitLargePicture=1\n") << true;
  }

  void aLargePictureStartsFittedWhenTheProfileAsks() {
    QFETCH(QString, profile);
    QFETCH(bool, fitted);
    StartedProgram program(profile.toStdString());
    QVERIFY(Load(program, 3000, 2000));
    CLumbraView& view = ViewOf(program);
    QCOMPARE(view.Zooming().Zoom() != kActualSize, fitted);
    if (fitted) QVERIFY(ZoomedLength(3000, view.Zooming().Zoom()) <= view.viewport()->width());
    // A picture that fits starts at Actual Size either way.
    QVERIFY(Load(program, 100, 80));
    // Loaded into the same program, so this also shows that the fitted zoom of the large picture
    // is not kept for the next one.
    QCOMPARE(view.Zooming().Zoom(), kActualSize);
  }

  // Reduced paints reuse their last conversion for an area painted again, never across pictures.
  void aReducedViewRepaintsTheSameAndShowsANewPictureAtOnce() {
    StartedProgram program("[View]\nFitLargePicture=1\n");
    CLumbraView& view = ViewOf(program);
    PalettePicture picture = BlankPicture(3000, 2000);
    picture.FillRect(0, 0, 99, 99, kBlack);
    const QString first = program.tempPath(QStringLiteral("first.bmp"));
    QVERIFY(WritePicture(picture, first));
    // The second picture has the size of the first, so it differs in its colours alone and a
    // conversion kept from the first could not be told by its dimensions.
    picture.FillRect(0, 0, 2999, 1999, kBlue);
    const QString second = program.tempPath(QStringLiteral("second.bmp"));
    QVERIFY(WritePicture(picture, second));
    QVERIFY(LoadThroughMenu(program, first));
    QVERIFY(view.Zooming().Zoom().Reduces());
    const QImage once = Screen(view);
    // Reduced, the black corner takes up less than 100 screen pixels each way, so (2, 2) is inside
    // it and (200, 200) is on the white.
    QCOMPARE(once.pixel(2, 2) & 0xFFFFFF, 0u);
    QCOMPARE(once.pixel(200, 200) & 0xFFFFFF, 0xFFFFFFu);
    view.viewport()->repaint();
    QCOMPARE(Screen(view), once);
    // Painted at another zoom in between, the buffer no longer holds the reduced conversion.
    const ViewZoom fitted = view.Zooming().Zoom();
    for (const ViewZoom other : {kActualSize, ViewZoom{2, 1}, ViewZoom{1, 2}}) {
      view.Zooming().SetZoom(other, QPoint());
      view.ScrollToPosition(QPoint());
      // Without this check the comparison after returning would prove little: the other zoom has
      // to have really painted something different.
      QVERIFY(Screen(view) != once);
      view.Zooming().SetZoom(fitted, QPoint());
      view.ScrollToPosition(QPoint());
      QCOMPARE(Screen(view), once);
    }
    QVERIFY(LoadThroughMenu(program, second));
    // This spot was white in the first picture, so a reused conversion would show white here
    // instead of blue.
    QCOMPARE(Screen(view).pixel(200, 200) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFFu);
  }

  void arrowKeysMoveByOnePixelAndSpaceClicksThere_data() {
    QTest::addColumn<int>("zoomIns");
    QTest::newRow("actual size") << 0;
    QTest::newRow("8x") << 8;
    QTest::newRow("1/4: pixels finer than the screen") << -4;
  }

  void arrowKeysMoveByOnePixelAndSpaceClicksThere() {
    QFETCH(int, zoomIns);
    StartedProgram program;
    QVERIFY(Load(program, 600, 400));
    CLumbraView& view = ViewOf(program);
    for (int i = 0; i < std::abs(zoomIns); ++i) program.Trigger(zoomIns > 0 ? ID_VIEW_ZOOM_IN : ID_VIEW_ZOOM_OUT);
    view.setFocus();
    const QPoint start(60, 50);
    // The arrow keys start from the pixel under the mouse cursor, so the cursor is put at a known
    // place first.
    QCursor::setPos(view.viewport()->mapToGlobal(start));
    const CPoint from = Expected(view, start);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Up);
    // Two steps right give +2. Shift makes the step down ten pixels and Up takes one back, which
    // gives +9. At 1/4 the two steps right are only half a screen pixel, so the aim cannot be read
    // back from the cursor's position.
    const QPoint aimed(from.x + 2, from.y + 9);
    ModalScript script;
    script.Then(TypeAndPress({{IDC_ORIGIN_X, QStringLiteral("0")}, {IDC_ORIGIN_Y, QStringLiteral("0")}}, IDOK));
    QTest::keyClick(&view, Qt::Key_Space);
    QVERIFY(script.Done());
    QCOMPARE(P(program.document().m_ptOrigin), aimed);
    // Enter works the same; the cursor stands on the pixel's centre when the zoom allows.
    QTest::keyClick(&view, Qt::Key_Left);
    ModalScript next;
    next.Then(TypeAndPress({{IDC_XLIMIT, QStringLiteral("1")}}, IDOK));
    QTest::keyClick(&view, Qt::Key_Return);
    QVERIFY(next.Done());
    QCOMPARE(P(program.document().m_ptXLimit), aimed - QPoint(1, 0));
    // In a reduced view one screen pixel covers several picture pixels, so the cursor's position
    // cannot single one out.
    if (!view.Zooming().Zoom().Reduces()) {
      QCOMPARE(P(Expected(view, view.viewport()->mapFromGlobal(QCursor::pos()))), aimed - QPoint(1, 0));
    }
  }

  // What a paint costs follows what was exposed: one line of scrolling paints one line's strip.
  void scrollingByALinePaintsOnlyTheNewStrip() {
    StartedProgram program;
    QVERIFY(Load(program, 1200, 900));
    CLumbraView& view = ViewOf(program);
    for (int i = 0; i < 6; ++i) program.Trigger(ID_VIEW_ZOOM_IN);  // 8x
    QApplication::processEvents();                                 // the zoom's own repaint
    view.viewport()->repaint();
    // Adds up the regions of all paint events. Returning false lets the viewport handle each event
    // as usual.
    struct PaintWatch : QObject {
      QRegion painted;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
      }
    } watch;
    // Installed only after the pending paints are done, or the zoom's full repaint would be
    // counted as well.
    view.viewport()->installEventFilter(&watch);
    const int line = view.verticalScrollBar()->singleStep();
    // At 8x the height is 7200 screen pixels, and a hundredth of it makes a line of 72.
    QCOMPARE(line, static_cast<int>(ZoomedLength(900, view.Zooming().Zoom())) / 100);
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QApplication::processEvents();
    view.viewport()->removeEventFilter(&watch);
    // Scrolling down moves the shown part up by one line, so only a strip of that height at the
    // bottom is new.
    const QRect strip(0, view.viewport()->height() - line, view.viewport()->width(), line);
    QCOMPARE(watch.painted.boundingRect(), strip);
  }

  void escapeInTheViewCancelsThePrompt() {
    StartedProgram program;
    QVERIFY(Load(program, 300, 200));
    CLumbraView& view = ViewOf(program);
    QVERIFY(view.m_pPromptDlg != nullptr);
    // The key goes to the view, not to the prompt, which Load left open for the first calibration
    // step.
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(view.m_pPromptDlg == nullptr);
    QVERIFY(!program.document().m_hDib);  // cancelling the calibration renews the document
  }

  void theMagnifierIsOnDuringCalibrationBesideTheCursorAndShowsItsPixel() {
    StartedProgram program;
    QVERIFY(Load(program, 600, 400));
    CLumbraView& view = ViewOf(program);
    program.frame().UpdateCommandUI();
    // Nothing in this test has switched the magnifier on; it is checked because the loaded picture
    // is waiting for calibration.
    QVERIFY(program.IsChecked(ID_VIEW_MAGNIFIER));
    const QPoint client(100, 80);
    MoveMouseTo(view, client);
    CMagnifier* magnifier = view.Magnifier();
    QVERIFY(magnifier != nullptr && magnifier->isVisible());
    // At Actual Size and unscrolled, client and picture coordinates are the same numbers.
    QCOMPARE(P(magnifier->Pixel()), QPoint(100, 80));
    QCOMPARE(magnifier->Text(), QStringLiteral("100, 80"));
    const QPoint global = view.viewport()->mapToGlobal(client);
    // Grown by 16 on each side the window must still miss the cursor, and the 32 by 32 square
    // around the cursor must stay uncovered too.
    QVERIFY(!magnifier->geometry().adjusted(-16, -16, 16, 16).contains(global));
    QVERIFY(!magnifier->geometry().intersects(QRect(global - QPoint(16, 16), QSize(32, 32))));
    // F9 turns it off.
    program.Trigger(ID_VIEW_MAGNIFIER);
    // Turning it off hides the window but keeps the object, so the pointer taken above can still
    // be asked.
    QVERIFY(!magnifier->isVisible());
    QVERIFY(!program.IsChecked(ID_VIEW_MAGNIFIER));
  }
};

// The macro supplies main() and runs the private slots in their order. As the Q_OBJECT class is
// defined in a .cpp, the moc output has to be included after it, or its meta-object would be
// missing at link time.
QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
