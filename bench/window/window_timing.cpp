// Timings of the window as a user meets them, one measurement a run, printed as "name: value":
//
//   scrivel_window_timing startup             start-up to the first paint of the shown window
//   scrivel_window_timing load FILE           Load Bitmap of FILE until its first paint is done
//   scrivel_window_timing load FILE colormap  the same, then the colour map built (Centroid, Yes)
//   scrivel_window_timing qt-load FILE        Qt's own display: QImage load + drawImage in a scroll area
//   scrivel_window_timing scroll FILE [N]     N line steps down (default 200), each until painted
//   scrivel_window_timing repaint FILE NUM DEN [N]  N full repaints of a 1600 x 1000 view at zoom NUM/DEN,
//                                                   then N line steps down at that zoom
//   scrivel_window_timing paste FILE [image]  Edit > Paste Bitmap of FILE's bytes offered as image/png
//                                             (or, with "image", of FILE offered only as a QImage): the
//                                             peak resident size before and after, against the block
//
// Run it under a real X server (xvfb-run) or on Qt's offscreen platform; bench/peers/run_window
// runs each mode as a process of its own, so that peak memory is one picture's.

#include <sys/resource.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/qt/main_frame.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/qt/modal.h"
#include "resources/resource.h"
#include "support/gui_support.h"
#include "support/view_support.h"
#include "view/qt/lumbra_view.h"
#include "view/zoom.h"

namespace {

QElapsedTimer g_sinceMain;

int Fail(const char* what) {
  std::fprintf(stderr, "scrivel_window_timing: %s\n", what);
  return 1;
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Counts the painted rows of a widget, to show that a scroll paints only the new strip.
class PaintRows : public QObject {
 public:
  explicit PaintRows(QWidget* w) { w->installEventFilter(this); }
  int rows = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) rows += static_cast<QPaintEvent*>(event)->rect().height();
    return false;
  }
};

// Qt's own display of a picture: the whole image converted once, then drawn area by area.
class ImageArea : public QAbstractScrollArea {
 public:
  explicit ImageArea(QImage image) : m_image(std::move(image)) {
    horizontalScrollBar()->setRange(0, std::max(0, m_image.width() - 800));
    verticalScrollBar()->setRange(0, std::max(0, m_image.height() - 600));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter dc(viewport());
    const QPoint origin(horizontalScrollBar()->value(), verticalScrollBar()->value());
    dc.drawImage(event->rect().topLeft(), m_image, event->rect().translated(origin));
  }

 private:
  QImage m_image;
};

int Startup() {
  StartedProgram program;
  if (!program.started()) return 1;
  CLumbraView& view = ViewOf(program);
  view.viewport()->repaint();
  std::printf("startup_ms: %.1f\n", Ms(g_sinceMain));
  return 0;
}

int Load(const QString& path, bool colormap) {
  StartedProgram program;
  if (!program.started()) return 1;
  CLumbraView& view = ViewOf(program);
  view.viewport()->repaint();
  QElapsedTimer t;
  t.start();
  if (!LoadThroughMenu(program, path)) return 1;
  view.viewport()->repaint();
  std::printf("load_and_first_paint_ms: %.1f\n", Ms(t));
  if (colormap) {
    // Calibration clicks first: the smart modes are offered only to a calibrated picture.
    const LONG w = ImageWidth(program.document().m_hDib);
    const LONG h = ImageHeight(program.document().m_hDib);
    const int right = static_cast<int>(std::min<LONG>(w - 1, 500));
    const int bottom = static_cast<int>(std::min<LONG>(h - 1, 500));
    if (!CalibrateByClicks(program, {QPoint(0, bottom), QPoint(right, bottom), QPoint(0, 0), "0", "0", "1", "1"}))
      return Fail("the calibration clicks were not taken");
    program.frame().UpdateCommandUI();  // as the idle pass does: the mode becomes available
    t.restart();
    ModalScript script;
    script.Then(AnswerMessage(nullptr, IDYES));
    program.Trigger(ID_MODE_CENTROID);
    if (!program.document().HasColorMap()) return Fail("no colour map was built");
    std::printf("colormap_ms: %.1f\n", Ms(t));
  }
  return 0;
}

int QtLoad(const QString& path) {
  QElapsedTimer t;
  t.start();
  // Qt refuses images over 128 MB by default; a viewer of big scans raises the limit.
  QImageReader::setAllocationLimit(2048);
  QImage image(path);
  if (image.isNull()) return Fail("Qt could not read the picture");
  ImageArea area(std::move(image));
  area.resize(800, 600);
  area.show();
  area.viewport()->repaint();
  std::printf("load_and_first_paint_ms: %.1f\n", Ms(t));
  return 0;
}

// The process's peak resident size so far, in MB.
double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int Paste(const QString& path, bool asImage) {
  StartedProgram program;
  if (!program.started()) return 1;
  auto* data = new QMimeData;
  if (asImage) {
    // What a Qt program copying a picture offers: the image alone, decoded, held by the clipboard.
    QImageReader::setAllocationLimit(4096);
    const QImage image(path);
    if (image.isNull()) return Fail("Qt could not read the picture");
    data->setImageData(image);
  } else {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Fail("cannot read the picture");
    data->setData(QStringLiteral("image/png"), file.readAll());
  }
  QGuiApplication::clipboard()->setMimeData(data);
  const double before = PeakMb();
  program.frame().UpdateCommandUI();  // as the program falls idle after the clipboard changed
  program.Trigger(ID_EDIT_PASTE);
  const double after = PeakMb();
  const GlobalBlock& dib = program.document().m_hDib;
  if (!dib) return Fail("nothing was pasted");
  const double block = static_cast<double>(dib.size()) / 1048576.0;
  std::printf("pasted: %d x %d, %u-bit\n", static_cast<int>(ImageWidth(dib)), static_cast<int>(ImageHeight(dib)),
              static_cast<unsigned>(BitCount(dib)));
  std::printf("block_mb: %.1f\n", block);
  std::printf("peak_before_paste_mb: %.1f\n", before);
  std::printf("peak_after_paste_mb: %.1f\n", after);
  std::printf("paste_peak_over_block: %.2f\n", (after - before) / block);
  return 0;
}

