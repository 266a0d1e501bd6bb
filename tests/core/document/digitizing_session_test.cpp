// The headless session: the window's document operations on a picture file, the table as the
// window saves it, and the document's messages kept by the session that caused them.

#include "document/digitizing_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "document/calibration_file.h"
#include "document/export.h"
#include "document/lumbra_doc.h"
#include "platform/framework/afx_ids.h"
#include "platform/framework/strings.h"
#include "tests/support/plot_cases.h"
#include "tests/support/scripted_prompt.h"
#include "tests/support/test_pictures.h"

namespace {

namespace fs = std::filesystem;
using Kind = SessionMessage::Kind;
using Action = SessionAction::Kind;

CPoint Rounded(PixelPosition p) {
  return CPoint(static_cast<std::int16_t>(std::lround(p.x)), static_cast<std::int16_t>(std::lround(p.y)));
}

// The case's calibration at the nearest pixels of its three points.
AxisCalibration CalibrationAt(const PlotCase& c) {
  const CPoint origin = Rounded(c.frame.origin);
  const CPoint xLimit = Rounded(c.frame.xLimit);
  const CPoint yLimit = Rounded(c.frame.yLimit);
  return {origin, xLimit, yLimit, c.x0, c.y0, c.x1, c.y1, c.xLog, c.yLog};
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DigitizingSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("scrivel-session-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The sample plot of the curve tests as an 8-bit BMP file with its colour table.
    PalettePicture picture;
    picture.width = plot_.width;
    picture.height = plot_.height;
    for (CurveRgb e : plot_.palette) picture.table.push_back(RGB(e.r, e.g, e.b));
    picture.values = plot_.values;
    WriteAll(Picture(), BmpFileOf(MakePaletteDib(picture)));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Picture() const { return (dir_ / "linear.bmp").string(); }
  std::string Missing(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  const PlotCase& plot_ = PlotCaseNamed("linear");
};

// Each mode's click, as the window's document takes it: the session's table is the window's data
// file and export, byte for byte.
TEST_F(DigitizingSessionTest, TableIsWhatTheWindowsDocumentSaves) {
  const ScriptedPrompt program;
  const AxisCalibration calibration = CalibrationAt(plot_);
  FollowCurveSettings follow;
  follow.spacingPixels = 20;
  const CPoint click = plot_.click;
  const std::vector<SessionAction> actions = {
      {Action::kPoint, CPoint(50, 60)},
      {Action::kCentroid, CPoint(click.x + 3, click.y - 2)},
      {Action::kTrace, click},
      {Action::kFollow, click},
  };
  DigitizingSession session;
  ASSERT_EQ(session.Run(Picture(), {}, calibration, actions, follow), SessionOutcome::kDone);
  EXPECT_TRUE(session.Messages().empty());

  CLumbraDoc window;
  ASSERT_TRUE(window.LoadBitmapFile(Picture()));
  ApplyCalibration(window, calibration);
  ASSERT_TRUE(window.EnsureColorMap());
  window.AddPoint(CPoint(50, 60), FALSE);
  window.AddPoint(CPoint(click.x + 3, click.y - 2), TRUE);
  window.TraceLine(click);
  window.FollowCurve(click, follow);
  const fs::path saved = dir_ / "window.dat";
  ASSERT_TRUE(window.OnSaveDocument(saved.string()));

  // Every mode added points: the comparison is not of two empty tables.
  EXPECT_GT(session.PointCount(), 4);
  EXPECT_EQ(session.PointCount(), window.GetPointCount());
  EXPECT_EQ(session.DataFileBytes(), ReadAll(saved));
  for (const ExportFormat format : {ExportFormat::kCsv, ExportFormat::kJson}) {
    ExportOptions options;
    options.format = format;
    EXPECT_EQ(session.ExportBytes(options), ExportTable(window, options));
  }
  EXPECT_TRUE(program.messages.empty()) << program.messages[0].text;
}

// The document's message boxes reach the session whose document showed them, as values, and
// never the program's prompt; two sessions at once keep theirs apart.
TEST_F(DigitizingSessionTest, MessagesAreKeptByTheirOwnSession) {
  const ScriptedPrompt program;
  DigitizingSession first;
  DigitizingSession second;
  EXPECT_FALSE(first.LoadPicture(Missing("first.bmp")));
  EXPECT_FALSE(second.LoadPicture(Missing("second.bmp")));
  EXPECT_TRUE(program.messages.empty());

  // The window's document, given no prompt of its own, shows the same text through the program's.
  CLumbraDoc window;
  EXPECT_FALSE(window.LoadBitmapFile(Missing("first.bmp")));
  ASSERT_EQ(program.messages.size(), 1u);
  EXPECT_EQ(first.Messages(), (std::vector<SessionMessage>{{Kind::kDocument, program.messages[0].text}}));
  ASSERT_EQ(second.Messages().size(), 1u);
  EXPECT_EQ(second.Messages()[0].text.find(Missing("second.bmp")), 0u);
}

// Sessions on several threads at once, as a batch runs them: each keeps exactly its own message.
TEST_F(DigitizingSessionTest, SessionsOnSeveralThreadsKeepTheirOwnMessages) {
  const auto NameOf = [](int t, int i) { return "t" + std::to_string(t) + "-" + std::to_string(i) + ".bmp"; };
  const ScriptedPrompt program;
  constexpr int kThreads = 4;
  constexpr int kSessionsEach = 8;
  std::vector<std::vector<std::vector<SessionMessage>>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t, &kept, &NameOf] {
      for (int i = 0; i < kSessionsEach; ++i) {
        DigitizingSession session;
        session.LoadPicture(Missing(NameOf(t, i)));
        kept[static_cast<std::size_t>(t)].push_back(session.Messages());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(program.messages.empty());
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kSessionsEach; ++i) {
      const std::vector<SessionMessage>& messages = kept[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text.find(Missing(NameOf(t, i)) + "\n"), 0u) << messages[0].text;
    }
  }
}

// A question is declined: points not saved are never given up for a new picture.
TEST_F(DigitizingSessionTest, SaveQuestionIsAnsweredCancelAndKeepsThePoints) {
  DigitizingSession session;
  ASSERT_EQ(session.Run(Picture(), {}, CalibrationAt(plot_), {{Action::kPoint, CPoint(5, 5)}}), SessionOutcome::kDone);
  EXPECT_FALSE(session.LoadPicture(Picture()));
  EXPECT_EQ(session.PointCount(), 1);
  ASSERT_EQ(session.Messages().size(), 1u);
  EXPECT_EQ(session.Messages()[0],
            (SessionMessage{Kind::kDocument, AfxFormatString1(AFX_IDP_ASK_TO_SAVE, session.Document().GetTitle())}));
}

TEST_F(DigitizingSessionTest, CalibrationOffThePictureIsRefusedAndTheDocumentKeepsItsOwn) {
  DigitizingSession session;
  ASSERT_TRUE(session.LoadPicture(Picture()));
  const AxisCalibration good = CalibrationAt(plot_);
  ASSERT_TRUE(session.Calibrate(good));
  AxisCalibration off = good;
  off.yLimit = CPoint(3, -1);
  EXPECT_FALSE(session.Calibrate(off, {.yLimit = "--ylimit"}, "typed: "));
  EXPECT_EQ(session.Calibration(), good);
  EXPECT_EQ(session.Messages(),
            (std::vector<SessionMessage>{{Kind::kCalibration, "typed: --ylimit pixel 3,-1 lies outside the picture (" +
                                                                  std::to_string(plot_.width) + " x " +
                                                                  std::to_string(plot_.height) + " pixels)"}}));
}

// Without a picture nothing is checked against one; a limit on the origin moves off it as the
// Plot Axes Settings dialog moves it.
TEST_F(DigitizingSessionTest, CalibrationWithoutPictureMovesALimitOffTheOrigin) {
  DigitizingSession session;
  ASSERT_TRUE(session.Calibrate({{100, 400}, {100, 400}, {-5, 0}, 0, 0, 10, 100}));
  EXPECT_EQ(session.Calibration().xLimit, CPoint(103, 400));
  EXPECT_TRUE(session.Messages().empty());
}

// How a run ends when it cannot go on: where it stopped, the kinds of what it said, and the points
// it had added by then.
enum class Source { kSample, kMissing, kEmpty };
// Stands for the sample's click on its curve.
constexpr CPoint kOnTheCurve(-1, -1);

struct StopCase {
  const char* name;
  Source picture;
  CPoint xLimit;  // (0, 0): the sample's
  std::vector<SessionAction> actions;
  SessionOutcome outcome;
  std::vector<Kind> kinds;
  int points;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class SessionStops : public DigitizingSessionTest, public testing::WithParamInterface<StopCase> {};

TEST_P(SessionStops, WhereTheWindowWouldHaveStopped) {
  const StopCase& c = GetParam();
  AxisCalibration calibration = CalibrationAt(plot_);
  if (c.xLimit != CPoint()) calibration.xLimit = c.xLimit;
  FollowCurveSettings follow;
  // More points along the curve than one trace holds: refused whole.
  follow.spacingByX = true;
  follow.xStep = 1e-8;
  std::vector<SessionAction> actions = c.actions;
  for (SessionAction& a : actions) {
    if (a.pixel == kOnTheCurve) a.pixel = plot_.click;
  }
  std::string path = Picture();
  if (c.picture == Source::kMissing) path = Missing("gone.bmp");
  if (c.picture == Source::kEmpty) {
    path = Missing("empty.bmp");
    WriteAll(path, BmpFileOf(MakeDib(Canvas(7, 0), 8)));
  }
  DigitizingSession session;
  EXPECT_EQ(session.Run(path, {}, calibration, actions, follow), c.outcome);
  std::vector<Kind> kinds;
  for (const SessionMessage& m : session.Messages()) kinds.push_back(m.kind);
  EXPECT_EQ(kinds, c.kinds);
  EXPECT_EQ(session.PointCount(), c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SessionStops,
    testing::Values(
        StopCase{"missing_picture",
                 Source::kMissing,
                 {},
                 {{Action::kPoint, CPoint(1, 1)}},
                 SessionOutcome::kNotLoaded,
                 {Kind::kDocument},
                 0},
        StopCase{"empty_picture",
                 Source::kEmpty,
                 {},
                 {{Action::kPoint, CPoint(1, 1)}},
                 SessionOutcome::kEmptyPicture,
                 {Kind::kPicture},
                 0},
        StopCase{"x_limit_one_past_the_edge",
                 Source::kSample,
                 CPoint(640, 420),
                 {{Action::kPoint, CPoint(1, 1)}},
                 SessionOutcome::kOutsidePicture,
                 {Kind::kCalibration},
                 0},
        // The actions after a refused one do not run.
        StopCase{"follow_refused_whole",
                 Source::kSample,
                 {},
                 {{Action::kPoint, CPoint(1, 1)}, {Action::kFollow, kOnTheCurve}, {Action::kPoint, CPoint(2, 2)}},
                 SessionOutcome::kRefused,
                 {Kind::kDocument},
                 1},
        StopCase{"all_actions_done",
                 Source::kSample,
                 {},
                 {{Action::kPoint, CPoint(1, 1)}, {Action::kCentroid, kOnTheCurve}, {Action::kPoint, CPoint(2, 2)}},
                 SessionOutcome::kDone,
                 {},
                 3}),
    [](const testing::TestParamInfo<StopCase>& row) { return std::string(row.param.name); });

// --curve before the clicks: each run's curves, named as SessionCurveNames foretells them, each
// with the points of the clicks after its --curve.
TEST_F(DigitizingSessionTest, CurveActionsGatherTheClicksAfterThem) {
  const ScriptedPrompt program;
  const auto curve = [](const char* name) { return SessionAction{Action::kCurve, CPoint(), name}; };
  const auto point = [](int x) { return SessionAction{Action::kPoint, CPoint(static_cast<std::int16_t>(x), 5), {}}; };
  const struct {
    const char* name;
    std::vector<SessionAction> actions;
    std::vector<std::string> curves;
    std::vector<int> points;  // each curve's
  } kCases[] = {
      {"no --curve: the first curve", {point(1), point(2)}, {"Curve 1"}, {2}},
      {"named before any click: the first curve renamed", {curve("A"), point(1)}, {"A"}, {1}},
      {"clicks before the first --curve stay in Curve 1",
       {point(1), curve("B"), point(2), point(3)},
       {"Curve 1", "B"},
       {1, 2}},
      {"a name again goes back to its curve",
       {curve("A"), point(1), curve("B, \"x\""), point(2), curve("A"), point(3)},
       {"A", "B, \"x\""},
       {2, 1}},
      {"Curve 1 named first keeps its name", {curve("Curve 1"), curve("B"), point(1)}, {"B"}, {1}},
      {"a --curve with no click after it makes an empty curve", {point(1), curve("E")}, {"Curve 1", "E"}, {1, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SessionCurveNames(c.actions), c.curves);
    DigitizingSession session;
    ASSERT_EQ(session.Run(Picture(), {}, CalibrationAt(plot_), c.actions), SessionOutcome::kDone);
    EXPECT_TRUE(session.Messages().empty());
    std::vector<std::string> names;
    std::vector<int> points;
    for (int i = 0; i < session.Document().CurveCount(); ++i) {
      names.push_back(session.Document().CurveName(i));
      points.push_back(session.Document().CurveTable(i).GetPointCount());
      // Each curve's data file holds its own rows, a line each.
      const std::string data = session.DataFileBytes(i);
      std::size_t lines = 0;
      for (std::size_t at = data.find("\r\n"); at != std::string::npos; at = data.find("\r\n", at + 2)) ++lines;
      EXPECT_EQ(lines, static_cast<std::size_t>(points.back()));
    }
    EXPECT_EQ(names, c.curves);
    EXPECT_EQ(points, c.points);
  }
}

}  // namespace
