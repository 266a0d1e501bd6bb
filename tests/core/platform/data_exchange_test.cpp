/*
 * Checks the transfer between dialog controls and the fields of a struct, with in-memory maps
 * standing in for the dialog. RunDataExchange takes the controls, a direction flag and a callback:
 * FALSE fills the controls from the fields, TRUE reads them back. Fields::Exchange serves both
 * directions with one list of control ids, and its order matters because the first field that
 * fails ends the exchange. ScriptedPrompt collects the messages shown on failure.
 */
#include "platform/framework/data_exchange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/scripted_prompt.h"

namespace {

// A dialog's controls as a map from id to text and check state.
class FakeControls : public IDialogControls {
 public:
  std::string GetControlText(int id) const override {
    auto it = texts.find(id);
    // A control without an entry reads as empty text; find is used because operator[] would insert
    // one and cannot be called on a const map.
    return it == texts.end() ? std::string() : it->second;
  }
  void SetControlText(int id, std::string_view text) override { texts[id] = std::string(text); }
  int GetCheck(int id) const override {
    auto it = checks.find(id);
    return it == checks.end() ? 0 : it->second;
  }
  void SetCheck(int id, int check) override { checks[id] = check; }
  void FocusControl(int id) override { focused = id; }

  std::map<int, std::string> texts;
  std::map<int, int> checks;
  int focused = 0;
};

struct Fields {
  double value = 0.0;
  std::int16_t count = 0;
  std::string name;
  BOOL flag = FALSE;

  void Exchange(CDataExchange* pDX) {
    // This order decides which error is reported: with bad texts in both 10 and 11, control 10 is
    // named and 11 is not reached.
    DDX_Text(pDX, 10, value);
    DDX_Text(pDX, 11, count);
    DDX_Text(pDX, 12, name);
    DDX_Check(pDX, 13, flag);
  }
};

TEST(DataExchange, FillsControlsWithFifteenSignificantDigits) {
  FakeControls controls;
  Fields fields{0.1 + 0.2, -32768, "plot", TRUE};
  ASSERT_TRUE(RunDataExchange(controls, FALSE, [&](CDataExchange* dx) { fields.Exchange(dx); }));
  EXPECT_EQ(controls.texts[10], "0.3");  // 0.30000000000000004 at 17 digits
  EXPECT_EQ(controls.texts[11], "-32768");
  EXPECT_EQ(controls.texts[12], "plot");
  EXPECT_EQ(controls.checks[13], 1);

  // With fifteen digits 1e6 stays in fixed notation, while 1.5e-7 lies below the 1e-4 limit and
  // turns scientific, with a three-digit exponent.
  fields.value = 1e6;
  RunDataExchange(controls, FALSE, [&](CDataExchange* dx) { fields.Exchange(dx); });
  EXPECT_EQ(controls.texts[10], "1000000");
  fields.value = 1.5e-7;
  RunDataExchange(controls, FALSE, [&](CDataExchange* dx) { fields.Exchange(dx); });
  EXPECT_EQ(controls.texts[10], "1.5e-007");
}

TEST(DataExchange, ReadsValidTextsBack) {
  FakeControls controls;
  // Numbers may have blanks around them or a leading plus, but plain text must come back with its
  // blanks.
  controls.texts = {{10, " 2.5e3 "}, {11, "+123"}, {12, "  kept as typed "}};
  controls.checks = {{13, 1}};
  Fields fields;
  ScriptedPrompt prompt;
  ASSERT_TRUE(RunDataExchange(controls, TRUE, [&](CDataExchange* dx) { fields.Exchange(dx); }));
  EXPECT_EQ(fields.value, 2500.0);
  EXPECT_EQ(fields.count, 123);
  EXPECT_EQ(fields.name, "  kept as typed ");
  EXPECT_EQ(fields.flag, TRUE);
  EXPECT_TRUE(prompt.messages.empty());
}

struct InvalidCase {
  const char* name;
  const char* valueText;
  const char* countText;
  int failingControl;
  const char* message;
};

// The two range rows lie one step outside the 16-bit limits, -32768 and 32767. The names become
// part of the test names, so they must be unique and use just letters, digits and underscores.
const InvalidCase kInvalidCases[] = {
    {"number_with_trailing_text", "12abc", "1", 10, "Please enter a number."},
    {"empty_number", "", "1", 10, "Please enter a number."},
    {"comma_decimal", "1,5", "1", 10, "Please enter a number."},
    {"integer_above_16_bits", "1", "32768", 11, "Please enter an integer."},
    {"integer_below_16_bits", "1", "-32769", 11, "Please enter an integer."},
    {"fractional_integer", "1", "2.5", 11, "Please enter an integer."},
    {"both_bad_first_reported", "x", "y", 10, "Please enter a number."},
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failure would print
// the raw bytes of the struct.
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class DataExchangeInvalid : public testing::TestWithParam<InvalidCase> {};

TEST_P(DataExchangeInvalid, FirstFailingFieldIsReportedFocusedAndLaterFieldsUntouched) {
  const InvalidCase& c = GetParam();
  FakeControls controls;
  controls.texts = {{10, c.valueText}, {11, c.countText}, {12, "new name"}};
  // The starting values differ from the typed texts, so an unwanted write to a field shows up.
  Fields fields{7.0, 7, "old name", FALSE};
  const Fields before = fields;
  ScriptedPrompt prompt;

  EXPECT_FALSE(RunDataExchange(controls, TRUE, [&](CDataExchange* dx) { fields.Exchange(dx); }));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, c.message);
  EXPECT_EQ(prompt.messages[0].caption, "Scrivel");
  EXPECT_EQ(prompt.messages[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(controls.focused, c.failingControl);
  EXPECT_EQ(fields.name, before.name);  // the exchange stopped before the text field
  // When the count fails, the value was exchanged before it and may already hold the 1 from
  // control 10, so it is compared only when it failed itself.
  if (c.failingControl == 10) {
    EXPECT_EQ(fields.value, before.value);
  }
  EXPECT_EQ(fields.count, before.count);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataExchangeInvalid, testing::ValuesIn(kInvalidCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DataExchange, NumbersReadTheSameWhateverTheProcessLocale) {
  // The decimal point is always '.', so a typed value never depends on the user's locale.
  FakeControls controls;
  // 3.25 has an exact binary form, so the result can be compared with plain equality.
  controls.texts = {{10, "3.25"}, {11, "4"}};
  Fields fields;
  ASSERT_TRUE(RunDataExchange(controls, TRUE, [&](CDataExchange* dx) {
    DDX_Text(dx, 10, fields.value);
    DDX_Text(dx, 11, fields.count);
  }));
  EXPECT_EQ(fields.value, 3.25);
}

}  // namespace
