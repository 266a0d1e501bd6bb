#include "analysis/axes/find_axes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/axes/axis_fit.h"
#include "analysis/axes/label_number.h"
#include "image/dib.h"
#include "platform/framework/strings.h"
#include "resources/resource.h"

namespace {

// Smaller pictures have no room for readable labels (a 50 x 40 thumbnail has none).
constexpr int kLeastWidth = 120;
constexpr int kLeastHeight = 90;
// A rotation below this moves a 1000-pixel line by under a pixel: not worth the resampling.
constexpr double kLeastRotation = 0.05;
// White around a label's cut-out, so that the reader sees its edges.
constexpr int kLabelMargin = 3;

AxesProposal Refuse(AxesProposal proposal, UINT reason, FrameAxis axis) {
  proposal.accepted = false;
  proposal.refusal = reason;
  proposal.refusalAxis = axis == FrameAxis::kBottom ? "X" : "Y";
  return proposal;
}

// The straightened picture's point `p` in the picture's own pixels, and back: the straightened
// picture is the picture turned by -rotation.
struct Turn {
  double degrees = 0;
  double cx = 0, cy = 0;
  std::pair<double, double> ToPicture(double x, double y) const { return Apply(x, y, -degrees); }
  std::pair<double, double> ToStraight(double x, double y) const { return Apply(x, y, degrees); }
  std::pair<double, double> Apply(double x, double y, double d) const {
    const double a = d * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    const double dx = x - cx, dy = y - cy;
    return {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  AxesBox BoxToPicture(const AxesBox& b) const {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& [x, y] : {ToPicture(b.left, b.top), ToPicture(b.right, b.top), ToPicture(b.left, b.bottom),
                               ToPicture(b.right, b.bottom)}) {
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
            static_cast<int>(std::ceil(y1))};
  }
};

GreyPicture Cut(const GreyPicture& picture, const AxesBox& box, std::uint8_t paper) {
  GreyPicture out;
  out.width = box.Width() + 2 * kLabelMargin;
  out.height = box.Height() + 2 * kLabelMargin;
  out.grey.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 255);
  for (int y = 0; y < box.Height(); ++y) {
    for (int x = 0; x < box.Width(); ++x) {
      const int px = box.left + x, py = box.top + y;
      if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
      // Stretched so that the paper is white whatever its grey.
      const int g = picture.At(px, py) * 255 / std::max(1, int{paper});
      out.grey[static_cast<std::size_t>(y + kLabelMargin) * static_cast<std::size_t>(out.width) +
               static_cast<std::size_t>(x + kLabelMargin)] = static_cast<std::uint8_t>(std::min(255, g));
    }
  }
  return out;
}

// Text set upright, read from the bottom up, turned to read from left to right.
GreyPicture TurnClockwise(const GreyPicture& p) {
  GreyPicture out{p.height, p.width, std::vector<std::uint8_t>(p.grey.size())};
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      out.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
          p.At(y, p.height - 1 - x);
    }
  }
  return out;
}

// Whether `text` has too few characters for the main box's ink: a digit is about 0.9 of the
// text's height wide with its spacing; fewer than half the characters that fit is a misreading.
bool TooShortFor(const std::string& text, const LabelBoxes& boxes) {
  const double length = boxes.upright ? boxes.main.Height() : boxes.main.Width();
  const double height = boxes.upright ? boxes.main.Width() : boxes.main.Height();
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return double(characters) < 0.5 * length / (0.9 * height);
}

struct AxisResult {
  AxisFit fit;
  double lastTick = 0;  // the labelled tick farthest along the value's growth: the limit's position
};

}  // namespace

std::string AxesProposal::Reason() const {
  if (accepted) return {};
  return AfxFormatString1(refusal, refusalAxis);
}

GreyPicture GreyFromRgb(const std::uint8_t* rgb, int width, int height, std::size_t stride) {
  GreyPicture out{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgb + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const int r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
      out.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
    }
  }
  return out;
}

