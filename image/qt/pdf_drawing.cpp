#include "image/qt/pdf_drawing.h"

#include <GfxState.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <TextOutputDev.h>
#include <goo/GooString.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>

namespace {

// The process's one set of Poppler parameters, shared with poppler-qt6's documents (which count
// themselves in on the same counter): made on first need, kept to the end of the run. Poppler's
// complaints about a broken file are not the user's to read; the loader says what matters.
void SharePopplerParameters() {
  static const GlobalParamsIniter parameters([](ErrorCategory, Goffset, const char*) {});
}

BYTE ColorByte(GfxColorComp c) { return static_cast<BYTE>(colToByte(c)); }

// Paths are collected as the page paints them; words by the text device underneath, which
// also sees the paths so that its own use of them (underlines) stays as it is.
class DrawingCollector final : public TextOutputDev {
 public:
  explicit DrawingCollector(PageDrawing& drawing)
      : TextOutputDev(nullptr, nullptr, false, 0.0, false, false), drawing_(drawing) {}

  bool needNonText() override { return true; }

  void stroke(GfxState* state) override {
    Collect(state, PaintKind::kStroke);
    TextOutputDev::stroke(state);
  }
  void fill(GfxState* state) override {
    Collect(state, PaintKind::kFill);
    TextOutputDev::fill(state);
  }
  void eoFill(GfxState* state) override {
    Collect(state, PaintKind::kEoFill);
    TextOutputDev::eoFill(state);
  }

  bool tooLarge() const { return tooLarge_; }

  // Called by the interpreter every few operators: true stops the page.
  static bool Abort(void* data) {
    auto* self = static_cast<DrawingCollector*>(data);
    // The interpreter asks about every 10 operators.
    self->operators_ += 10;
    if (self->operators_ > kMaxDrawingOperators) self->tooLarge_ = true;
    return self->tooLarge_;
  }

 private:
  void Collect(GfxState* state, PaintKind paint) {
    if (tooLarge_) return;
    const GfxPath* path = state->getPath();
    if (path == nullptr || path->getNumSubpaths() == 0) return;
    DrawingPath out;
    out.paint = paint;
    GfxRGB rgb;
    if (paint == PaintKind::kStroke) {
      state->getStrokeRGB(&rgb);
    } else {
      state->getFillRGB(&rgb);
    }
    out.red = ColorByte(rgb.r);
    out.green = ColorByte(rgb.g);
    out.blue = ColorByte(rgb.b);
    out.width = state->getTransformedLineWidth();
    double dashStart = 0.0;
    for (const double d : state->getLineDash(&dashStart)) out.dash.push_back(state->transformWidth(d));
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    state->getClipBBox(&x0, &y0, &x1, &y1);
    // Device coordinates put pixel (i, j) on [i, i + 1); the drawing's put its centre on i.
    out.clip = {x0 - 0.5, y0 - 0.5, x1 - 0.5, y1 - 0.5};
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    if (!std::isfinite(out.width)) out.width = 0.0;
    double ox = 0.0;
    double oy = 0.0;
    state->transform(0.0, 0.0, &ox, &oy);
    out.originX = ox - 0.5;
    out.originY = oy - 0.5;
    out.subpaths.reserve(static_cast<std::size_t>(path->getNumSubpaths()));
    for (int i = 0; i < path->getNumSubpaths(); ++i) {
      const GfxSubpath* sub = path->getSubpath(i);
      DrawingSubpath s;
      s.closed = sub->isClosed();
      const auto n = static_cast<std::size_t>(sub->getNumPoints());
      drawing_.vertexCount += n;
      if (drawing_.vertexCount > kMaxDrawingVertices) {
        tooLarge_ = true;
        return;
      }
      s.points.reserve(n);
      for (int j = 0; j < sub->getNumPoints(); ++j) {
        double dx = 0.0;
        double dy = 0.0;
        state->transform(sub->getX(j), sub->getY(j), &dx, &dy);
        // A broken matrix makes points of no place: such a path cannot be clicked on.
        if (!std::isfinite(dx) || !std::isfinite(dy)) return;
        s.points.push_back({dx - 0.5, dy - 0.5, sub->getCurve(j)});
      }
      out.subpaths.push_back(std::move(s));
    }
    drawing_.paths.push_back(std::move(out));
  }

  PageDrawing& drawing_;
  std::size_t operators_ = 0;
  bool tooLarge_ = false;
};

}  // namespace

PageDrawingRead ReadPdfDrawing(std::span<const BYTE> file, const PdfPageChoice& choice) {
  PageDrawingRead read;
  read.fault = DrawingFault::kUnreadable;
  if (choice.dpi < kMinPdfDpi || choice.dpi > kMaxPdfDpi) return read;
  SharePopplerParameters();
  // The stream reads the caller's bytes in place; it and the document live only in this call.
  auto* stream =
      new MemStream(reinterpret_cast<const char*>(file.data()), 0, static_cast<Goffset>(file.size()), Object(objNull));
  PDFDoc doc(stream);
  if (!doc.isOk() || choice.page < 1 || choice.page > doc.getNumPages()) return read;

  auto drawing = std::make_shared<PageDrawing>();
  const bool turned = doc.getPageRotate(choice.page) % 180 != 0;
  const double scale = choice.dpi / 72.0;
  const double w = doc.getPageCropWidth(choice.page) * scale;
  const double h = doc.getPageCropHeight(choice.page) * scale;
  drawing->width = turned ? h : w;
  drawing->height = turned ? w : h;
  DrawingCollector collector(*drawing);
  if (!collector.isOk()) return read;
  doc.displayPage(&collector, choice.page, choice.dpi, choice.dpi, 0, false, true, false, &DrawingCollector::Abort,
                  &collector);
  if (collector.tooLarge()) {
    read.fault = DrawingFault::kTooLarge;
    return read;
  }
  const std::unique_ptr<TextWordList> words = collector.makeWordList();
  for (int i = 0; words != nullptr && i < words->getLength(); ++i) {
    const TextWord* word = words->get(i);
    if (drawing->words.size() >= kMaxDrawingWords) {
      read.fault = DrawingFault::kTooLarge;
      return read;
    }
    const std::unique_ptr<GooString> text(word->getText());
    DrawingWord out;
    if (text != nullptr) out.text = text->toStr();
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    word->getBBox(&x0, &y0, &x1, &y1);
    out.box = {x0 - 0.5, y0 - 0.5, x1 - 0.5, y1 - 0.5};
    out.fontSize = word->getFontSize();
    out.baseline = word->getBaseline() - 0.5;
    drawing->words.push_back(std::move(out));
  }
  // A page of no paths and no words (a scan inside a PDF) has nothing to read exactly.
  if (drawing->paths.empty() && drawing->words.empty()) {
    read.fault = DrawingFault::kNotVector;
    return read;
  }
  read.drawing = std::move(drawing);
  read.fault = DrawingFault::kNone;
  return read;
}
