/*
 * Checks how a command id travels along an ordered chain of targets, both in the update pass that
 * settles enabled and check state and in execution. Four small targets each hand a static table of
 * entries to DispatchCommand, and the fixture lines them up as view, document, frame, app. Command
 * handlers append to the shared g_calls log, so a test can compare which of them ran and in what
 * order, while update handlers log nothing.
 */
#include "platform/framework/command_routing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr UINT kAlways = 100;      // handled by the frame, no update handler
constexpr UINT kGated = 101;       // handled by the document while `gateOpen`
constexpr UINT kCheckOnly = 102;   // update handler only checks; the frame has the handler
constexpr UINT kUnhandled = 103;   // nobody knows it
constexpr UINT kViewFirst = 104;   // both view and app handle it: the view wins
constexpr UINT kRangeFirst = 110;  // 110..113: a range handler that declines odd ids
constexpr UINT kRangeLast = 113;
constexpr UINT kUpdateNoHandler = 120;  // update handler that says nothing, and no handler

std::vector<std::string> g_calls;

class View : public CCmdTarget {
 public:
  void OnViewFirst() { g_calls.push_back("view"); }
  bool OnCmdMsg(UINT id, CCmdUI* ui) override {
    static constexpr CommandEntry<View> kTable[] = {OnCommand<View>(kViewFirst, &View::OnViewFirst)};
    return DispatchCommand<View>(this, kTable, id, ui);
  }
};

class Document : public CCmdTarget {
 public:
  bool gateOpen = false;
  void OnGated() { g_calls.push_back("document gated"); }
  // Execution depends on this as well: while the gate is closed, ExecuteCommand returns false and
  // OnGated does not run.
  void OnUpdateGated(CCmdUI* ui) { ui->Enable(gateOpen); }
  // Leaves the enabled state alone. That comes from the frame's entry for the same id further down
  // the chain, so the update pass ends with enabled true and check 1.
  void OnUpdateCheckOnly(CCmdUI* ui) { ui->SetCheck(1); }
  void OnUpdateSilent(CCmdUI*) {}
  bool OnCmdMsg(UINT id, CCmdUI* ui) override {
    static constexpr CommandEntry<Document> kTable[] = {
        OnCommand<Document>(kGated, &Document::OnGated, &Document::OnUpdateGated),
        OnUpdateOnly<Document>(kCheckOnly, &Document::OnUpdateCheckOnly),
        OnUpdateOnly<Document>(kUpdateNoHandler, &Document::OnUpdateSilent),
    };
    return DispatchCommand<Document>(this, kTable, id, ui);
  }
};

class Frame : public CCmdTarget {
 public:
  void OnAlways() { g_calls.push_back("frame always"); }
  void OnCheckOnly() { g_calls.push_back("frame check-only"); }
  BOOL OnRange(UINT id) {
    // FALSE declines the id and the search moves on: 111 % 2 is 1, so 111 reaches the app, while
    // 110 is logged and stops here.
    if (id % 2 == 1) return FALSE;
    g_calls.push_back("frame range " + std::to_string(id));
    return TRUE;
  }
  bool OnCmdMsg(UINT id, CCmdUI* ui) override {
    static constexpr CommandEntry<Frame> kTable[] = {
        OnCommand<Frame>(kAlways, &Frame::OnAlways),
        OnCommand<Frame>(kCheckOnly, &Frame::OnCheckOnly),
        OnCommandRange<Frame>(kRangeFirst, kRangeLast, &Frame::OnRange),
    };
    return DispatchCommand<Frame>(this, kTable, id, ui);
  }
};

class App : public CCmdTarget {
 public:
  void OnViewFirst() { g_calls.push_back("app"); }
  BOOL OnRange(UINT id) {
    g_calls.push_back("app range " + std::to_string(id));
    return TRUE;
  }
  bool OnCmdMsg(UINT id, CCmdUI* ui) override {
    // Both entries overlap with earlier targets, so the app logs something just when the view is
    // absent or the frame declines.
    static constexpr CommandEntry<App> kTable[] = {
        OnCommand<App>(kViewFirst, &App::OnViewFirst),
        OnCommandRange<App>(kRangeFirst, kRangeLast, &App::OnRange),
    };
    return DispatchCommand<App>(this, kTable, id, ui);
  }
};

