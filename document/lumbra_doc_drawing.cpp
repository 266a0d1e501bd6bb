// A vector page's own drawing on the document: Follow Curve and Centroid read the clicked path's
// vertices, or its marker's centre, through the calibration, and the user is told which it was.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/exact_follow.h"
#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"

namespace {

PixelPosition Position(CPoint p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Rounds to the nearest whole pixel and clamps to 16 bits: 12.5 gives 13, 40000 gives 32767. The
// negated test also sends a NaN to -32768, so the cast never sees a value out of range.
std::int16_t Marker(double v) {
  const double r = std::round(v);
  if (!(r >= -32768.0)) return -32768;
  if (r > 32767.0) return 32767;
  return static_cast<std::int16_t>(r);
}

}  // namespace

std::optional<CurveRgb> CLumbraDoc::PictureColorAt(int x, int y) const {
  // A rendered page is always a block of 24 bits a pixel; the colour of any other is not told.
  if (!m_hDib || BitCount(m_hDib) != 24 || !DibFitsBlock(m_hDib)) return std::nullopt;
  const LONG width = ImageWidth(m_hDib);
  const LONG height = ImageHeight(m_hDib);
  if (x < 0 || y < 0 || x >= width || height <= 0 || y >= height) return std::nullopt;
  const std::uint64_t stride = DibRowBytes(width, 24);
  // Rows are stored bottom up: in a picture 100 rows high, y 0 is at stored row 99.
  const BYTE* row = PixelData(m_hDib) + static_cast<std::uint64_t>(height - 1 - y) * stride;
  const BYTE* p = row + 3 * static_cast<std::uint64_t>(x);
  // A pixel's bytes are stored blue, green, red, so they are taken in reverse.
  return CurveRgb{p[2], p[1], p[0]};
}

std::string CLumbraDoc::PointSourceText() const {
  switch (m_pointSource) {
    case PointSource::kDrawingVertices:
      return FormatString1(LoadStringResource(IDS_SOURCE_EXACT_VERTICES), std::to_string(m_nSourceCount));
    case PointSource::kDrawingMarkers:
      if (m_nSourceCount == 1) return std::string(LoadStringResource(IDS_SOURCE_EXACT_MARKER));
      return FormatString1(LoadStringResource(IDS_SOURCE_EXACT_MARKERS), std::to_string(m_nSourceCount));
    case PointSource::kPixels:
      // Pixels are named as the source only on a PDF page; for another picture the text stays
      // empty.
      if (m_bPdfPage) return std::string(LoadStringResource(IDS_SOURCE_PIXELS));
      break;
    case PointSource::kNone:
      break;
  }
  return {};
}

void CLumbraDoc::NotePointSource(PointSource source, int count) {
  m_pointSource = source;
  m_nSourceCount = count;
  // The count has to be taken after the points are in: LastBatchSource compares it with the
  // current one and tells no source once they differ.
  m_nSourceTable = GetPointCount();
}

std::string CLumbraDoc::LastBatchSource() const {
  if (m_nLastAdded <= 0 || GetPointCount() != m_nSourceTable) return {};
  return PointSourceText();
}

std::string CLumbraDoc::FollowStatusText() const {
  const std::string stopped = FollowStopMessage();
  const std::string source = PointSourceText();
  if (stopped.empty()) return source;
  return source.empty() ? stopped : source + ". " + stopped;
}

// Gives nullopt when there is no drawing or nothing was found at the point, false when the path
// found has too many points, and true when its points were added. pRefused is written on a refusal
// only, so the caller has to start it at false.
std::optional<bool> CLumbraDoc::FollowDrawing(CPoint point, bool* pRefused, bool newCurve) {
  if (m_pDrawing == nullptr) return std::nullopt;
  const DrawnColorAt colorAt = [this](int x, int y) { return PictureColorAt(x, y); };
  const ExactFollowResult found = ExactFollowCurve(*m_pDrawing, Position(point), colorAt);
  if (found.kind == ExactKind::kNone) return std::nullopt;
  // Tested before a curve is made or a point added, so a refusal leaves the curves and the table
  // as they were.
  if (found.points.size() > kFollowMaxPoints) {
    if (pRefused != nullptr) *pRefused = true;
    AfxMessageBox(Prompt(),
                  FormatString2(LoadStringResource(IDS_FOLLOW_TOO_MANY_POINTS), std::to_string(found.points.size()),
                                std::to_string(kFollowMaxPoints)),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  int startedFrom = -1;
  // An empty current curve is used as it is, and startedFrom then stays -1.
  if (newCurve && GetPointCount() > 0) {
    startedFrom = m_nCurrentCurve;
    NewCurve(NextCurveName());
  }
  AddFollowBatch(found.points, false);
  // Set after NewCurve, whose SelectCurve puts this field back to -1.
  m_nFollowStartedFrom = startedFrom;
  // The legend names the drawing's curve as it names a curve of pixels.
  if (newCurve) NameCurveFromLegend(point, found.points, startedFrom);
  // The drawing's path is whole: there is no stop to join beyond.
  m_followEnds = {};
  m_followPoints = found.points;
  m_followInk = {};
  m_followBeforeJoin.reset();
  NotePointSource(found.kind == ExactKind::kMarkers ? PointSource::kDrawingMarkers : PointSource::kDrawingVertices,
                  static_cast<int>(found.points.size()));
  return true;
}

bool CLumbraDoc::AddDrawnMarkerCentre(CPoint point, CPoint* pStored) {
  if (m_pDrawing == nullptr) return false;
  const DrawnColorAt colorAt = [this](int x, int y) { return PictureColorAt(x, y); };
  const std::optional<PixelPosition> centre = ExactMarkerCentre(*m_pDrawing, Position(point), colorAt);
  if (!centre) return false;
  double x = 0.0;
  double y = 0.0;
  // The plot values come from the unrounded centre; only the stored pixel is rounded, so a centre
  // at 10.4 is stored as 10 but converted from 10.4.
  PixelToPlot(centre->x, centre->y, &x, &y);
  const CPoint stored(Marker(centre->x), Marker(centre->y));
  AppendPlotPoint(stored, x, y);
  m_nLastAdded = 1;
  SetModifiedFlag(TRUE);
  NotePointSource(PointSource::kDrawingMarkers, 1);
  if (pStored != nullptr) *pStored = stored;
  return true;
}
