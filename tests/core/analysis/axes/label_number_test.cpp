/*
 * Runs ParseLabelNumber over a table of axis label texts and checks that each gives the expected
 * number or is refused. Every row pairs a label's main text with the text of a separately raised
 * box and an optional value, and a parameterised test runs once per row. The rows share no state,
 * so their order does not matter. The refusals count as much as the readings: a label that is only
 * partly a number must give nothing, not the part that could be read.
 */
#include "analysis/axes/label_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct NumberCase {
  const char* name;
  const char* text;
  // Passed as the second argument and empty when the label has no raised part. It acts as the
  // exponent of a ten that ends the main text: "10" with "3" is 1000 and "5×10" with "2" is 500,
  // while "5" with "3" is refused.
  const char* raised;
  // Optional because zero is a valid reading: the label "0" must give 0 and not look like a
  // refusal.
  std::optional<double> value;  // nullopt: refused
};

// A percent sign is accepted but does not scale the number, so "50%" gives 50 and not 0.5.
const NumberCase kNumberCases[] = {
    {"integer", "250", "", 250},
    {"zero", "0", "", 0},
    {"decimal", "0.25", "", 0.25},
    {"decimal_without_leading_zero", ".5", "", 0.5},
    {"hyphen_minus", "-40", "", -40},
    {"unicode_minus_sign", "\u22122.5", "", -2.5},
    {"en_dash_as_minus", "\u20133", "", -3},
    {"plus_sign", "+3", "", 3},
    {"margin_spaces", "  12 ", "", 12},
    {"thousands_comma", "1,000", "", 1000},
    {"two_thousands_groups", "12,345,678", "", 12345678},
    {"thousands_with_fraction", "1,234.5", "", 1234.5},
    {"thousands_thin_space", "10\u2009000", "", 10000},
    {"exponent_with_sign", "1e+03", "", 1000},
    {"negative_exponent", "2.5e-3", "", 0.0025},
    {"capital_e", "-1E6", "", -1e6},
    {"times_ten_superscript", "1.5\u00d710\u00b3", "", 1500},
    {"times_ten_caret", "1.5x10^3", "", 1500},
    {"times_ten_spaced", "2 \u00d7 10\u207b\u00b2", "", 0.02},
    {"power_of_ten_superscript", "10\u2074", "", 1e4},
    {"power_of_ten_negative_superscript", "10\u207b\u00b9", "", 0.1},
    {"power_of_ten_caret", "10^-2", "", 0.01},
    {"raised_exponent_box", "10", "3", 1000},
    {"raised_negative_exponent_box", "10", "\u22122", 0.01},
    {"raised_exponent_after_mantissa", "5\u00d710", "2", 500},
    {"percent", "50%", "", 50},
    {"negative_percent_spaced", "-20 %", "", -20},
    // Refused: a label that is not plainly one number.
    {"empty", "", "", std::nullopt},
    {"only_spaces", "   ", "", std::nullopt},
    {"letters", "abc", "", std::nullopt},
    {"letter_after_digits", "12a", "", std::nullopt},
    {"two_points", "1.2.3", "", std::nullopt},
    {"double_sign", "--1", "", std::nullopt},
    {"sign_alone", "-", "", std::nullopt},
    {"range", "1-2", "", std::nullopt},
    {"exponent_without_digits", "1e", "", std::nullopt},
    {"exponent_without_mantissa", "e5", "", std::nullopt},
    {"caret_without_power", "10^", "", std::nullopt},
    {"comma_not_a_thousands_group", "1,23", "", std::nullopt},
    {"group_of_four", "1,2345", "", std::nullopt},
    {"first_group_of_four", "1000,000", "", std::nullopt},
    {"mixed_separators", "1,000 000", "", std::nullopt},
    {"percent_alone", "%", "", std::nullopt},
    {"raised_after_other_base", "5", "3", std::nullopt},
    {"raised_junk", "10", "x", std::nullopt},
    {"times_without_ten", "2x5", "", std::nullopt},
    {"unknown_symbol", "3\u00b0", "", std::nullopt},
    {"overflow", "1e400", "", std::nullopt},
    {"point_alone", ".", "", std::nullopt},
};

class ParseLabelNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseLabelNumberTest, ReadsTheNumberOrRefuses) {
  const NumberCase& c = GetParam();
  const auto value = ParseLabelNumber(c.text, c.raised);
  // Compares only whether a number came back, and stops the row on a mismatch, so that both
  // optionals hold a value when they are dereferenced below.
  ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text << (value ? " read as " + std::to_string(*value) : "");
  if (c.value) {
    EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
  }
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Labels, ParseLabelNumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const ::testing::TestParamInfo<NumberCase>& row) { return std::string(row.param.name); });

}  // namespace
