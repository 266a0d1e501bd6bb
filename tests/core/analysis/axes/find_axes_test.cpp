#include "analysis/axes/find_axes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "resources/resource.h"
#include "tests/core/analysis/axes/axes_test_plot.h"

namespace {

// Reads the test plot's labels by their place: the n-th label from the origin along each axis.
class PlacedReader : public ILabelReader {
 public:
  explicit PlacedReader(std::function<std::string(int index, bool xAxis)> text) : text_(std::move(text)) {}
  std::string ReadLabel(const GreyPicture& label) override {
    // The cut-outs come in order: the X labels left to right, then the Y labels top to bottom.
    const bool xAxis = count_ < 4;
    const int index = xAxis ? count_ : 3 - (count_ - 4);
    ++count_;
    (void)label;
    return text_(index, xAxis);
  }

 private:
  std::function<std::string(int, bool)> text_;
  int count_ = 0;
};

struct ProposalCase {
  const char* name;
  std::function<std::string(int, bool)> text;
  bool accepted;
  UINT refusal;
  bool xLog, yLog;
};

// The drawn labels are three characters wide; the readings have as many.
const ProposalCase kProposalCases[] = {
    {"linear_both", [](int i, bool x) { return std::to_string(x ? 100 + 10 * i : 100 * (i + 1)); }, true, 0, false,
     false},
    {"log_y", [](int i, bool x) { return x ? std::to_string(100 + i) : "1e" + std::to_string(i); }, true, 0, false,
     true},
    {"a_misread_label_refuses",
     [](int i, bool x) { return std::to_string(x ? (i == 2 ? 180 : 100 + 10 * i) : 100 * (i + 1)); }, false,
     IDS_AXES_LABELS_OFF_LINE, false, false},
    {"an_unreadable_label_refuses",
     [](int i, bool x) { return x && i == 1 ? std::string("l00") : std::to_string(100 + i); }, false,
     IDS_AXES_LABEL_UNREAD, false, false},
    // "0.2" to "0.8" read as "2" to "8" would lie on a line ten times too steep.
    {"readings_shorter_than_their_ink_refuse", [](int i, bool) { return std::to_string(2 + 2 * i); }, false,
     IDS_AXES_LABEL_UNREAD, false, false},
};

class FindAxesTest : public ::testing::TestWithParam<ProposalCase> {};

TEST_P(FindAxesTest, ProposesTheThreePixelsOrSaysWhy) {
  const ProposalCase& c = GetParam();
  const TestPlot plot = DrawTestPlot(TestTicks::kOutside);
  PlacedReader reader(c.text);
  // The drawn plot's axes are 300 and 220 pixels long: half a pixel is over 0.2 % of them.
  FindAxesOptions options;
  options.largestClaim = 0.005;
  const AxesProposal p = FindAxes(plot.picture, reader, options);
  ASSERT_EQ(p.accepted, c.accepted) << p.Reason();
  if (!c.accepted) {
    EXPECT_EQ(p.refusal, c.refusal);
    EXPECT_FALSE(p.Reason().empty());
    return;
  }
  EXPECT_EQ(p.xLog, c.xLog);
  EXPECT_EQ(p.yLog, c.yLog);
  // The origin where the lines' centres meet, the limits on the last labelled ticks.
  EXPECT_EQ(p.origin, (PixelPoint{51, 250}));
  EXPECT_EQ(p.xLimit, (PixelPoint{350, 250}));
  EXPECT_EQ(p.yLimit, (PixelPoint{51, 40}));
  EXPECT_NEAR(p.xLimitValue, std::stod(c.text(3, true)), 1e-6);
  EXPECT_LE(p.accuracy, 0.005);
  EXPECT_EQ(p.labels.size(), 8u);
  EXPECT_GE(p.ticks.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindAxesTest, ::testing::ValuesIn(kProposalCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FindAxesRefusalTest, PicturesWithoutAPlotAreRefused) {
  PlacedReader reader([](int i, bool) { return std::to_string(i); });
  const TestPlot tiny{{50, 40, std::vector<std::uint8_t>(50 * 40, 255)}};
  EXPECT_EQ(FindAxes(tiny.picture, reader).refusal, IDS_AXES_TOO_SMALL);
  const TestPlot blank{{400, 300, std::vector<std::uint8_t>(400 * 300, 255)}};
  EXPECT_EQ(FindAxes(blank.picture, reader).refusal, IDS_AXES_NO_FRAME);
  // A photograph-like picture: smooth shades and noise everywhere, no lines.
  TestPlot photo{{400, 300, std::vector<std::uint8_t>(400 * 300)}};
  unsigned seed = 1;
  for (std::size_t i = 0; i < photo.picture.grey.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    photo.picture.grey[i] = static_cast<std::uint8_t>((i % 400) / 3 + (seed >> 24) % 60);
  }
  EXPECT_FALSE(FindAxes(photo.picture, reader).accepted);
}

TEST(FindAxesRefusalTest, AReaderThatCannotWorkIsNamed) {
  class Missing : public ILabelReader {
   public:
    std::string ReadLabel(const GreyPicture&) override { return {}; }
    bool Available() const override { return false; }
  } reader;
  EXPECT_EQ(FindAxes(DrawTestPlot(TestTicks::kOutside).picture, reader).refusal, IDS_AXES_NO_READER);
}

TEST(GreyFromDibTest, ReadsRowsTopFirstFromABottomUpBlock) {
  // A 2 x 2 picture of 24 bits: bottom row black and white, top row red and blue.
  std::vector<BYTE> bytes(40 + 2 * 8, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<BYTE>(v >> (8 * k));
  };
  put32(0, 40);
  put32(4, 2);
  put32(8, 2);
  bytes[12] = 1;
  bytes[14] = 24;
  // Blue, green, red; each row padded to 8 bytes.
  const BYTE rows[16] = {0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0};
  std::copy(rows, rows + 16, bytes.begin() + 40);
  GlobalBlock block = GlobalBlock::Alloc(bytes.size());
  std::copy(bytes.begin(), bytes.end(), block.data());
  const auto grey = GreyFromDib(block);
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->At(0, 1), 0);
  EXPECT_EQ(grey->At(1, 1), 255);
  EXPECT_EQ(grey->At(0, 0), 76);  // red
  EXPECT_EQ(grey->At(1, 0), 29);  // blue
}

}  // namespace
