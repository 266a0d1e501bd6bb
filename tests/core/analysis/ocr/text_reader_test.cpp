// The reader of a legend's words, on a label of a gnuplot plot of the real plots' set, and on ink
// that is no text, which it must not read.

#include "analysis/ocr/text_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "image/direct_decoders.h"
#include "tests/support/reference_image.h"

namespace {

GreyPicture Cut(const GreyPicture& grey, const AxesBox& b) {
  GreyPicture cut{b.Width(), b.Height(), {}};
  for (int y = b.top; y <= b.bottom; ++y) {
    for (int x = b.left; x <= b.right; ++x) cut.grey.push_back(grey.At(x, y));
  }
  return cut;
}

TEST(TesseractTextReaderTest, ReadsALegendsWordsAndNothingFromInkThatIsNoText) {
  TesseractTextReader& reader = TesseractTextReader::Shared();
  ASSERT_TRUE(reader.Available()) << "Tesseract's English data is missing (scripts/deps installs it)";
  const auto bytes =
      ReadFileBytes(std::string(SCRIVEL_SOURCE_DIR) + "/tests/realplots/cases/gp_cairo_three_crossing.png");
  const auto dib = DecodePngDirectly(bytes);
  ASSERT_TRUE(dib && dib->fault == ReadFault::kNone);
  const auto grey = GreyFromDib(dib->dib);
  ASSERT_TRUE(grey);
  // The key's first label, with a margin of paper.
  EXPECT_EQ(reader.ReadLabel(Cut(*grey, {640, 26, 699, 43})), "sin(x)");
  // Two curves crossing: lines, not words.
  EXPECT_EQ(reader.ReadLabel(Cut(*grey, {300, 250, 360, 268})), "");
  EXPECT_EQ(reader.ReadLabel(GreyPicture{}), "");
}

}  // namespace
