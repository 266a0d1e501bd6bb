// Follow Curve on the document: the colour map, palette and calibration handed to the tracer,
// and its sub-pixel points converted in double precision and added as one undoable batch.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "analysis/axes/find_axes.h"
#include "analysis/follow_curve.h"
#include "analysis/legend_entry.h"
#include "document/calibration_file.h"
#include "document/lumbra_doc.h"
#include "platform/framework/strings.h"
#include "platform/framework/user_prompt.h"
#include "resources/resource.h"

namespace {

// The nearest pixel for a point's marker, within 16 bits.
std::int16_t MarkerCoordinate(double v) {
  const double r = std::round(v);
  if (!(r >= -32768.0)) return -32768;
  if (r > 32767.0) return 32767;
  return static_cast<std::int16_t>(r);
}

PixelPosition Position(CPoint p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// A count of points as a whole number, or in "%.3g" form once a double no longer holds it whole.
std::string CountText(double count) {
  char text[32];
  if (count < 1e15) {
    std::snprintf(text, sizeof text, "%.0f", count);
  } else {
    std::snprintf(text, sizeof text, "%.3g", std::min(count, std::numeric_limits<double>::max()));
  }
  return text;
}

// The map as the tracer reads it: plain rows (the map keeps each row in an allocation of its own),
// held in `rows` for the view's lifetime.
ColorMapView MapView(const CColorMap& map, std::vector<const BYTE*>& rows) {
  rows.resize(static_cast<std::size_t>(map.Height()));
  for (int y = 0; y < map.Height(); ++y) rows[static_cast<std::size_t>(y)] = map.Row(y);
  return {map.Width(), map.Height(), rows.data(), map.Background()};
}

std::string PixelText(PixelPosition p) {
  return std::to_string(MarkerCoordinate(p.x)) + ", " + std::to_string(MarkerCoordinate(p.y));
}

}  // namespace

bool FollowStopIsShort(FollowStop stop) {
  switch (stop) {
    case FollowStop::kNone:
    case FollowStop::kFrame:
    case FollowStop::kCurveEnd:
    case FollowStop::kClosed:
      return false;
    default:
      return true;
  }
}

std::string FollowStopReason(const FollowEnd& end) {
  const UINT id = IDS_FOLLOW_STOP_FIRST + static_cast<UINT>(end.stop);
  return FormatString2(LoadStringResource(id), std::to_string(end.largestGap),
                       std::to_string(std::lround(end.gapPixels)));
}

std::string_view FollowStopName(FollowStop stop) {
  switch (stop) {
    case FollowStop::kNone:
      return "none";
    case FollowStop::kFrame:
      return "frame";
    case FollowStop::kCurveEnd:
      return "curveEnd";
    case FollowStop::kGap:
      return "gap";
    case FollowStop::kCovered:
      return "covered";
    case FollowStop::kTwoWays:
      return "twoWays";
    case FollowStop::kLostWay:
      return "lostWay";
    case FollowStop::kClosed:
      return "closed";
    case FollowStop::kOwnTrace:
      return "ownTrace";
    case FollowStop::kStepLimit:
      return "stepLimit";
  }
  return "none";
}

std::vector<CurveRgb> CLumbraDoc::ColorMapPalette() const {
  // A true-colour picture's map keeps its own colours, the quantizer's; a palette picture's values
  // are indices into its table.
  std::vector<CurveRgb> palette;
  if (m_pColorMap == nullptr) return palette;
  if (!m_pColorMap->Colors().empty()) {
    for (const RgbColor& c : m_pColorMap->Colors()) palette.push_back({c.red, c.green, c.blue});
  } else if (m_pPalette != nullptr) {
    for (const PALETTEENTRY& e : m_pPalette->Entries()) palette.push_back({e.peRed, e.peGreen, e.peBlue});
  }
  return palette;
}

std::optional<std::array<double, 256>> CLumbraDoc::FollowCurveInk(CPoint point,
                                                                  const FollowCurveSettings& settings) const {
  if (!HasColorMap()) return std::nullopt;
  std::vector<const BYTE*> rows;
  return ::FollowCurveInk(MapView(*m_pColorMap, rows), ColorMapPalette(), point, settings);
}

std::optional<CLumbraDoc::FollowEnds> CLumbraDoc::LastFollowEnds() const {
  if (m_nFollowBatch == 0 || m_nLastAdded != m_nFollowBatch || GetPointCount() != m_nFollowTable) return std::nullopt;
  return m_followEnds;
}

std::string CLumbraDoc::FollowStopMessage() const {
  const std::optional<FollowEnds> ends = LastFollowEnds();
  if (!ends) return {};
  std::string where;
  for (const FollowEnd* end : {&ends->first, &ends->last}) {
    if (!FollowStopIsShort(end->stop)) continue;
    const std::string at =
        FormatString2(LoadStringResource(IDS_FOLLOW_STOP_AT), PixelText(end->at), FollowStopReason(*end));
    where = where.empty() ? at : FormatString2(LoadStringResource(IDS_FOLLOW_STOP_AND), where, at);
  }
  if (where.empty()) return {};
  return FormatString1(LoadStringResource(IDS_FOLLOW_STOPPED_SHORT), where);
}

void CLumbraDoc::AppendPlotPoint(CPoint pixel, double x, double y) {
  const int index = m_pixelPositions.Add(pixel);
  try {
    m_xValues.AddValue(x);
    try {
      m_yValues.AddValue(y);
    } catch (...) {
      m_xValues.RemoveAt(index);
      throw;
    }
  } catch (...) {
    m_pixelPositions.RemoveAt(index);
    throw;
  }
}

void CLumbraDoc::AddFollowBatch(const std::vector<PixelPosition>& points, bool replace) {
  if (replace) {
    for (int n = m_nLastAdded; n > 0 && GetPointCount() > 0; --n) RemoveLastPoint();
  }
  m_nLastAdded = 0;
  for (const PixelPosition& p : points) {
    double x = 0.0;
    double y = 0.0;
    PixelToPlot(p.x, p.y, &x, &y);
    AppendPlotPoint(CPoint(MarkerCoordinate(p.x), MarkerCoordinate(p.y)), x, y);
    SetModifiedFlag(TRUE);
    // The tracer hands back at most kFollowMaxPoints, the most a 16-bit undo count holds.
    if (m_nLastAdded < INT16_MAX) m_nLastAdded = static_cast<std::int16_t>(m_nLastAdded + 1);
  }
  m_nFollowBatch = m_nLastAdded;
  m_nFollowTable = GetPointCount();
}

namespace {

// The map value a curve's ink is most made of: its clicked colour.
std::size_t CoreValue(const std::array<double, 256>& ink) {
  return static_cast<std::size_t>(std::max_element(ink.begin(), ink.end()) - ink.begin());
}

// Two clicks on one curve learn the same ink: each one's own colour is the other's too.
bool SameInk(const std::array<double, 256>& a, const std::array<double, 256>& b) {
  constexpr double kCore = 0.4;
  return a[CoreValue(a)] > 0.0 && b[CoreValue(b)] > 0.0 && a[CoreValue(b)] >= kCore && b[CoreValue(a)] >= kCore;
}

double Distance(PixelPosition a, PixelPosition b) { return std::hypot(a.x - b.x, a.y - b.y); }

// How far beyond a stop the other side of the curve may start and still be taken for it: the
// gap the stop measured, with room, but never less than a few gaps of the setting.
double JoinReach(const FollowEnd& end, const FollowCurveSettings& settings) {
  return std::max({64.0, 3.0 * settings.largestGap, 2.0 * end.gapPixels});
}

}  // namespace

bool IsNumberedCurveName(std::string_view name) {
  constexpr std::string_view kPrefix = "Curve ";
  if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

bool CLumbraDoc::NameFromLegend(const ColorMapView& map, const std::array<double, 256>& ink,
                                const std::vector<PixelPosition>& trace) {
  if (m_pLegendReader == nullptr || !m_pLegendReader->Available()) return false;
  const std::optional<LegendEntry> entry = FindLegendEntry(map, ink, trace, ColorMapPalette());
  if (!entry) return false;
  const std::optional<GreyPicture> grey = GreyFromDib(m_hDib);
  if (!grey) return false;
  // The label with a margin of paper around it, as the reader takes a tick label.
  constexpr int kMargin = 3;
  const int left = std::max(0, entry->label.left - kMargin), top = std::max(0, entry->label.top - kMargin);
  const int right = std::min(grey->width - 1, entry->label.right + kMargin);
  const int bottom = std::min(grey->height - 1, entry->label.bottom + kMargin);
  GreyPicture label;
  label.width = right - left + 1;
  label.height = bottom - top + 1;
  label.grey.reserve(static_cast<std::size_t>(label.width) * static_cast<std::size_t>(label.height));
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) label.grey.push_back(grey->At(x, y));
  const std::string name = m_pLegendReader->ReadLabel(label);
  // A name another curve has is not taken: the curve keeps its number, and the user renames it.
  if (name.empty() || FindCurve(name) >= 0) return false;
  m_curves[static_cast<std::size_t>(m_nCurrentCurve)].name = name;
  return true;
}

void CLumbraDoc::NameCurveFromLegend(CPoint click, const std::vector<PixelPosition>& trace, int startedFrom) {
  m_followRenamedFrom.reset();
  if (!HasColorMap() || !IsNumberedCurveName(CurveName(m_nCurrentCurve))) return;
  std::vector<const BYTE*> rows;
  const ColorMapView map = MapView(*m_pColorMap, rows);
  const std::optional<std::array<double, 256>> ink =
      ::FollowCurveInk(map, ColorMapPalette(), click, FollowCurveSettings{});
  if (!ink) return;
  const std::string before = CurveName(m_nCurrentCurve);
  if (NameFromLegend(map, *ink, trace) && startedFrom < 0) m_followRenamedFrom = before;
}

bool CLumbraDoc::FollowCurve(CPoint point, const FollowCurveSettings& settings, bool* pRefused, bool newCurve) {
  if (pRefused != nullptr) *pRefused = false;
  // A vector page's path under the click gives its own vertices; elsewhere the pixels are read.
  if (const std::optional<bool> exact = FollowDrawing(point, pRefused, newCurve)) return *exact;
  const bool added = FollowCurveOnPixels(point, settings, pRefused, newCurve);
  if (added) NotePointSource(PointSource::kPixels, m_nLastAdded);
  return added;
}

bool CLumbraDoc::FollowCurveOnPixels(CPoint point, const FollowCurveSettings& settings, bool* pRefused, bool newCurve) {
  if (!HasColorMap()) return false;
  const CWaitCursor waitCursor(Prompt());
  std::vector<const BYTE*> rows;
  const ColorMapView map = MapView(*m_pColorMap, rows);
  const std::vector<CurveRgb> palette = ColorMapPalette();
  const AxisCalibration axes = CalibrationOf(*this);
  const PlotFrame frame{Position(axes.origin), Position(axes.xLimit), Position(axes.yLimit)};
  const PixelToPlotX plotX = [this](PixelPosition p) {
    double x = 0.0;
    double y = 0.0;
    PixelToPlot(p.x, p.y, &x, &y);
    return x;
  };
  const auto refuse = [&](double wanted) {
    // Cut short, the batch would end anywhere along the curve, and Undo could not remove it.
    if (pRefused != nullptr) *pRefused = true;
    AfxMessageBox(Prompt(),
                  FormatString2(LoadStringResource(IDS_FOLLOW_TOO_MANY_POINTS), CountText(wanted),
                                std::to_string(kFollowMaxPoints)),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
  };
  const std::optional<std::array<double, 256>> ink = ::FollowCurveInk(map, palette, point, settings);

  // A second click on the same curve, beyond a stop of the last trace: only the missing part.
  if (const std::optional<FollowEnds> ends = LastFollowEnds();
      ends && ink && SameInk(*ink, m_followInk) &&
      (FollowStopIsShort(ends->first.stop) || FollowStopIsShort(ends->last.stop))) {
    const FollowAppendResult appended = FollowCurveAppend(map, palette, point, frame, settings, m_followPoints, plotX);
    const auto joins = [&](const std::vector<PixelPosition>& part, const FollowEnd& end, bool atFront) {
      if (part.empty()) return true;
      if (!FollowStopIsShort(end.stop)) return false;
      return Distance(atFront ? part.back() : part.front(), end.at) <= JoinReach(end, settings);
    };
    if (!appended.before.empty() || !appended.after.empty() || appended.Refused()) {
      if (joins(appended.before, ends->first, true) && joins(appended.after, ends->last, false)) {
        const double total = appended.wanted + static_cast<double>(m_followPoints.size());
        if (appended.Refused() || total > static_cast<double>(kFollowMaxPoints)) return refuse(total);
        std::vector<PixelPosition> whole = JoinAppended(m_followPoints, appended);
        m_followBeforeJoin = FollowTrace{m_followPoints, *ends, m_followInk};
        AddFollowBatch(whole, true);
        // The joined curve's outer ends are the new trace's ends nearest its outer points.
        const auto outer = [&](PixelPosition p) {
          return Distance(appended.first.at, p) <= Distance(appended.last.at, p) ? appended.first : appended.last;
        };
        if (!appended.before.empty()) m_followEnds.first = outer(appended.before.front());
        if (!appended.after.empty()) m_followEnds.last = outer(appended.after.back());
        m_followPoints = std::move(whole);
        return true;
      }
    }
  }

  const FollowCurveResult result = FollowCurveWhole(map, palette, point, frame, settings, plotX);
  if (result.Refused()) return refuse(result.wanted);
  const std::vector<PixelPosition>& points = result.points;
  if (points.empty()) return false;
  int startedFrom = -1;
  const bool wasEmpty = GetPointCount() == 0;
  if (newCurve && !wasEmpty) {
    startedFrom = m_nCurrentCurve;
    NewCurve(NextCurveName());
  }
  AddFollowBatch(points, false);
  m_nFollowStartedFrom = startedFrom;
  if (newCurve) NameCurveFromLegend(point, points, startedFrom);
  m_followEnds = {result.first, result.last};
  m_followPoints = points;
  m_followInk = ink ? *ink : std::array<double, 256>{};
  m_followBeforeJoin.reset();
  return true;
}
