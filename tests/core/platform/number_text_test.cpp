/*
 * Checks the conversion between numbers and text: FormatNumber for writing and parsers of
 * differing strictness for reading. ParseDecimal takes what it can from the front of a text and
 * gives 0 when nothing converts. The strict parsers want one complete number with blanks allowed
 * around it, while ParseDecimalWhole accepts an empty text but no trailing blank. The last test
 * repeats key cases under a locale with a decimal comma.
 */
#include "platform/framework/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

namespace {

struct FormatCase {
  const char* name;
  double value;
  int digits;
  const char* text;
};

// Scientific notation begins when the exponent after rounding is below -4 or reaches the number of
// digits. With six digits 999999 has exponent 5 and stays fixed, but 999999.5 rounds to 1000000,
// exponent 6, and becomes 1e+006. With three digits 12345 has exponent 4 and becomes 1.23e+004.
const FormatCase kFormatCases[] = {
    {"integer", 5, 6, "5"},
    {"fraction", 0.5, 6, "0.5"},
    {"six_digits_rounded", 31.6227766, 6, "31.6228"},
    {"negative", -2.5, 6, "-2.5"},
    {"zero", 0.0, 6, "0"},
    {"million_is_scientific", 1e6, 6, "1e+006"},
    {"two_and_a_half_million", 2.5e6, 6, "2.5e+006"},
    {"just_below_million_rounds_up", 999999.5, 6, "1e+006"},
    {"largest_fixed", 999999, 6, "999999"},
    {"small_scientific", 0.0000123, 6, "1.23e-005"},
    {"one_ten_thousandth_fixed", 0.0001, 6, "0.0001"},
    {"tenth_of_micro", 1e-7, 6, "1e-007"},
    {"large", 2e21, 6, "2e+021"},
    {"three_digit_exponent_kept", 1.5e300, 6, "1.5e+300"},
    {"three_significant", 31.6227766, 3, "31.6"},
    {"three_significant_scientific", 12345.0, 3, "1.23e+004"},
    {"three_significant_small", 0.000123456, 3, "0.000123"},
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, MatchesPrintfGeneralWithThreeDigitExponent) {
  EXPECT_EQ(FormatNumber(GetParam().value, GetParam().digits), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatNumberTest, testing::ValuesIn(kFormatCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FormatNumber, NonFiniteValuesHaveReadableTexts) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// atofValue is the result of the lenient ParseDecimal. Where strictOk is true, the strict parser
// must give the same value.
struct ParseCase {
  const char* text;
  double atofValue;
  bool strictOk;
};

// The lenient parser stops at the first character that does not fit: "1,5" gives 1, and "1e" gives
// 1 because an exponent without digits is not used.
const ParseCase kParseCases[] = {
    {"12.5", 12.5, true},
    {"  -3e2  ", -300.0, true},
    {"+7", 7.0, true},
    {".5", 0.5, true},
    {"1e", 1.0, false},
    {"12abc", 12.0, false},
    {"abc", 0.0, false},
    {"", 0.0, false},
    {"1,5", 1.0, false},
    {"1e-005", 1e-5, true},
    // Typed into a dialog these are not numbers, though the C conversion reads them.
    {"nan", std::numeric_limits<double>::quiet_NaN(), false},
    {"inf", std::numeric_limits<double>::infinity(), false},
    {"1e999", std::numeric_limits<double>::infinity(), false},
    {"0x10", 16.0, false},
};

TEST(ParseDecimal, FollowsAtofAndStrictRules) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.text);
    // NaN is unequal even to itself, so it needs a check of its own.
    if (std::isnan(c.atofValue))
      EXPECT_TRUE(std::isnan(ParseDecimal(c.text)));
    else
      EXPECT_DOUBLE_EQ(ParseDecimal(c.text), c.atofValue);
    // No row yields -99, so a refused text that still wrote to value would be noticed.
    double value = -99.0;
    EXPECT_EQ(ParseDecimalStrict(c.text, value), c.strictOk);
    if (c.strictOk)
      EXPECT_DOUBLE_EQ(value, c.atofValue);
    else
      EXPECT_EQ(value, -99.0);
  }
}

