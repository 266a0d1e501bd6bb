// The grid component as the program reaches it: loaded from "grid.vbx", driven by named
// properties, reporting "DBLCLICK", scrolling by page and line, and letting its host see keys
// and scroll requests first.

#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/scroll_codes.h"
#include "platform/qt/vbx_control.h"
#include "support/gui_support.h"

namespace {

// A grid of `rows` rows in a widget tall enough for about `visible` of them.
struct GridFixture {
  // The host widget has to exist first because the control is created with it as parent. If
  // creation fails, control stays null and the constructor returns before any property is set, so
  // a test can check control itself. The row count is set before the size because the height is
  // worked out from the height of row 0.
  explicit GridFixture(long rows = 20) {
    host = std::make_unique<QWidget>();
    control = CreateVbxControl("grid.vbx;Grid", host.get());
    grid = CVBControl(control);
    if (control == nullptr) return;
    grid.SetNumProperty("Rows", rows);
    grid.SetNumProperty("Cols", 2);
    // The control is ten rows high plus 4 pixels, whatever the row count, so the default 20 rows
    // need scrolling and 3 rows do not.
    control->Widget()->resize(200, 10 * RowPixels() + 4);
    host->show();
  }
  // RowHeight is in twips, 1440 to the inch, so multiplying by the widget's dots per inch and
  // dividing by 1440 gives pixels, rounded down. A height of 240 twips at 96 dpi gives 240 * 96 /
  // 1440 = 16 pixels.
  int RowPixels() const {
    return static_cast<int>(grid.GetNumProperty("RowHeight", 0) * control->Widget()->logicalDpiY() / 1440);
  }
  // Qt gives the viewport of a scroll area this object name. The mouse tests send their events to
  // it, since positions in it count from the top left of the cell area rather than of the outer
  // frame.
  QWidget* Viewport() const { return control->Widget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport")); }
  // Members are destroyed in reverse order, so the grid wrapper goes first, while the host still
  // exists.
  std::unique_ptr<QWidget> host;
  IVbxControl* control = nullptr;
  CVBControl grid;
};

// Stands in for a host that looks at keys before the control does. Returning true from the filter
// ends the event there; returning false lets it go on to the widget.
class KeyEater : public QObject {
 public:
  int seen = 0;
  bool eat = true;
  bool eventFilter(QObject*, QEvent* event) override {
    // Other events pass uncounted, key releases included, so one keyClick, which is a press and a
    // release, adds exactly one to seen.
    if (event->type() != QEvent::KeyPress) return false;
    ++seen;
    return eat;
  }
};

}  // namespace

// Qt Test runs the private slots as tests, with initTestCase before them all. Each test that needs
// a grid builds its own GridFixture, so no rows, texts or selection carry over from one to the
// next.
class GridTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    PutBuildDirectoryOnPath();
  }

  void theModuleIsFoundBesideTheProgramOrOnThePath() {
    QVERIFY(!FindVbxModule(QStringLiteral("grid.vbx")).isEmpty());
    QVERIFY(ProbeVbxModule(QStringLiteral("grid.vbx")));
    QVERIFY(!ProbeVbxModule(QStringLiteral("missing.vbx")));
    QWidget parent;
    // Three ways to get null instead of a control: a module that exists but lacks the class, a
    // module that does not exist, and a string without the semicolon between the two names.
    QCOMPARE(CreateVbxControl("grid.vbx;NoSuchClass", &parent), nullptr);
    QCOMPARE(CreateVbxControl("missing.vbx;Grid", &parent), nullptr);
    QCOMPARE(CreateVbxControl("no separator", &parent), nullptr);
  }

  void currentCellSelectsWhatTextReadsAndWrites() {
    GridFixture f;
    QVERIFY(f.control != nullptr);
    QCOMPARE(f.grid.GetNumProperty("Rows"), 20L);
    QCOMPARE(f.grid.GetNumProperty("Cols"), 2L);
    for (long row = 0; row < 20; ++row) {
      for (long col = 0; col < 2; ++col) {
        // Text has no row or column argument; it acts on the cell that Row and Col point at, so
        // both are set before each write. The value row * 10 + col differs for every cell, for
        // instance 71 for row 7, column 1.
        f.grid.SetNumProperty("Row", row);
        f.grid.SetNumProperty("Col", col);
        QVERIFY(f.grid.SetStrProperty("Text", std::to_string(row * 10 + col)));
      }
    }
    f.grid.SetNumProperty("Row", 7);
    f.grid.SetNumProperty("Col", 1);
    QCOMPARE(f.grid.GetStrProperty("Text"), std::string("71"));
    QVERIFY(f.grid.SetStrProperty("Text", ""));
    QCOMPARE(f.grid.GetStrProperty("Text"), std::string());
    // The neighbour in the same row still reads 70, so writing an empty text clears one cell only.
    f.grid.SetNumProperty("Col", 0);
    QCOMPARE(f.grid.GetStrProperty("Text"), std::string("70"));
  }

  // Qt Test runs refusedValuesChangeNothing once for each row added here. The limits follow from
  // the fixture's 20 rows and 2 columns: the last valid Row is 19 and the last valid Col is 1.
  void refusedValuesChangeNothing_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<long>("value");
    QTest::newRow("row past the last") << QStringLiteral("Row") << 20L;
    QTest::newRow("negative row") << QStringLiteral("Row") << -1L;
    QTest::newRow("column past the last") << QStringLiteral("Col") << 2L;
    QTest::newRow("top row past the last") << QStringLiteral("TopRow") << 20L;
    QTest::newRow("no rows") << QStringLiteral("Rows") << 0L;
    QTest::newRow("absurdly many rows") << QStringLiteral("Rows") << 100000000L;
    QTest::newRow("scroll bars 4") << QStringLiteral("ScrollBars") << 4L;
    QTest::newRow("width is read only") << QStringLiteral("Width") << 10L;
    QTest::newRow("unknown property") << QStringLiteral("Colour") << 1L;
  }

  void refusedValuesChangeNothing() {
    QFETCH(QString, property);
    QFETCH(long, value);
    GridFixture f;
    const std::string name = property.toStdString();
    // The value is read rather than written out, so the same check serves every property,
    // including the unknown one, where both reads must simply agree.
    const long before = f.grid.GetNumProperty(name);
    QVERIFY(!f.grid.SetNumProperty(name, value));
    QCOMPARE(f.grid.GetNumProperty(name), before);
  }

  void sizesAreReportedInTheirUnits() {
    GridFixture f;
    QCOMPARE(f.grid.GetNumProperty("Width"), 200L);
    QCOMPARE(f.grid.GetNumProperty("Height"), static_cast<long>(f.control->Widget()->height()));
    // Width and Height are in pixels, while ColWidth is in twips. The last argument is the column
    // index, so index 2 is refused below in a grid of two columns.
    QVERIFY(f.grid.SetNumProperty("ColWidth", 1440, 1));  // one inch
    QCOMPARE(f.grid.GetNumProperty("ColWidth", 1), 1440L);
    QVERIFY(!f.grid.SetNumProperty("ColWidth", 1440, 2));
    QCOMPARE(f.grid.GetNumProperty("ScrollBars"), 3L);
    QCOMPARE(f.grid.GetNumProperty("FixedRows"), 0L);
    QCOMPARE(f.grid.GetNumProperty("FixedCols"), 0L);
  }

  void topRowScrollsAndAPageRequestScrollsByAPage() {
    GridFixture f;
    QVERIFY(f.grid.SetNumProperty("TopRow", 5));
    QCOMPARE(f.grid.GetNumProperty("TopRow"), 5L);
    QCOMPARE(f.control->Widget()->findChild<QScrollBar*>() != nullptr, true);
    // A page is the number of whole rows that fit in the viewport. If ten fit, a page down takes
    // TopRow from 5 to 15, and a page up brings it back to 5.
    const long visibleRows = (f.Viewport()->height()) / f.RowPixels();
    f.control->DefaultScroll(Qt::Vertical, SB_PAGEDOWN, 0);
    QCOMPARE(f.grid.GetNumProperty("TopRow"), 5 + visibleRows);
    f.control->DefaultScroll(Qt::Vertical, SB_PAGEUP, 0);
    QCOMPARE(f.grid.GetNumProperty("TopRow"), 5L);
    f.control->DefaultScroll(Qt::Vertical, SB_LINEUP, 0);
    QCOMPARE(f.grid.GetNumProperty("TopRow"), 4L);
    f.control->DefaultScroll(Qt::Vertical, SB_TOP, 0);
    QCOMPARE(f.grid.GetNumProperty("TopRow"), 0L);
    f.control->DefaultScroll(Qt::Vertical, SB_LINEUP, 0);  // already at the top
    QCOMPARE(f.grid.GetNumProperty("TopRow"), 0L);
  }

  void scrollBarRequestsPassTheHostsFilterFirst() {
    GridFixture f;
    std::vector<int> seen;
    bool handle = true;
    // The filter's result decides who scrolls: true means the host has dealt with the request and
    // the grid stays put, false leaves it to the control.
    f.control->SetScrollFilter([&](Qt::Orientation orientation, int code, int) {
      if (orientation == Qt::Vertical) seen.push_back(code);
      return handle;
    });
    QScrollBar* bar = nullptr;
    for (QScrollBar* candidate : f.control->Widget()->findChildren<QScrollBar*>()) {
      if (candidate->orientation() == Qt::Vertical) bar = candidate;
    }
    QVERIFY(bar != nullptr);
    // triggerAction takes the same path as a user's click on the bar, so the request reaches the
    // filter as a scroll code.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(f.grid.GetNumProperty("TopRow"), 0L);  // the host handled it
    handle = false;
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(f.grid.GetNumProperty("TopRow"), 1L);  // the control's own way
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    // The filter records a request whether or not it handles it, hence two line downs although
    // only the second one scrolled.
    QCOMPARE(seen, (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_PAGEUP}));
  }

  void arrowKeysMoveTheCurrentCellAndShiftExtendsTheSelection() {
    GridFixture f;
    QWidget* widget = f.control->Widget();
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Down);
    QTest::keyClick(widget, Qt::Key_Right);
    QCOMPARE(f.grid.GetNumProperty("Row"), 1L);
    QCOMPARE(f.grid.GetNumProperty("Col"), 1L);
    QCOMPARE(f.grid.GetNumProperty("SelStartRow"), 1L);
    QCOMPARE(f.grid.GetNumProperty("SelEndRow"), 1L);
    QTest::keyClick(widget, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(widget, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(widget, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(f.grid.GetNumProperty("Row"), 1L);  // the current cell stays where the selection began
    QCOMPARE(f.grid.GetNumProperty("SelStartRow"), 1L);
    // Two Shift+Down from row 1 reach row 3, and Shift+Left from column 1 reaches column 0. The
    // start is reported as the smaller index even though the selection grew leftwards.
    QCOMPARE(f.grid.GetNumProperty("SelEndRow"), 3L);
    QCOMPARE(f.grid.GetNumProperty("SelStartCol"), 0L);
    QCOMPARE(f.grid.GetNumProperty("SelEndCol"), 1L);
    // Moving past the last visible row scrolls it into view.
    for (int i = 0; i < 15; ++i) QTest::keyClick(widget, Qt::Key_Down);
    // Plain arrows go on from the current cell, not from the far end of the selection: 1 + 15 =
    // 16, where starting from row 3 would give 18.
    QCOMPARE(f.grid.GetNumProperty("Row"), 16L);
    QVERIFY(f.grid.GetNumProperty("TopRow") > 0);
    QVERIFY(16 < f.grid.GetNumProperty("TopRow") + f.Viewport()->height() / f.RowPixels());
  }

  void theHostSeesKeysBeforeTheControl() {
    GridFixture f;
    KeyEater eater;
    f.control->Widget()->installEventFilter(&eater);
    QTest::keyClick(f.control->Widget(), Qt::Key_Down);
    QCOMPARE(eater.seen, 1);
    QCOMPARE(f.grid.GetNumProperty("Row"), 0L);
    eater.eat = false;
    QTest::keyClick(f.control->Widget(), Qt::Key_Down);
    QCOMPARE(f.grid.GetNumProperty("Row"), 1L);
  }

  void doubleClickSelectsTheCellAndReportsDblClick() {
    GridFixture f;
    std::vector<std::string> events;
    f.control->SetEventSink([&](std::string_view name, std::span<const long>) { events.emplace_back(name); });
    // The vertical middle of the third row, index 2. With 16-pixel rows that is 2 * 16 + 8 = 40.
    const QPoint third(10, 2 * f.RowPixels() + f.RowPixels() / 2);
    QTest::mouseDClick(f.Viewport(), Qt::LeftButton, {}, third);
    QCOMPARE(f.grid.GetNumProperty("Row"), 2L);
    QCOMPARE(f.grid.GetNumProperty("Col"), 0L);
    // Events are counted by name, so others reported along the way do not matter, but a second
    // DBLCLICK would fail the test.
    QCOMPARE(std::count(events.begin(), events.end(), std::string("DBLCLICK")), 1L);
  }

  void draggingSelectsABlock() {
    GridFixture f;
    const int h = f.RowPixels();
    QTest::mousePress(f.Viewport(), Qt::LeftButton, {}, QPoint(10, h + h / 2));
    // A move event has no button of its own; the left button in the held-buttons argument is what
    // makes it a drag. It goes from the middle of row 1 to the middle of row 3.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 3 * h + h / 2),
                     f.Viewport()->mapToGlobal(QPointF(150, 3 * h + h / 2)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.Viewport(), &move);
    QTest::mouseRelease(f.Viewport(), Qt::LeftButton, {}, QPoint(150, 3 * h + h / 2));
    QCOMPARE(f.grid.GetNumProperty("SelStartRow"), 1L);
    QCOMPARE(f.grid.GetNumProperty("SelEndRow"), 3L);
    QCOMPARE(f.grid.GetNumProperty("SelEndCol"), 1L);
    QCOMPARE(f.grid.GetNumProperty("Row"), 1L);
  }

  void scrollBarsShowOnlyWhenTheCellsDoNotFit() {
    GridFixture f(3);
    // isVisible is true only when the parents are shown too, so this relies on the fixture having
    // shown its host.
    auto shown = [&f](Qt::Orientation orientation) {
      for (QScrollBar* bar : f.control->Widget()->findChildren<QScrollBar*>()) {
        if (bar->orientation() == orientation) return bar->isVisible();
      }
      return false;
    };
    QVERIFY(!shown(Qt::Vertical));
    QVERIFY(!shown(Qt::Horizontal));
    f.grid.SetNumProperty("Rows", 40);
    QVERIFY(shown(Qt::Vertical));
    QVERIFY(!shown(Qt::Horizontal));
    f.grid.SetNumProperty("ColWidth", 4 * 1440, 1);  // four inches: wider than the control
    QVERIFY(shown(Qt::Horizontal));
    // ScrollBars 0 hides both bars even though the cells still do not fit either way.
    f.grid.SetNumProperty("ScrollBars", 0);
    QVERIFY(!shown(Qt::Vertical));
    QVERIFY(!shown(Qt::Horizontal));
  }

  // The bars follow every size set, one row or column at a time, and every change of the count.
  void scrollBarsFollowEachSizeSet() {
    GridFixture f(3);
    auto shown = [&f](Qt::Orientation orientation) {
      for (QScrollBar* bar : f.control->Widget()->findChildren<QScrollBar*>()) {
        if (bar->orientation() == orientation) return bar->isVisible();
      }
      return false;
    };
    // The original sizes are kept so that each enlarged row or column can be put back, which must
    // make its bar disappear again.
    const long rowTwips = f.grid.GetNumProperty("RowHeight", 2);
    const long colTwips = f.grid.GetNumProperty("ColWidth", 0);
    QVERIFY(!shown(Qt::Vertical));
    f.grid.SetNumProperty("RowHeight", 20 * 1440, 2);
    QVERIFY(shown(Qt::Vertical));
    f.grid.SetNumProperty("RowHeight", rowTwips, 2);
    QVERIFY(!shown(Qt::Vertical));
    f.grid.SetNumProperty("ColWidth", 4 * 1440, 0);
    QVERIFY(shown(Qt::Horizontal));
    f.grid.SetNumProperty("ColWidth", colTwips, 0);
    QVERIFY(!shown(Qt::Horizontal));
    // 40 rows do not fit until each is made a twip high; the first one alone tall again does not.
    f.grid.SetNumProperty("Rows", 40);
    QVERIFY(shown(Qt::Vertical));
    for (int r = 0; r < 40; ++r) f.grid.SetNumProperty("RowHeight", 1, r);
    QVERIFY(!shown(Qt::Vertical));
    f.grid.SetNumProperty("RowHeight", rowTwips, 0);
    QVERIFY(!shown(Qt::Vertical));
    // The 360 added rows copy the one-twip height of row 39, so even 400 rows fit.
    f.grid.SetNumProperty("Rows", 400);  // the new rows take the last row's height
    QVERIFY(!shown(Qt::Vertical));
    f.grid.SetNumProperty("RowHeight", 20 * 1440, 399);
    QVERIFY(shown(Qt::Vertical));
    // Only the last row, index 399, was tall; dropping it must take its height out of the total.
    f.grid.SetNumProperty("Rows", 399);
    QVERIFY(!shown(Qt::Vertical));
  }

  void fewerRowsKeepTheCurrentCellInside() {
    GridFixture f;
    f.grid.SetNumProperty("Row", 19);
    f.grid.SetStrProperty("Text", "last");
    QVERIFY(f.grid.SetNumProperty("Rows", 5));
    // Row 19 no longer exists, so the current cell moves to the last row left, index 4, and can
    // still be written.
    QCOMPARE(f.grid.GetNumProperty("Row"), 4L);
    QVERIFY(f.grid.SetStrProperty("Text", "fits"));
    QVERIFY(f.grid.SetNumProperty("Rows", 25));
    f.grid.SetNumProperty("Row", 19);
    QCOMPARE(f.grid.GetStrProperty("Text"), std::string());  // dropped rows come back empty
  }
};

// QTEST_MAIN supplies main and the application object. The moc file is included afterwards because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(GridTest)
#include "grid_test.moc"
