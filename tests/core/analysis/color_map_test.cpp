/*
 * Exercises the document's colour map build, from a DIB of 1, 4 or 8 bits per pixel to one byte
 * per pixel with the top row first, and the background value computed along with it. Pictures are
 * drawn on a Canvas, packed by MakeDib, installed into a CLumbraDoc and converted by
 * EnsureColorMap. A RecordingFactory alive during that call supplies the progress displays; its
 * callback runs inside the build at every pump, which is how the tests abort, throw or change the
 * document midway. All displays of one factory share its log, so the factory must be created
 * before the build it observes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/lumbra_doc.h"
#include "image/dib.h"
#include "platform/framework/progress.h"
#include "tests/support/doc_fixtures.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/test_pictures.h"

namespace {

// What the displays of one test saw, in order: one entry per SetPercent, and how the build used
// the displays.
struct ProgressLog {
  std::vector<int> percents;
  int pumps = 0;
  int created = 0;
  int destroyed = 0;
  // Starts true and is only ever cleared, so one missing or doubled percentage anywhere in a build
  // stays visible at the end.
  bool percentBeforeEveryPump = true;
};

// A display that records into a log and runs `onPump` (with the pump's index) at every pump;
// onPump's result is the abort answer.
class RecordingProgress : public IProgress {
 public:
  RecordingProgress(ProgressLog& log, std::function<BOOL(int)> onPump) : log_(log), onPump_(std::move(onPump)) {
    ++log_.created;
  }
  ~RecordingProgress() override { ++log_.destroyed; }
  void SetPercent(int nPercent) override { log_.percents.push_back(nPercent); }
  BOOL PumpMessages() override {
    // Exactly one new percentage must have arrived since the last pump: at pump 0 the list holds 1
    // entry, at pump 1 it holds 2. Two reports in a row fail this as surely as none.
    if (log_.percents.size() != static_cast<std::size_t>(log_.pumps) + 1) log_.percentBeforeEveryPump = false;
    // Counted before the callback runs, so a pump that throws or aborts is included: an abort at
    // index 2 leaves pumps at 3.
    const int index = log_.pumps++;
    return onPump_ ? onPump_(index) : FALSE;
  }

 private:
  ProgressLog& log_;
  std::function<BOOL(int)> onPump_;
};

// A scripted user whose progress displays record into one log, for the life of the object.
class RecordingFactory : public ScriptedPrompt {
 public:
  explicit RecordingFactory(std::function<BOOL(int)> onPump = {}) {
    // The lambda keeps `this` to reach the log, so the factory must stay at its address and
    // outlive every display it hands out. Each display gets its own copy of onPump.
    progress = [this, onPump] { return std::make_unique<RecordingProgress>(log, onPump); };
  }

  ProgressLog log;
};

// A pattern that differs between neighbouring pixels, rows and columns, and uses every value.
BYTE PatternValue(int x, int y) { return static_cast<BYTE>(x * 7 + y * 13 + x * y); }

Canvas PatternCanvas(int width, int height) {
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas.Set(x, y, PatternValue(x, y));
  return canvas;
}

// The DIB's row `rowFromTop`, for writing bytes by hand.
BYTE* DibRow(GlobalBlock& dib, int rowFromTop) {
  // The stride includes the padding to 4 bytes. A 1-bit picture of 10 by 2 has a stride of 4, and
  // its top row starts at (2 - 1 - 0) * 4 = 4, behind the bottom row.
  const auto stride = static_cast<std::size_t>(DibRowBytes(ImageWidth(dib), BitCount(dib)));
  return PixelData(dib) + static_cast<std::size_t>(ImageHeight(dib) - 1 - rowFromTop) * stride;
}

// Needs a finished map, since the pointer is not checked; call it after EnsureColorMap has
// succeeded. The result is a copy cut to the document's width.
std::vector<BYTE> MapRow(const CLumbraDoc& doc, int row) {
  return std::vector<BYTE>(doc.m_pColorMap->Row(row), doc.m_pColorMap->Row(row) + doc.m_sizeDib.cx);
}

// ---- The passes: every depth, widths that end inside a byte, both header kinds ----

struct PassCase {
  // Becomes the suffix of the test's name, so it must be unique in its table and hold only
  // letters, digits and underscores.
  const char* name;
  unsigned bits;
  int width;
  int height;
  // The core header also shortens the colour entries from 4 bytes to 3, which moves the pixels: at
  // 8 bits they start at 12 + 768 = 780 and not at 40 + 1024 = 1064.
  bool coreHeader;
};

// The widths are chosen for their row ends: 5 pixels at 8 bits leave 3 bytes of padding, 13 at 1
// bit use 5 bits of the second byte, and 33 at 1 bit need a fifth byte, so the stride grows to 8.
const PassCase kPassCases[] = {
    {"depth8_padded_width", 8, 5, 4, false},
    {"depth8_single_pixel", 8, 1, 1, false},
    {"depth8_core_header", 8, 6, 3, true},
    {"depth4_odd_width", 4, 7, 5, false},
    {"depth4_width_one", 4, 1, 3, false},
    {"depth4_even_width", 4, 10, 2, false},
    {"depth1_width_inside_second_byte", 1, 13, 4, false},
    {"depth1_width_one", 1, 1, 2, false},
    {"depth1_past_four_bytes", 1, 33, 3, false},
    {"depth1_core_header", 1, 9, 11, true},
    // Over 8 MiB: the map's rows share one block, each row at its own offset.
    {"depth8_large_map", 8, 4099, 2050, false},
    {"depth1_large_map", 1, 4099, 2050, false},
};

// googletest finds this overload through the argument's namespace and prints the case's name where
// it would otherwise dump the struct's bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class ColorMapPassTest : public testing::TestWithParam<PassCase> {};

TEST_P(ColorMapPassTest, EveryPixelHoldsItsIndexWithTheTopRowFirst) {
  const PassCase& c = GetParam();
  const Canvas canvas = PatternCanvas(c.width, c.height);
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(canvas, c.bits, c.coreHeader));

  ASSERT_TRUE(doc.EnsureColorMap());
  // MakeDib keeps only the low bits of each canvas value, so the expectation has to be cut the
  // same way: the pattern gives 29 at (2, 1), stored as 13 at 4 bits and as 1 at 1 bit.
  const unsigned mask = c.bits == 8 ? 0xFFu : (1u << c.bits) - 1;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // ASSERT ends the test at the first wrong pixel; a broken pass over the large pictures would
      // otherwise report millions of failures.
      ASSERT_EQ(doc.m_pColorMap->Row(y)[x], canvas.At(x, y) & mask) << "at (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ColorMapPassTest, testing::ValuesIn(kPassCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ColorMapPasses, OneBitPixelsAreReadFromTheHighBitDownAndRestartEveryRow) {
  CLumbraDoc doc;
  GlobalBlock dib = MakeDib(Canvas(10, 2), 1);
  DibRow(dib, 0)[0] = 0xA5;  // 1010 0101
  DibRow(dib, 0)[1] = 0x7F;  // only the top bit of the second byte is used: 0
  DibRow(dib, 1)[0] = 0x01;
  DibRow(dib, 1)[1] = 0xC0;
  // The bytes must be written before this move, which hands the block over to the document.
  InstallPicture(doc, std::move(dib));
  ASSERT_TRUE(doc.EnsureColorMap());
  // Ten columns take all of 0xA5 and the top two bits of 0x7F, which are 0 and 1.
  EXPECT_EQ(MapRow(doc, 0), (std::vector<BYTE>{1, 0, 1, 0, 0, 1, 0, 1, 0, 1}));
  // 0x01 puts its single one in column 7 and 0xC0 fills columns 8 and 9. A bit position carried
  // over from row 0 would shift all of them.
  EXPECT_EQ(MapRow(doc, 1), (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST(ColorMapPasses, FourBitHighNibbleIsTheLeftPixelAndAnOddLastColumnTakesTheHighNibble) {
  CLumbraDoc doc;
  GlobalBlock dib = MakeDib(Canvas(3, 1), 4);
  DibRow(dib, 0)[0] = 0x1E;
  DibRow(dib, 0)[1] = 0xB7;  // the low nibble 7 lies beyond the picture's width
  InstallPicture(doc, std::move(dib));
  ASSERT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(MapRow(doc, 0), (std::vector<BYTE>{0x1, 0xE, 0xB}));
}

// ---- Pictures that get no colour map ----

struct RefusedCase {
  const char* name;
  // Runs on an empty document and leaves it in the state that EnsureColorMap must refuse.
  std::function<void(CLumbraDoc&)> prepare;
};

void InstallPattern(CLumbraDoc& doc, unsigned bits) { InstallPicture(doc, MakeDib(PatternCanvas(6, 4), bits)); }

const RefusedCase kRefusedCases[] = {
    {"no_picture", [](CLumbraDoc&) {}},
    {"depth24_bitfields",
     [](CLumbraDoc& doc) {
       InstallPattern(doc, 24);
       // Offset 16 is the low byte of the compression field in the 40-byte header.
       doc.m_hDib.data()[16] = 3;  // colour masks: rows the quantizer does not read
     }},
    {"compressed_rows",
     [](CLumbraDoc& doc) {
       InstallPattern(doc, 8);
       doc.m_hDib.data()[16] = 1;  // run-length encoded, 8 bits
     }},
    {"block_shorter_than_its_rows",
     [](CLumbraDoc& doc) {
       InstallPattern(doc, 8);
       // Six pixels at 8 bits are padded to 8 bytes, so the byte cut off is padding of the top
       // row, the last one in memory. Even that is enough for a refusal.
       doc.m_hDib.Shrink(doc.m_hDib.size() - 1);
     }},
    {"document_size_differs_from_the_picture",
     [](CLumbraDoc& doc) {
       InstallPattern(doc, 8);
       // The header still says 6. Seven pixels would fit the 8-byte stride, so only comparing the
       // two widths can reveal the difference.
       doc.m_sizeDib = CSize(7, 4);
     }},
    {"zero_width", [](CLumbraDoc& doc) { InstallPicture(doc, MakeDib(Canvas(0, 4), 8)); }},
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ColorMapRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(ColorMapRefusedTest, GetsNoMapAndTheDisplayCloses) {
  RecordingFactory factory;
  const ScriptedPrompt& prompt = factory;
  CLumbraDoc doc;
  GetParam().prepare(doc);

  EXPECT_FALSE(doc.EnsureColorMap());
  EXPECT_FALSE(doc.HasColorMap());
  // HasColorMap also answers false while a map is half built, so the pointer is checked as well to
  // show that nothing was left behind.
  EXPECT_EQ(doc.m_pColorMap, nullptr);
  // Compares the two counts without fixing either: a refusal may come before or after a display is
  // made, as long as none stays open.
  EXPECT_EQ(factory.log.created, factory.log.destroyed);
  EXPECT_EQ(factory.log.pumps, 0);
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(prompt.waitDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ColorMapRefusedTest, testing::ValuesIn(kRefusedCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- The background: the most frequent value of rows 0, 10, 20, ..., ties to the smaller ----

struct BackgroundCase {
  const char* name;
  unsigned bits;
  // A function, so the canvas is drawn when its test runs and not while the table is initialised.
  std::function<Canvas()> draw;
  BYTE background;
};

const BackgroundCase kBackgroundCases[] = {
    {"only_every_tenth_row_counts", 1,
     [] {
       // Ones fill rows 0, 10, 20 only: zeros are the majority of the picture, ones of the sample.
       Canvas c(8, 21, 0);
       // 24 of the 168 pixels become ones, yet they are all 24 of the sampled ones.
       for (int y = 0; y < 21; y += 10) c.FillRect(0, y, 7, y, 1);
       return c;
     },
     1},
    {"tie_goes_to_the_smaller_value", 1,
     [] {
       // One pixel of each value, with the 1 placed first, so taking the first value met would
       // give the wrong answer.
       Canvas c(2, 1, 0);
       c.Set(0, 0, 1);
       return c;
     },
     0},
    {"palette_index_255", 8, [] { return Canvas(5, 5, 255); }, 255},
    {"ten_rows_sample_only_the_top", 8,
     [] {
       // Only row 0 is sampled: four 7s count, and the 36 pixels of value 3 do not.
       Canvas c(4, 10, 3);
       c.FillRect(0, 0, 3, 0, 7);
       return c;
     },
     7},
    {"eleventh_row_is_sampled", 8,
     [] {
       Canvas c(4, 11, 3);
       c.FillRect(0, 0, 3, 0, 7);
       c.FillRect(0, 10, 3, 10, 9);
       c.Set(0, 10, 7);  // 7 five times against 9 three times
       return c;
     },
     7},
    {"four_bit_majority", 4,
     [] {
       // Five 12s against four 2s. Losing the odd last column would make it 4 to 4, and the tie
       // would go to 2.
       Canvas c(9, 1, 12);
       c.FillRect(0, 0, 3, 0, 2);
       return c;
     },
     12},
};

void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class BackgroundTest : public testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundTest, IsTheMostFrequentSampledValue) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(GetParam().draw(), GetParam().bits));
  // No case expects 42, so a background that was left untouched cannot pass.
  doc.m_byBackground = 42;
  ASSERT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(doc.m_byBackground, GetParam().background);
}

INSTANTIATE_TEST_SUITE_P(Samples, BackgroundTest, testing::ValuesIn(kBackgroundCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Progress ----

class ColorMapProgressTest : public testing::TestWithParam<int> {};

TEST_P(ColorMapProgressTest, ReportsEveryRowRoundedBeforeItsPump) {
  const int height = GetParam();
  RecordingFactory factory;
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(Canvas(3, height), 8));
  ASSERT_TRUE(doc.EnsureColorMap());

  std::vector<int> expected;
  // lround takes halves away from zero. Height 3 gives 0, 33, 67; the percentage counts the rows
  // before r, so the list starts at 0 and stops short of the full height.
  for (int r = 0; r < height; ++r) expected.push_back(static_cast<int>(std::lround(r * 100.0 / height)));
  EXPECT_EQ(factory.log.percents, expected);
  EXPECT_EQ(factory.log.pumps, height);
  EXPECT_TRUE(factory.log.percentBeforeEveryPump);
  EXPECT_EQ(factory.log.created, 1);
  EXPECT_EQ(factory.log.destroyed, 1);
}

// 1 shows only 0; 8 has a half (12.5 -> 13); 200 is the first height whose last row shows 100.
INSTANTIATE_TEST_SUITE_P(Heights, ColorMapProgressTest, testing::Values(1, 3, 8, 199, 200),
                         [](const auto& row) { return "height" + std::to_string(row.param); });

TEST(ColorMapProgress, LastPercentReaches100OnlyFrom200Rows) {
  for (int height : {199, 200}) {
    RecordingFactory factory;
    CLumbraDoc doc;
    InstallPicture(doc, MakeDib(Canvas(1, height), 1));
    ASSERT_TRUE(doc.EnsureColorMap());
    // The last row of 199 gives 19800 / 199 = 99.497, rounded to 99; the last of 200 gives 99.5,
    // rounded to 100.
    EXPECT_EQ(factory.log.percents.back(), height == 200 ? 100 : 99);
  }
}

TEST(ColorMapProgress, WithoutAnInstalledFactoryTheBuildIsSilentAndCompletes) {
  ScriptedPrompt prompt;
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PatternCanvas(4, 4), 8));
  EXPECT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(prompt.waitDepth, 0);
  // Shows that the wait state was really entered, so the depth of zero above is a return to zero.
  EXPECT_GT(prompt.waitCount, 0);
}

// ---- Abort, and the document changing under a running build ----

TEST(ColorMapAbort, AfterAnyRowLeavesNoMapAndTheNextBuildStartsAgain) {
  // The first, a middle and the last of the six pumps; an abort at the very last one still
  // discards the map.
  for (int abortAt : {0, 2, 5}) {
    SCOPED_TRACE("abort at pump " + std::to_string(abortAt));
    CLumbraDoc doc;
    InstallPicture(doc, MakeDib(PatternCanvas(5, 6), 4));
    doc.m_byBackground = 42;
    {
      // Scoped so that this prompt is gone before `again` is created for the second build.
      RecordingFactory factory([abortAt](int pump) { return pump == abortAt ? TRUE : FALSE; });
      EXPECT_FALSE(doc.EnsureColorMap());
      EXPECT_EQ(factory.log.pumps, abortAt + 1);  // noticed after the row in progress, at once
      EXPECT_EQ(factory.log.destroyed, 1);
    }
    EXPECT_FALSE(doc.HasColorMap());
    EXPECT_EQ(doc.m_pColorMap, nullptr);
    EXPECT_EQ(doc.m_byBackground, 42);  // no background is computed

    RecordingFactory again;
    EXPECT_TRUE(doc.EnsureColorMap());
    // A first percentage of 0 and six pumps mean that the second build begins at the top row and
    // does not resume where the first one stopped.
    EXPECT_EQ(again.log.percents.front(), 0);
    EXPECT_EQ(again.log.pumps, 6);
  }
}

TEST(ColorMapAbort, AnExistingMapIsNeverRebuilt) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PatternCanvas(4, 4), 8));
  ASSERT_TRUE(doc.EnsureColorMap());
  // Created after the first build, so its log covers the second call alone.
  RecordingFactory factory;
  EXPECT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(factory.log.created, 0);
}

TEST(ColorMapDuringBuild, TheHalfBuiltMapIsInvisibleAndNoSecondBuildStarts) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PatternCanvas(40, 40), 8));
  std::vector<std::string> failures;
  // Runs inside the outer EnsureColorMap, once per row. It captures the document and the failure
  // list by reference, so both are declared before the factory.
  RecordingFactory factory([&](int) {
    // Well inside the 40 by 40 picture, so a zero from SnapToCentroid is not due to the position.
    CPoint p(20, 20);
    if (!doc.IsBuildingColorMap()) failures.push_back("not marked as building");
    if (doc.HasColorMap()) failures.push_back("map reported");
    if (doc.EnsureColorMap()) failures.push_back("ensure succeeded");
    if (doc.SnapToCentroid(&p) != 0) failures.push_back("snapped on a partial map");
    return FALSE;
  });
  EXPECT_TRUE(doc.EnsureColorMap());
  // front() is evaluated only when the expectation fails, so it is never called on an empty list.
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(factory.log.created, 1);  // the nested EnsureColorMap made no display
  EXPECT_FALSE(doc.IsBuildingColorMap());
  EXPECT_TRUE(doc.HasColorMap());
}

struct InterruptionCase {
  const char* name;
  std::function<void(CLumbraDoc&)> duringPump;
};

// The picture replaced in place keeps its width and height, so a check of the size alone would
// miss it. The smaller one has rows 0 to 2 only, so any row still to come at pump 3 lies outside
// it.
const InterruptionCase kInterruptionCases[] = {
    {"contents_deleted", [](CLumbraDoc& doc) { doc.DeleteContents(); }},
    {"new_document", [](CLumbraDoc& doc) { doc.OnNewDocument(); }},
    {"picture_replaced_in_place",
     [](CLumbraDoc& doc) { doc.m_hDib = MakeDib(PatternCanvas(ImageWidth(doc.m_hDib), ImageHeight(doc.m_hDib)), 8); }},
    {"picture_replaced_with_smaller_one",
     [](CLumbraDoc& doc) { InstallPicture(doc, MakeDib(PatternCanvas(3, 3), 8)); }},
};

void PrintTo(const InterruptionCase& c, std::ostream* os) { *os << c.name; }

class ColorMapInterruptedTest : public testing::TestWithParam<InterruptionCase> {};

// Under the sanitizers this also shows that no row is written after the map or picture went.
TEST_P(ColorMapInterruptedTest, StopsAtTheNextRowWithoutAMap) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PatternCanvas(30, 12), 8));
  // The callback answers FALSE even after the change, so the build has to notice the change by
  // itself and cannot owe its stop to an abort.
  RecordingFactory factory([&](int pump) {
    if (pump == 3) GetParam().duringPump(doc);
    return FALSE;
  });
  EXPECT_FALSE(doc.EnsureColorMap());
  // Pumps 0 to 3 ran and no fifth followed.
  EXPECT_EQ(factory.log.pumps, 4);
  EXPECT_EQ(doc.m_pColorMap, nullptr);
  EXPECT_FALSE(doc.IsBuildingColorMap());
}

INSTANTIATE_TEST_SUITE_P(Pumps, ColorMapInterruptedTest, testing::ValuesIn(kInterruptionCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ColorMapDuringBuild, AnExceptionFromThePumpLeavesNoHalfMap) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PatternCanvas(8, 8), 1));
  {
    RecordingFactory factory([](int pump) -> BOOL {
      if (pump == 2) throw std::runtime_error("dispatch failed");
      return FALSE;
    });
    // The exception passes through EnsureColorMap to the caller, and the display is destroyed on
    // the way.
    EXPECT_THROW(doc.EnsureColorMap(), std::runtime_error);
    EXPECT_EQ(factory.log.destroyed, 1);
  }
  EXPECT_EQ(doc.m_pColorMap, nullptr);
  EXPECT_FALSE(doc.IsBuildingColorMap());
  // A building mark left set would make this call fail, as it does for a nested one.
  EXPECT_TRUE(doc.EnsureColorMap());
}

TEST(ColorMapLife, DeleteContentsFreesTheMap) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PatternCanvas(8, 8), 8));
  ASSERT_TRUE(doc.EnsureColorMap());
  doc.DeleteContents();
  EXPECT_FALSE(doc.HasColorMap());
  EXPECT_EQ(doc.m_pColorMap, nullptr);
}

}  // namespace