int Scroll(const QString& path, int frames) {
  StartedProgram program;
  if (!program.started() || !LoadThroughMenu(program, path)) return 1;
  CLumbraView& view = ViewOf(program);
  view.viewport()->repaint();
  QCoreApplication::processEvents();
  PaintRows painted(view.viewport());
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    QElapsedTimer t;
    t.start();
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCoreApplication::processEvents();
    times.push_back(Ms(t));
  }
  std::sort(times.begin(), times.end());
  std::printf("scroll_frames: %d\n", frames);
  std::printf("scroll_frame_median_ms: %.2f\n", times[times.size() / 2]);
  std::printf("scroll_frame_max_ms: %.2f\n", times.back());
  std::printf("rows_painted_per_frame: %.1f\n", static_cast<double>(painted.rows) / frames);
  std::printf("viewport_rows: %d\n", view.viewport()->height());
  return 0;
}

// Full repaints of the visible area at a zoom, the view scrolled to the middle of the picture.
int Repaint(const QString& path, ViewZoom zoom, int frames) {
  StartedProgram program;
  if (!program.started() || !LoadThroughMenu(program, path)) return 1;
  CLumbraView& view = ViewOf(program);
  view.Zooming().SetZoom(zoom);
  // The frame grown until the view shows 1600 x 1000 pixels, with whichever scroll bars the zoomed
  // picture brings (a few rounds: a bar that comes or goes changes the view's size again).
  for (int round = 0; round < 4 && view.viewport()->size() != QSize(1600, 1000); ++round) {
    program.frame().resize(program.frame().size() + (QSize(1600, 1000) - view.viewport()->size()));
    QCoreApplication::processEvents();
  }
  view.ScrollToPosition(QPoint(view.horizontalScrollBar()->maximum() / 2, view.verticalScrollBar()->maximum() / 2));
  QCoreApplication::processEvents();
  // Every frame converted afresh (a zoom away and back between frames drops what the last paint
  // converted), then the same area painted again.
  std::vector<double> fresh;
  std::vector<double> again;
  for (int i = 0; i < frames; ++i) {
    view.Zooming().SetZoom(zoom == kActualSize ? ViewZoom{2, 1} : kActualSize);
    view.viewport()->repaint();
    view.Zooming().SetZoom(zoom);
    QElapsedTimer t;
    t.start();
    view.viewport()->repaint();
    fresh.push_back(Ms(t));
    t.restart();
    view.viewport()->repaint();
    again.push_back(Ms(t));
  }
  // Then line steps down at the same zoom, each until painted: only the uncovered strip is new.
  PaintRows painted(view.viewport());
  std::vector<double> steps;
  for (int i = 0; i < frames; ++i) {
    QElapsedTimer t;
    t.start();
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCoreApplication::processEvents();
    steps.push_back(Ms(t));
  }
  std::sort(fresh.begin(), fresh.end());
  std::sort(again.begin(), again.end());
  std::sort(steps.begin(), steps.end());
  std::printf("view: %d x %d at %d/%d\n", view.viewport()->width(), view.viewport()->height(), zoom.num, zoom.den);
  std::printf("repaint_converted_median_ms: %.2f\n", fresh[fresh.size() / 2]);
  std::printf("repaint_converted_max_ms: %.2f\n", fresh.back());
  std::printf("repaint_same_area_median_ms: %.2f\n", again[again.size() / 2]);
  std::printf("line_step_median_ms: %.2f\n", steps[steps.size() / 2]);
  std::printf("line_step_max_ms: %.2f\n", steps.back());
  std::printf("rows_painted_per_line_step: %.1f\n", static_cast<double>(painted.rows) / frames);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  g_sinceMain.start();
  QApplication application(argc, argv);
  QStandardPaths::setTestModeEnabled(true);  // a profile of its own, never the user's
  PutBuildDirectoryOnPath();
  RegisterGridEvents();
  const QStringList args = application.arguments();
  const QString mode = args.value(1);
  if (mode == QLatin1String("startup")) return Startup();
  if (mode == QLatin1String("load") && args.size() >= 3)
    return Load(args[2], args.value(3) == QLatin1String("colormap"));
  if (mode == QLatin1String("qt-load") && args.size() >= 3) return QtLoad(args[2]);
  if (mode == QLatin1String("paste") && args.size() >= 3)
    return Paste(args[2], args.value(3) == QLatin1String("image"));
  if (mode == QLatin1String("scroll") && args.size() >= 3)
    return Scroll(args[2], args.value(3, QStringLiteral("200")).toInt());
  if (mode == QLatin1String("repaint") && args.size() >= 5)
    return Repaint(args[2], ViewZoom{args[3].toInt(), args[4].toInt()}, args.value(5, QStringLiteral("20")).toInt());
  std::fprintf(stderr,
               "usage: scrivel_window_timing startup | load FILE [colormap] | qt-load FILE | scroll FILE [N] | "
               "repaint FILE NUM DEN [N] | paste FILE [image]\n");
  return 2;
}