TEST(ParseInt16Strict, AcceptsOnlyWholeSixteenBitIntegers) {
  int v = 0;
  // 32767 and -32768 are the 16-bit limits and pass, while 32768, one step further, is refused.
  EXPECT_TRUE(ParseInt16Strict(" 32767 ", v));
  EXPECT_EQ(v, 32767);
  EXPECT_TRUE(ParseInt16Strict("-32768", v));
  EXPECT_EQ(v, -32768);
  EXPECT_FALSE(ParseInt16Strict("32768", v));
  EXPECT_FALSE(ParseInt16Strict("1.5", v));
  // Skipping the plus and converting the rest would read this as -5, so a second sign has to be
  // refused.
  EXPECT_FALSE(ParseInt16Strict("+-5", v));
  EXPECT_FALSE(ParseInt16Strict("", v));
}

// The whole-text conversion behind the "Log Axis" rule: only a text the C conversion uses up
// completely counts, so a number still being typed changes nothing.
struct WholeCase {
  const char* text;
  bool ok;
  double value;
};

// Two rules differ from ParseDecimalStrict: the empty text passes as 0, and "12 " is refused for
// its trailing blank.
const WholeCase kWholeCases[] = {
    {"", true, 0.0},                                                    // an empty field reads as 0
    {"  12", true, 12.0},                                               // leading blanks are skipped
    {"-5", true, -5.0},    {"1e3", true, 1000.0}, {"12 ", false, 0.0},  // a trailing blank is left over
    {"1e", false, 0.0},                                                 // the exponent has no digits: "e" is left over
    {"-", false, 0.0},                                                  // a lone sign converts nothing
    {"1.2.3", false, 0.0},                                              // a second point
    {"   ", false, 0.0},  // blanks alone convert nothing and are left over
    {"5x", false, 0.0},    {"1,5", false, 0.0},
};

TEST(ParseDecimalWhole, AcceptsOnlyTextsTheConversionUsesUp) {
  for (const WholeCase& c : kWholeCases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    double value = -99.0;
    EXPECT_EQ(ParseDecimalWhole(c.text, value), c.ok);
    // The 0.0 in the refused rows is not used; value must still be -99 there.
    EXPECT_EQ(value, c.ok ? c.value : -99.0);
  }
}

// The user's language must not change the data file: the point stays '.'.
TEST(NumberText, IgnoresDecimalCommaLocale) {
  // A null locale only queries. The text it returns may be overwritten by the next setlocale call,
  // so it is copied before the locale changes.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    // With CI set, a missing locale is a failure instead of a skip. A failed setlocale changes
    // nothing, so neither way out has to restore anything.
    if (std::getenv("CI") != nullptr) FAIL() << "locale de_DE.UTF-8 is missing on the CI machine";
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/deps generates it as root)";
  }
  char probe[32];
  // Shows that the C library really writes a comma now; otherwise the checks below would prove
  // nothing about the locale.
  std::snprintf(probe, sizeof probe, "%g", 1.5);
  EXPECT_STREQ(probe, "1,5") << "the test locale should use a decimal comma";

  EXPECT_EQ(FormatNumber(1.5), "1.5");
  EXPECT_EQ(FormatNumber(2.5e6), "2.5e+006");
  EXPECT_DOUBLE_EQ(ParseDecimal("1.5"), 1.5);
  double value = 0;
  EXPECT_TRUE(ParseDecimalStrict("31.6228", value));
  EXPECT_DOUBLE_EQ(value, 31.6228);
  EXPECT_FALSE(ParseDecimalStrict("1,5", value));
  // The locale belongs to the whole process and would affect later tests. The checks above are
  // EXPECTs, which do not return early, so this line is reached after a failed one too.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