AxesProposal FindAxes(const GreyPicture& picture, ILabelReader& reader, const FindAxesOptions& options) {
  AxesProposal proposal;
  if (picture.width < kLeastWidth || picture.height < kLeastHeight) {
    return Refuse(proposal, IDS_AXES_TOO_SMALL, FrameAxis::kBottom);
  }
  if (!reader.Available()) return Refuse(proposal, IDS_AXES_NO_READER, FrameAxis::kBottom);
  const std::uint8_t paper = BackgroundGrey(picture);
  Turn turn;
  turn.cx = (picture.width - 1) / 2.0;
  turn.cy = (picture.height - 1) / 2.0;
  const double rotation = EstimateRotation(picture);
  GreyPicture turned;
  if (std::abs(rotation) >= kLeastRotation) {
    turn.degrees = rotation;
    turned = RotatePicture(picture, -rotation, paper);
  }
  const GreyPicture& work = turn.degrees != 0 ? turned : picture;
  proposal.rotation = turn.degrees;

  const auto frame = FindAxesFrame(work);
  if (!frame) return Refuse(proposal, IDS_AXES_NO_FRAME, FrameAxis::kBottom);
  const double bottomLine = (frame->bottomInner + frame->bottom) / 2.0;
  const double leftLine = (frame->left + frame->leftInner) / 2.0;

  AxisResult results[2];
  for (const FrameAxis axis : {FrameAxis::kBottom, FrameAxis::kLeft}) {
    const std::vector<TickMark> ticks = FindTicks(work, *frame, axis);
    for (const TickMark& t : ticks) {
      const auto [x, y] =
          axis == FrameAxis::kBottom ? turn.ToPicture(t.position, bottomLine) : turn.ToPicture(leftLine, t.position);
      proposal.ticks.push_back({axis, x, y, t.kind});
    }
    if (ticks.empty()) return Refuse(proposal, IDS_AXES_NO_TICKS, axis);
    int beyond = 0;
    for (const TickMark& t : ticks) {
      if (t.kind == TickMark::Kind::kOutside) beyond = std::max(beyond, t.length);
    }
    const std::size_t firstLabel = proposal.labels.size();
    std::vector<AxisSample> samples;
    std::vector<std::size_t> usedTicks;
    UINT problem = 0;
    for (const LabelBoxes& boxes : FindLabelBoxes(work, *frame, axis, beyond)) {
      FoundLabel label;
      label.axis = axis;
      label.box = turn.BoxToPicture(boxes.box);
      if (boxes.raised) label.raised = turn.BoxToPicture(*boxes.raised);
      label.text =
          reader.ReadLabel(boxes.upright ? TurnClockwise(Cut(work, boxes.main, paper)) : Cut(work, boxes.main, paper));
      if (boxes.raised) label.raisedText = reader.ReadLabel(Cut(work, *boxes.raised, paper));
      label.value = ParseLabelNumber(label.text, label.raisedText);
      // A reading far shorter than its ink dropped characters ("0.8" read as "8"): all labels of
      // an axis losing the same would still lie on a line, so such a label is not read.
      if (label.value && TooShortFor(label.text, boxes)) label.value.reset();
      // Its tick: the longest within half the label's extent along the axis (a major tick beside
      // minor ones), then the nearest.
      const double reach = std::max(3.0, 0.5 * (axis == FrameAxis::kBottom ? boxes.box.Width() : boxes.main.Height()));
      std::optional<std::size_t> paired;
      for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double d = std::abs(ticks[i].position - boxes.centre);
        if (d > reach) continue;
        if (!paired || ticks[i].length > ticks[*paired].length ||
            (ticks[i].length == ticks[*paired].length && d < std::abs(ticks[*paired].position - boxes.centre))) {
          paired = i;
        }
      }
      if (paired) label.tick = ticks[*paired].position;
      if (!label.value && problem == 0) problem = IDS_AXES_LABEL_UNREAD;
      if (label.value && !paired && problem == 0) problem = IDS_AXES_LABEL_NO_TICK;
      if (paired && std::find(usedTicks.begin(), usedTicks.end(), *paired) != usedTicks.end() && problem == 0) {
        problem = IDS_AXES_LABEL_NO_TICK;
      }
      if (label.value && paired) {
        usedTicks.push_back(*paired);
        samples.push_back({ticks[*paired].position, *label.value});
      }
      proposal.labels.push_back(label);
    }
    if (problem != 0) return Refuse(proposal, problem, axis);
    if (static_cast<int>(samples.size()) < options.leastLabels) return Refuse(proposal, IDS_AXES_FEW_LABELS, axis);
    const auto fit = FitAxis(samples, options.tolerance);
    if (!fit) return Refuse(proposal, IDS_AXES_LABELS_OFF_LINE, axis);
    for (std::size_t i = 0; i < samples.size(); ++i) proposal.labels[firstLabel + i].onLine = fit->inliers[i];
    if (std::find(fit->inliers.begin(), fit->inliers.end(), false) != fit->inliers.end()) {
      return Refuse(proposal, IDS_AXES_LABELS_OFF_LINE, axis);
    }
    AxisResult& r = results[axis == FrameAxis::kBottom ? 0 : 1];
    r.fit = *fit;
    // The limit is the last labelled tick: rightmost on the bottom axis, topmost on the left.
    r.lastTick = samples[0].position;
    for (const AxisSample& s : samples) {
      r.lastTick = axis == FrameAxis::kBottom ? std::max(r.lastTick, s.position) : std::min(r.lastTick, s.position);
    }
  }

  const auto whole = [&](double x, double y) {
    const auto [px, py] = turn.ToPicture(x, y);
    return PixelPoint{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
  };
  proposal.origin = whole(leftLine, bottomLine);
  const auto straight = [&](const PixelPoint& p) { return turn.ToStraight(p.x, p.y); };
  // On a turned picture a whole pixel lies off its axis's line by up to half a pixel, which turns
  // the axis the calibration measures from the origin. Of the pixels up to 4 pixels inside the
  // last labelled tick, the limit is the one nearest the line through the origin's pixel.
  // Plain copies: clang 14 lets no lambda capture a structured binding.
  const auto originStraight = straight(proposal.origin);
  const double originX = originStraight.first, originY = originStraight.second;
  const auto nearestOnLine = [&](bool xAxis) {
    PixelPoint best;
    double offset = 1e9;
    for (int quarter = 0; quarter <= 16; ++quarter) {
      const double along = results[xAxis ? 0 : 1].lastTick + (xAxis ? -1 : 1) * quarter / 4.0;
      const PixelPoint p = xAxis ? whole(along, bottomLine) : whole(leftLine, along);
      const auto [sx, sy] = straight(p);
      const double off = xAxis ? std::abs(sy - originY) : std::abs(sx - originX);
      if (off < offset - 1e-9) offset = off, best = p;
      if (turn.degrees == 0) break;
    }
    return best;
  };
  proposal.xLimit = nearestOnLine(true);
  proposal.yLimit = nearestOnLine(false);
  proposal.originX = results[0].fit.ValueAt(straight(proposal.origin).first);
  proposal.originY = results[1].fit.ValueAt(straight(proposal.origin).second);
  proposal.xLimitValue = results[0].fit.ValueAt(straight(proposal.xLimit).first);
  proposal.yLimitValue = results[1].fit.ValueAt(straight(proposal.yLimit).second);
  proposal.xLog = results[0].fit.log;
  proposal.yLog = results[1].fit.log;
  // The fit's worst residual and half a pixel more, over the frame: renderers draw ticks snapped to
  // whole pixels, half a pixel from where their mapping puts them on the average.
  constexpr double kSnap = 0.5;
  const double width = std::max(1, frame->right - frame->left);
  const double height = std::max(1, frame->bottom - frame->top);
  proposal.accuracy =
      std::max((results[0].fit.worstResidual + kSnap) / width, (results[1].fit.worstResidual + kSnap) / height);
  if (proposal.accuracy > options.largestClaim) {
    const bool xWorse =
        (results[0].fit.worstResidual + kSnap) / width >= (results[1].fit.worstResidual + kSnap) / height;
    return Refuse(proposal, IDS_AXES_TOO_SHORT, xWorse ? FrameAxis::kBottom : FrameAxis::kLeft);
  }
  proposal.accepted = true;
  return proposal;
}

