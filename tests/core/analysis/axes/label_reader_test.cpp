/*
 * Checks the Tesseract label reader in two steps: the enlargement of a label before recognition,
 * and the recognition itself on labels cut from a real plot. The reading cases decode the same
 * PNG, turn it grey, copy one box out of it and compare the text read with the text expected.
 */
#include "analysis/ocr/label_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "image/direct_decoders.h"
#include "tests/support/reference_image.h"

namespace {

// The label of 20 x 10 is enlarged four times to 80 x 40, and 24 pixels of white are added in each
// direction.
TEST(TesseractLabelReaderTest, PreparesALabelAboutFortyPixelsTallOnWhite) {
  const GreyPicture label{20, 10, std::vector<std::uint8_t>(200, 0)};
  const GreyPicture prepared = TesseractLabelReader::Prepare(label);
  EXPECT_EQ(prepared.height, 40 + 24);
  EXPECT_EQ(prepared.width, 80 + 24);
  EXPECT_EQ(prepared.At(0, 0), 255);
  // Column 50 and row 30 fall on the black label however the 24 added pixels are shared between
  // the two sides.
  EXPECT_EQ(prepared.At(50, 30), 0);
}

struct ReadCase {
  const char* name;
  AxesBox box;  // in the picture, with the label's margin
  const char* text;
};

// Labels of a matplotlib plot of the real plots' set, cut out as Find Axes cuts them.
const ReadCase kReadCases[] = {
    {"year_under_the_x_axis", {105, 542, 142, 557}, "1820"},
    {"thousands_left_of_the_y_axis", {53, 85, 91, 100}, "7000"},
    {"single_digit", {80, 508, 92, 523}, "0"},
};

class TesseractReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TesseractReadTest, ReadsTheLabelOfARealPlot) {
  TesseractLabelReader& reader = TesseractLabelReader::Shared();
  // Checked before any reading, so that an incomplete installation is reported as such and not as
  // a misread label.
  ASSERT_TRUE(reader.Available()) << "Tesseract's English data is missing (scripts/deps installs it)";
  const auto bytes = ReadFileBytes(std::string(SCRIVEL_SOURCE_DIR) + "/tests/realplots/cases/mpl_default_lynx.png");
  const auto dib = DecodePngDirectly(bytes);
  ASSERT_TRUE(dib && dib->fault == ReadFault::kNone);
  const auto grey = GreyFromDib(dib->dib);
  ASSERT_TRUE(grey);
  const AxesBox& b = GetParam().box;
  GreyPicture cut{b.Width(), b.Height(), {}};
  // Both edges of the box belong to the cut, so the first case copies 38 columns by 16 rows, row
  // after row from the top.
  for (int y = b.top; y <= b.bottom; ++y) {
    for (int x = b.left; x <= b.right; ++x) cut.grey.push_back(grey->At(x, y));
  }
  EXPECT_EQ(reader.ReadLabel(cut), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Labels, TesseractReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