class CommandRouting : public testing::Test {
 protected:
  // The log is a global and outlives the fixture object, so entries of one test would otherwise
  // show up in the next.
  void SetUp() override { g_calls.clear(); }
  View view;
  Document document;
  Frame frame;
  App app;
  // The order is the routing priority. The pointers refer to the fixture's own members and are
  // valid as long as the fixture is.
  std::array<CCmdTarget*, 4> chain{&view, &document, &frame, &app};

  struct State {
    bool enabled;
    int check;
  };
  State Update(UINT id) {
    // A fresh object for each query, so the state of one id cannot leak into the next.
    CCmdUI ui(id);
    UpdateCommand(chain, ui);
    return {ui.m_bEnabled, ui.m_nCheck};
  }
};

TEST_F(CommandRouting, UpdatePassDecidesEnabledAndChecked) {
  struct Row {
    const char* name;
    UINT id;
    bool enabled;
    int check;
  };
  // The last row asks for 111, which the frame declines when executed; the update pass still
  // expects it enabled.
  const Row rows[] = {
      {"handler without update handler is enabled", kAlways, true, 0},
      {"update handler disables", kGated, false, 0},
      {"check-only update handler, handler further along", kCheckOnly, true, 1},
      {"unknown command is disabled", kUnhandled, false, 0},
      {"silent update handler and no handler anywhere", kUpdateNoHandler, false, 0},
      {"range handler", kRangeFirst + 1, true, 0},
  };
  for (const Row& row : rows) {
    const State state = Update(row.id);
    EXPECT_EQ(state.enabled, row.enabled) << row.name;
    EXPECT_EQ(state.check, row.check) << row.name;
  }
  document.gateOpen = true;
  EXPECT_TRUE(Update(kGated).enabled);
}

TEST_F(CommandRouting, DisabledCommandNeverRuns) {
  EXPECT_FALSE(ExecuteCommand(chain, kGated));
  EXPECT_FALSE(ExecuteCommand(chain, kUnhandled));
  // OnGated would have logged a line, so an empty log shows that the closed gate stopped the call
  // itself and not just the return value.
  EXPECT_TRUE(g_calls.empty());
  document.gateOpen = true;
  EXPECT_TRUE(ExecuteCommand(chain, kGated));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"document gated"}));
}

TEST_F(CommandRouting, FirstTargetInTheChainWinsAndDeclinedRangesGoOn) {
  EXPECT_TRUE(ExecuteCommand(chain, kViewFirst));
  EXPECT_TRUE(ExecuteCommand(chain, kRangeFirst));      // even: the frame takes it
  EXPECT_TRUE(ExecuteCommand(chain, kRangeFirst + 1));  // odd: the frame declines, the app takes it
  EXPECT_EQ(g_calls, (std::vector<std::string>{"view", "frame range 110", "app range 111"}));
}

TEST_F(CommandRouting, AbsentTargetsAreSkipped) {
  // Without the view, kViewFirst falls through to the app. kGated has its one handler in the
  // document, so nothing is left to run it.
  std::array<CCmdTarget*, 4> noViewNoDocument{nullptr, nullptr, &frame, &app};
  EXPECT_TRUE(ExecuteCommand(noViewNoDocument, kViewFirst));
  EXPECT_FALSE(ExecuteCommand(noViewNoDocument, kGated));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"app"}));
}

TEST_F(CommandRouting, HandlerQueryRunsNothing) {
  EXPECT_TRUE(HasCommandHandler(chain, kCheckOnly));
  // An update handler alone does not count as a handler. kCheckOnly passes because of the frame's
  // entry, not the document's.
  EXPECT_FALSE(HasCommandHandler(chain, kUpdateNoHandler));
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
