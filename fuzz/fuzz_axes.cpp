// Find Axes on outside bytes: a label's text as the engine gives it (up to a 0 byte; after it, the
// raised text), and a picture made of the input (the first two bytes its width and height, 1..160
// and 1..120; the rest its grey levels, row by row, repeated to fill it). The labels are "read" as
// pieces of the input. Whatever the bytes, nothing is read outside the picture, a number read is
// finite, and an accepted proposal's pixels lie on the picture with finite values.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/axes/find_axes.h"
#include "analysis/axes/label_number.h"

namespace {

class InputReader : public ILabelReader {
 public:
  explicit InputReader(std::string_view input) : input_(input) {}
  std::string ReadLabel(const GreyPicture& label) override {
    if (input_.empty()) return {};
    const std::size_t at = static_cast<std::size_t>(label.width + 7 * label.height) % input_.size();
    return std::string(input_.substr(at, 6));
  }

 private:
  std::string_view input_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = all.find('\0');
  const auto value = ParseLabelNumber(all.substr(0, nul), nul == std::string_view::npos ? "" : all.substr(nul + 1));
  if (value && !std::isfinite(*value)) std::abort();
  if (size < 3) return 0;

  GreyPicture picture;
  picture.width = 1 + data[0] % 160;
  picture.height = 1 + data[1] % 120;
  picture.grey.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  for (std::size_t i = 0; i < picture.grey.size(); ++i) picture.grey[i] = data[2 + i % (size - 2)];
  if (const auto frame = FindAxesFrame(picture)) {
    for (const FrameAxis axis : {FrameAxis::kBottom, FrameAxis::kLeft}) {
      for (const TickMark& t : FindTicks(picture, *frame, axis)) {
        if (!std::isfinite(t.position)) std::abort();
      }
      for (const LabelBoxes& l : FindLabelBoxes(picture, *frame, axis, 3)) {
        if (l.box.left < 0 || l.box.top < 0 || l.box.right >= picture.width || l.box.bottom >= picture.height) {
          std::abort();
        }
      }
    }
  }
  InputReader reader(all);
  FindAxesOptions options;
  options.largestClaim = 1;  // so that small pictures get as far as a proposal
  const AxesProposal p = FindAxes(picture, reader, options);
  if (p.accepted) {
    for (const PixelPoint& q : {p.origin, p.xLimit, p.yLimit}) {
      if (q.x < -1 || q.y < -1 || q.x > picture.width || q.y > picture.height) std::abort();
    }
    if (!std::isfinite(p.originX) || !std::isfinite(p.originY) || !std::isfinite(p.xLimitValue) ||
        !std::isfinite(p.yLimitValue)) {
      std::abort();
    }
  }
  return 0;
}
