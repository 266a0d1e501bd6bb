// The document's colour map: built on first need behind the progress display, every row reported
// before its pump, Abort and a document that changes during a pump leaving no map, and no second
// build while one runs.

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
#include "tests/support/pattern_canvas.h"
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
    if (log_.percents.size() != static_cast<std::size_t>(log_.pumps) + 1) log_.percentBeforeEveryPump = false;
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
    progress = [this, onPump] { return std::make_unique<RecordingProgress>(log, onPump); };
  }

  ProgressLog log;
};

// ---- Pictures that get no colour map ----

struct RefusedCase {
  const char* name;
  std::function<void(CLumbraDoc&)> prepare;
};

void InstallPattern(CLumbraDoc& doc, unsigned bits) { InstallPicture(doc, MakeDib(PatternCanvas(6, 4), bits)); }

const RefusedCase kRefusedCases[] = {
    {"no_picture", [](CLumbraDoc&) {}},
    {"depth24_bitfields",
     [](CLumbraDoc& doc) {
       InstallPattern(doc, 24);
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
       doc.m_hDib.Shrink(doc.m_hDib.size() - 1);
     }},
    {"document_size_differs_from_the_picture",
     [](CLumbraDoc& doc) {
       InstallPattern(doc, 8);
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
  EXPECT_EQ(doc.m_pColorMap, nullptr);
  EXPECT_EQ(factory.log.created, factory.log.destroyed);
  EXPECT_EQ(factory.log.pumps, 0);
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(prompt.waitDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ColorMapRefusedTest, testing::ValuesIn(kRefusedCases),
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
    EXPECT_EQ(factory.log.percents.back(), height == 200 ? 100 : 99);
  }
}

TEST(ColorMapProgress, WithoutAnInstalledFactoryTheBuildIsSilentAndCompletes) {
  ScriptedPrompt prompt;
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PatternCanvas(4, 4), 8));
  EXPECT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(prompt.waitDepth, 0);
  EXPECT_GT(prompt.waitCount, 0);
}

// ---- Abort, and the document changing under a running build ----

TEST(ColorMapAbort, AfterAnyRowLeavesNoMapAndTheNextBuildStartsAgain) {
  for (int abortAt : {0, 2, 5}) {
    SCOPED_TRACE("abort at pump " + std::to_string(abortAt));
    CLumbraDoc doc;
    InstallPicture(doc, MakeDib(PatternCanvas(5, 6), 4));
    doc.m_byBackground = 42;
    {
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
    EXPECT_EQ(again.log.percents.front(), 0);
    EXPECT_EQ(again.log.pumps, 6);
  }
}

TEST(ColorMapAbort, AnExistingMapIsNeverRebuilt) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PatternCanvas(4, 4), 8));
  ASSERT_TRUE(doc.EnsureColorMap());
  RecordingFactory factory;
  EXPECT_TRUE(doc.EnsureColorMap());
  EXPECT_EQ(factory.log.created, 0);
}

TEST(ColorMapDuringBuild, TheHalfBuiltMapIsInvisibleAndNoSecondBuildStarts) {
  CLumbraDoc doc;
  InstallPicture(doc, MakeDib(PatternCanvas(40, 40), 8));
  std::vector<std::string> failures;
  RecordingFactory factory([&](int) {
    CPoint p(20, 20);
    if (!doc.IsBuildingColorMap()) failures.push_back("not marked as building");
    if (doc.HasColorMap()) failures.push_back("map reported");
    if (doc.EnsureColorMap()) failures.push_back("ensure succeeded");
    if (doc.SnapToCentroid(&p) != 0) failures.push_back("snapped on a partial map");
    return FALSE;
  });
  EXPECT_TRUE(doc.EnsureColorMap());
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(factory.log.created, 1);  // the nested EnsureColorMap made no display
  EXPECT_FALSE(doc.IsBuildingColorMap());
  EXPECT_TRUE(doc.HasColorMap());
}

struct InterruptionCase {
  const char* name;
  std::function<void(CLumbraDoc&)> duringPump;
};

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
  RecordingFactory factory([&](int pump) {
    if (pump == 3) GetParam().duringPump(doc);
    return FALSE;
  });
  EXPECT_FALSE(doc.EnsureColorMap());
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
    EXPECT_THROW(doc.EnsureColorMap(), std::runtime_error);
    EXPECT_EQ(factory.log.destroyed, 1);
  }
  EXPECT_EQ(doc.m_pColorMap, nullptr);
  EXPECT_FALSE(doc.IsBuildingColorMap());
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
