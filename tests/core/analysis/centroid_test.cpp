/*
 * Checks SnapToCentroid, which moves a clicked point by the mean offset of the ink pixels in a
 * window around it and returns how many it found. Each test draws a canvas, packs it into a DIB
 * and installs it in a document. EnsureColorMap must then run before the snap, because it builds
 * the map of pixel values and finds the background from which ink is told apart. When no ink is
 * found the count is 0 and the point stays where it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/lumbra_doc.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/test_pictures.h"

namespace {

// Large enough that the window of a click at (30, 30), columns and rows 15 to 45, lies wholly
// inside the picture; the clipping cases click near or beyond the edges instead.
constexpr int kSide = 60;

// ---- Snapping arithmetic ----

struct SnapCase {
  const char* name;
  std::function<void(Canvas&)> draw;  // on a 60 x 60 picture of background 0
  CPoint click;
  // Equal to the click when no ink is in reach, even for a click outside the picture, which is not
  // pulled back to the edge.
  CPoint snapped;
  int inkCount;
};

const SnapCase kSnapCases[] = {
    {"clean_background_stays", [](Canvas&) {}, CPoint(30, 30), CPoint(30, 30), 0},
    {"ink_16_pixels_away_is_outside_the_window", [](Canvas& c) { c.Set(46, 30, 1); }, CPoint(30, 30), CPoint(30, 30),
     0},
    {"ink_15_pixels_away_is_inside", [](Canvas& c) { c.Set(45, 15, 1); }, CPoint(30, 30), CPoint(45, 15), 1},
    {"click_right_of_a_dot_lands_on_its_centre", [](Canvas& c) { c.Disc(30, 30, 3, 1); }, CPoint(35, 30),
     CPoint(30, 30), 29},
    {"offsets_minus_4_and_minus_3_truncate_to_minus_3",
     [](Canvas& c) {
       // The mean offset is (-4 - 3) / 2 = -3.5, which truncates towards zero to -3 and gives
       // column 27; rounding down would give 26.
       c.Set(26, 30, 1);
       c.Set(27, 30, 1);
     },
     CPoint(30, 30), CPoint(27, 30), 2},
    {"vertical_truncation_too",
     [](Canvas& c) {
       c.Set(30, 26, 1);
       c.Set(30, 27, 1);
     },
     CPoint(30, 30), CPoint(30, 27), 2},
    {"positive_mean_truncates_down",
     [](Canvas& c) {
       // The mean of +4 and +3 is 3.5, truncated to 3, so the point lands on column 33 and not 34.
       c.Set(34, 30, 1);
       c.Set(33, 30, 1);
     },
     CPoint(30, 30), CPoint(33, 30), 2},
    {"larger_blob_pulls_harder",
     // 13 pixels at offset -10 and one at +10: (-130 + 10) / 14 = -8.57, truncated to -8.
     [](Canvas& c) {
       c.Disc(20, 30, 2, 1);
       c.Set(40, 30, 1);
     },
     CPoint(30, 30), CPoint(22, 30), 14},
    {"every_colour_but_the_background_counts",
     [](Canvas& c) {
       // Each pixel weighs the same whatever its palette index: the column offsets -6, +6 and +6
       // average 2, the row offsets 0, 0 and -6 average -2, so (30, 30) moves to (32, 28).
       c.Set(24, 30, 3);
       c.Set(36, 30, 7);
       c.Set(36, 24, 200);
     },
     CPoint(30, 30), CPoint(32, 28), 3},
    {"window_clipped_at_the_top_left_corner",
     // Column 0 is ink in rows 0..25 of the window rows -5..25: row offsets -10..15 sum to 65.
     [](Canvas& c) { c.FillRect(0, 0, 0, kSide - 1, 1); }, CPoint(3, 10), CPoint(0, 12), 26},
    {"window_clipped_at_the_bottom_right_corner", [](Canvas& c) { c.Set(kSide - 1, kSide - 1, 1); },
     CPoint(kSide - 5, kSide - 2), CPoint(kSide - 1, kSide - 1), 1},
    {"click_beyond_the_right_edge_snaps_onto_ink", [](Canvas& c) { c.Set(kSide - 1, 20, 1); }, CPoint(kSide + 10, 20),
     CPoint(kSide - 1, 20), 1},
    {"click_above_the_picture_snaps_onto_ink", [](Canvas& c) { c.Set(12, 0, 1); }, CPoint(10, -14), CPoint(12, 0), 1},
    {"click_far_outside_finds_nothing", [](Canvas& c) { c.FillRect(0, 0, 9, kSide - 1, 1); }, CPoint(-16, 30),
     CPoint(-16, 30), 0},
    {"click_at_the_16_bit_limit", [](Canvas& c) { c.FillRect(0, 0, 9, kSide - 1, 1); }, CPoint(32767, -32768),
     CPoint(32767, -32768), 0},
};

// GoogleTest calls this to show a failing row by its name instead of dumping the bytes of the
// struct.
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class SnapToCentroidTest : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapToCentroidTest, MovesByTheTruncatedMeanOffsetOfTheInk) {
  const SnapCase& c = GetParam();
  Canvas canvas(kSide, kSide, 0);
  c.draw(canvas);
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(canvas, 8));
  ASSERT_TRUE(doc.EnsureColorMap());
  // The expected counts hold only if the drawn shapes leave 0 the most frequent value in the
  // sampled rows; a shape that filled most of them would itself become the background.
  ASSERT_EQ(doc.m_byBackground, 0);

  // Works on a copy because SnapToCentroid writes the result through the pointer.
  CPoint p = c.click;
  EXPECT_EQ(doc.SnapToCentroid(&p), c.inkCount);
  EXPECT_EQ(p, c.snapped);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnapToCentroidTest, testing::ValuesIn(kSnapCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SnapToCentroid, InkIsWhateverDiffersFromTheBackgroundEvenIndexZero) {
  // With the background at 9, a test for nonzero pixels would miss the ink and count the
  // background instead. The single ink pixel lies 10 columns to the left, so the point moves
  // exactly onto it.
  Canvas canvas(kSide, kSide, 9);  // background 9; the ink is palette index 0
  canvas.Set(20, 30, 0);
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(canvas, 8));
  ASSERT_TRUE(doc.EnsureColorMap());
  CPoint p(30, 30);
  EXPECT_EQ(doc.SnapToCentroid(&p), 1);
  EXPECT_EQ(p, CPoint(20, 30));
}

// The picture is installed but EnsureColorMap is deliberately not called, so the snap must cope
// with the absent map by returning 0 and leaving the point alone.
TEST(SnapToCentroid, WithoutAColourMapFindsNothing) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(Canvas(kSide, kSide, 1), 8));
  CPoint p(30, 30);
  EXPECT_EQ(doc.SnapToCentroid(&p), 0);
  EXPECT_EQ(p, CPoint(30, 30));
}

}  // namespace