std::optional<GreyPicture> GreyFromDib(const GlobalBlock& dib) {
  if (!IsInfoHeader(dib) || !DibFitsBlock(dib) || DibDword(dib, 16) != 0) return std::nullopt;
  const LONG width = ImageWidth(dib), height = ImageHeight(dib);
  const unsigned bits = BitCount(dib);
  if (width <= 0 || height == 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
    return std::nullopt;
  }
  const int rows = static_cast<int>(height < 0 ? -height : height);
  const std::size_t rowBytes = static_cast<std::size_t>(DibRowBytes(width, bits));
  std::vector<std::uint8_t> table;
  if (bits <= 8) {
    const std::size_t colours = ColorTableBytes(dib) / 4;
    for (std::size_t i = 0; i < colours; ++i) {
      const std::size_t at = HeaderSize(dib) + 4 * i;
      const int b = DibWord(dib, at) & 0xff, g = DibWord(dib, at) >> 8, r = DibWord(dib, at + 2) & 0xff;
      table.push_back(static_cast<std::uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000));
    }
    table.resize(256, 0);
  }
  GreyPicture out{static_cast<int>(width), rows,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows))};
  const BYTE* bitsData = PixelData(dib);
  for (int y = 0; y < rows; ++y) {
    // Rows are stored bottom up unless the height is negative.
    const int stored = height > 0 ? rows - 1 - y : y;
    const BYTE* row = bitsData + static_cast<std::size_t>(stored) * rowBytes;
    std::uint8_t* line = out.grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      if (bits >= 24) {
        const BYTE* p = row + ux * (bits / 8);
        line[ux] = static_cast<std::uint8_t>((299 * p[2] + 587 * p[1] + 114 * p[0] + 500) / 1000);
      } else {
        const unsigned perByte = 8 / bits;
        const unsigned shift = 8 - bits * (1 + static_cast<unsigned>(ux % perByte));
        const unsigned index = (row[ux / perByte] >> shift) & ((1u << bits) - 1);
        line[ux] = table[index];
      }
    }
  }
  return out;
}
