/*
 * Pins down how JSON text is read and written: which texts the parser accepts, what message and
 * line it gives for those it refuses, and the exact bytes the project, calibration and export
 * writers produce. The parser tests hand ParseJson a string and check either the value tree or the
 * error, with the refusals gathered in one parameterised table. The writer tests start from shared
 * awkward values, compare the output with literal golden texts, and then read it back. Zeros of
 * either sign compare equal, so tests that care about the sign check it separately with signbit.
 */
#include "document/json_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "document/calibration_file.h"
#include "document/export.h"
#include "document/lumbra_doc.h"
#include "document/project_file.h"

namespace {

TEST(ParseJson, ReadsEveryKindOfValue) {
  const JsonParseResult r = ParseJson(
      " {\"a\": [1, -2.5e3, true, false, null], \"s\": \"q\\\"\\\\\\/\\n\\u00e9\\ud83d\\ude00\", \"o\": {}}\n");
  ASSERT_TRUE(r.value) << r.error;
  const JsonValue& a = *r.value->Find("a");
  ASSERT_EQ(a.items().size(), 5u);
  EXPECT_EQ(a.items()[0].number, 1.0);
  EXPECT_TRUE(a.items()[0].integral);
  EXPECT_EQ(a.items()[1].number, -2500.0);
  EXPECT_FALSE(a.items()[1].integral);
  EXPECT_TRUE(a.items()[2].boolean);
  EXPECT_EQ(a.items()[3].kind, JsonValue::Kind::kBool);
  EXPECT_EQ(a.items()[4].kind, JsonValue::Kind::kNull);
  EXPECT_EQ(r.value->Find("s")->text(), "q\"\\/\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(r.value->Find("o")->kind, JsonValue::Kind::kObject);
  // A name that is absent gives a null pointer, so a caller must test the result of Find before
  // following it when the member is optional.
  EXPECT_EQ(r.value->Find("missing"), nullptr);
}

// One refused text with the message expected for it. The text is a std::string rather than a C
// string because some rows hold a zero byte in the middle.
struct BadJson {
  const char* name;
  std::string text;
  std::string error;  // the start of the message
};

// GoogleTest prints a parameter through this operator when a test fails; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadJson& c) { return os << c.name; }

// `levels` objects, each the member "a" of the one around it, the innermost holding `inside`.
std::string NestedObjects(int levels, const std::string& inside = "{}") {
  std::string text = inside;
  // Counting starts at 1 because the innermost value is already one level: NestedObjects(3) wraps
  // "{}" twice. When `inside` itself nests, its extra levels come on top, so NestedObjects(32,
  // "[{}]") is 31 objects, an array and an object, 33 levels in all.
  for (int i = 1; i < levels; ++i) text = "{\"a\": " + text + "}";
  return text;
}

class ParseJsonRefuses : public testing::TestWithParam<BadJson> {};

TEST_P(ParseJsonRefuses, WithTheLineAndTheFault) {
  const JsonParseResult r = ParseJson(GetParam().text);
  EXPECT_FALSE(r.value);
  EXPECT_EQ(r.error.rfind(GetParam().error, 0), 0u) << r.error;
}

// Row names become part of the test names, so they must be unique and free of spaces and
// punctuation. Texts with a zero byte give their length, since the literal would otherwise end at
// the zero: "[1,\0 2]" is 7 bytes. Several rows show how far reading gets before the complaint:
// "012" is taken as the number 0 followed by stray text, and "[nullx]" as null followed by
// something that is neither comma nor bracket. For depth, 33 is the first refused level: 32 arrays
// around "{}" already reach it.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseJsonRefuses,
    testing::Values(
        BadJson{"Empty", "", "line 1: the document ends where a value should be"},
        BadJson{"CutInString", "{\"a\": \"abc", "line 1: the document ends inside a string"},
        BadJson{"CutInObject", "{\"a\": 1", "line 1: the document ends inside an object"},
        BadJson{"CutInArray", "\n\n[1, 2", "line 3: the document ends inside an array"},
        BadJson{"CutInEscape", "\"\\u12", "line 1: the document ends inside a \\u escape"},
        BadJson{"TrailingComma", "[1, 2,]", "line 1: want a value"},
        BadJson{"TextAfterEnd", "{} {}", "line 1: unexpected text after the end"},
        BadJson{"DuplicateMember", "{\"a\": 1,\n \"a\": 2}", "line 2: member \"a\" given twice"},
        BadJson{"LeadingZero", "012", "line 1: unexpected text after the end"},
        BadJson{"LeadingPlus", "+1", "line 1: want a value"},
        BadJson{"BareDot", "1.", "line 1: want digits after the decimal point"},
        BadJson{"BareExponent", "1e", "line 1: want digits in the exponent"},
        BadJson{"Hexadecimal", "0x10", "line 1: unexpected text after the end"},
        BadJson{"Infinity", "Infinity", "line 1: want a value"},
        BadJson{"Overflow", "1e999", "line 1: number 1e999 is beyond the range of a double"},
        BadJson{"ControlInString", "\"a\tb\"", "line 1: a control character inside a string"},
        BadJson{"UnknownEscape", "\"\\x41\"", "line 1: unknown escape"},
        BadJson{"LoneLowSurrogate", "\"\\udc00\"", "line 1: a lone low surrogate"},
        BadJson{"HighSurrogateAlone", "\"\\ud800x\"", "line 1: a high surrogate without its low half"},
        BadJson{"UnquotedName", "{a: 1}", "line 1: want a member name in double quotes"},
        BadJson{"MissingColon", "{\"a\" 1}", "line 1: want ':' after member \"a\""},
        BadJson{"Misspelt", "tru", "line 1: unknown word"},
        BadJson{"NulInside", std::string("[1,\0 2]", 7), "line 1: want a value"},
        BadJson{"TooDeep", std::string(33, '[') + std::string(33, ']'), "line 1: nested deeper than 32"},
        BadJson{"TooDeepInObjects", NestedObjects(33), "line 1: nested deeper than 32"},
        BadJson{"ObjectTooDeepInArrays", std::string(32, '[') + "{}" + std::string(32, ']'),
                "line 1: nested deeper than 32"},
        BadJson{"ObjectTooDeepInObjects", NestedObjects(32, "[{}]"), "line 1: nested deeper than 32"},
        // Where each kind of fault is found, and the line it is counted on.
        BadJson{"OnlySpace", " \n\t\r\n", "line 3: the document ends where a value should be"},
        BadJson{"CutAfterComma", "[1,\n", "line 2: the document ends where a value should be"},
        BadJson{"CutAfterColon", "{\"a\":", "line 1: the document ends where a value should be"},
        BadJson{"CutAfterBracket", "[", "line 1: the document ends where a value should be"},
        BadJson{"CutAfterBrace", "{", "line 1: want a member name in double quotes"},
        BadJson{"CutAfterName", "{\"a\"", "line 1: want ':' after member \"a\""},
        BadJson{"CommaForColon", "{\"a\", 1}", "line 1: want ':' after member \"a\""},
        BadJson{"ValueOnTheNextLine", "{\"a\"\n 1}", "line 2: want ':' after member \"a\""},
        BadJson{"NameDecodedInTheMessage", "{\"a\\u0041\" 1}", "line 1: want ':' after member \"aA\""},
        BadJson{"StringForColon", "{\"a\" \"b\tc\"}", "line 1: want ':' after member \"a\""},
        BadJson{"TrailingCommaInObject", "{\"a\": 1,}", "line 1: want a member name in double quotes"},
        BadJson{"NumberAsName", "{1.: 2}", "line 1: want a member name in double quotes"},
        BadJson{"WordAsName", "{true: 2}", "line 1: want a member name in double quotes"},
        BadJson{"CutInObjectAtNextLine", "{\"a\": 1 \n", "line 2: the document ends inside an object"},
        BadJson{"MissingCommaInObject", "{\"a\": 1 \"b\": 2}", "line 1: want ',' or '}' in an object"},
        BadJson{"BracketClosesObject", "{\"a\": 1]", "line 1: want ',' or '}' in an object"},
        BadJson{"CutInNestedArray", "[[]", "line 1: the document ends inside an array"},
        BadJson{"MissingCommaInArray", "[1 2]", "line 1: want ',' or ']' in an array"},
        BadJson{"BraceClosesArray", "[1}", "line 1: want ',' or ']' in an array"},
        BadJson{"BadStringForComma", "[1 \"a\tb\"]", "line 1: want ',' or ']' in an array"},
        BadJson{"WordRunsOn", "[nullx]", "line 1: want ',' or ']' in an array"},
        BadJson{"CommaForValue", "[,1]", "line 1: want a value (object, array, string, number, true, false or null)"},
        BadJson{"BraceForValue", "{\"a\": }",
                "line 1: want a value (object, array, string, number, true, false or null)"},
        BadJson{"MinusAlone", "-", "line 1: want a value (object, array, string, number, true, false or null)"},
        BadJson{"MinusLetter", "[-x]", "line 1: want a value (object, array, string, number, true, false or null)"},
        BadJson{"BareFraction", ".5", "line 1: want a value (object, array, string, number, true, false or null)"},
        BadJson{"ByteOrderMark", "\xEF\xBB\xBF{}",
                "line 1: want a value (object, array, string, number, true, false or null)"},
        BadJson{"HighByteOutsideString", "[\xC3\xA9]",
                "line 1: want a value (object, array, string, number, true, false or null)"},
        BadJson{"ControlOutsideString", "[\x01]",
                "line 1: want a value (object, array, string, number, true, false or null)"},
        BadJson{"WordCutByNewline", "[tr\n]", "line 1: unknown word; want a value"},
        BadJson{"WordCutByQuote", "[n\"\"]", "line 1: unknown word; want a value"},
        BadJson{"DotThenNewline", "[1.\n]", "line 1: want digits after the decimal point"},
        BadJson{"ExponentSignAlone", "1e+", "line 1: want digits in the exponent"},
        BadJson{"ExponentLetter", "[1Ex]", "line 1: want digits in the exponent"},
        BadJson{"ZeroAfterMinusZero", "-01", "line 1: unexpected text after the end of the document"},
        BadJson{"SecondDot", "1.5.3", "line 1: unexpected text after the end of the document"},
        BadJson{"SecondValueOnLine3", "{}\n\n x", "line 3: unexpected text after the end of the document"},
        BadJson{"NulAfterTheEnd", std::string("{}\0x", 4), "line 1: unexpected text after the end of the document"},
        BadJson{"NulInString", std::string("\"a\0b\"", 5), "line 1: a control character inside a string"},
        BadJson{"NewlineInString", "[\n1,\n\"a\nb\"]", "line 3: a control character inside a string"},
        BadJson{"ControlInName", "{\"a\tb\": 1}", "line 1: a control character inside a string"},
        BadJson{"CutAfterBackslash", "\"\\", "line 1: the document ends inside a string"},
        BadJson{"EscapedNewline", "\"\\\n\"", "line 1: unknown escape in a string"},
        BadJson{"ShortHexBeforeQuote", "\"\\u12\"", "line 1: the document ends inside a \\u escape"},
        BadJson{"BadHexDigit", "\"\\u12g4\"", "line 1: want four hexadecimal digits after \\u"},
        BadJson{"HighSurrogateAtEnd", "\"\\ud800", "line 1: a high surrogate without its low half"},
        BadJson{"HighSurrogateThenLetter", "\"\\ud800\\u0041\"", "line 1: a high surrogate without its low half"},
        BadJson{"TwoHighSurrogates", "\"\\ud800\\udbff\"", "line 1: a high surrogate without its low half"},
        BadJson{"HighSurrogateThenBackslash", "\"\\ud800\\", "line 1: a high surrogate without its low half"},
        BadJson{"HighSurrogateThenShortHex", "\"\\ud800\\u12\"", "line 1: the document ends inside a \\u escape"},
        BadJson{"HighSurrogateThenBadHex", "\"\\ud800\\u12x4\"", "line 1: want four hexadecimal digits after \\u"},
        BadJson{"DuplicateEscapedName", "{\"a\": 1, \"\\u0061\": 2}", "line 1: member \"a\" given twice"},
        BadJson{"DuplicateInSecondObject", "[{\"b\": 1},\n{\"b\": 1, \"b\": 2}]", "line 2: member \"b\" given twice"},
        BadJson{"NegativeOverflow", "[-1e999]", "line 1: number -1e999 is beyond the range of a double"},
        BadJson{"WholeOverflow", "[1" + std::string(400, '0') + "]",
                "line 1: number 1" + std::string(400, '0') + " is beyond the range of a double"},
        BadJson{"TooDeepOnLine2", "[\n" + std::string(32, '[') + std::string(33, ']'),
                "line 2: nested deeper than 32"}),
    [](const testing::TestParamInfo<BadJson>& row) { return std::string(row.param.name); });

TEST(ParseJson, ReadsObjectsAndArraysNestedToTheLimit) {
  // Three shapes of exactly 32 levels: objects alone, 31 objects around an empty array, and 31
  // arrays around an empty object. Together with the too-deep rows of the refusal table they show
  // that objects and arrays draw on the same depth count.
  for (const std::string& text :
       {NestedObjects(32), NestedObjects(32, "[]"), std::string(31, '[') + "{}" + std::string(31, ']')}) {
    SCOPED_TRACE(text);
    const JsonParseResult r = ParseJson(text);
    ASSERT_TRUE(r.value) << r.error;
    // This pointer walks down inside the tree owned by r, so r must outlive the walk.
    const JsonValue* inner = &*r.value;
    // The outermost value is level 1, and each step inwards adds one; 31 steps therefore have to
    // end at 32.
    int levels = 1;
    // Objects are walked first and arrays after them, which suits the three texts: any array in
    // them either lies inside all the objects or encloses the single empty object where the walk
    // ends.
    while (inner->kind == JsonValue::Kind::kObject && inner->Find("a") != nullptr) {
      inner = inner->Find("a");
      ++levels;
    }
    // The emptiness check comes before the first element is taken, so the walk stops at "[]"
    // instead of indexing into nothing.
    while (inner->kind == JsonValue::Kind::kArray && !inner->items().empty()) {
      inner = &inner->items()[0];
      ++levels;
    }
    EXPECT_EQ(levels, 32);
  }
}

TEST(ParseJson, RefusesMoreValuesThanTheLimit) {
  // The array and its three elements are four values.
  const JsonParseResult r = ParseJson("[0, {\"a\": 1}]", 3);
  EXPECT_FALSE(r.value);
  EXPECT_EQ(r.error, "line 1: more than 3 values");
  // A limit equal to the count is accepted. The values are the outer array, 0, the object and the
  // 1 inside it; the member name "a" is not counted.
  EXPECT_TRUE(ParseJson("[0, {\"a\": 1}]", 4).value);
  // Fixes the constant at 2 to the power 22, so changing it in the header also means changing this
  // line.
  EXPECT_EQ(kJsonMaxValues, std::size_t{4194304});
}

// The count is checked as a value begins, before what the value holds: a value past the limit is
// refused for the count even when it is itself at fault; a document cut where a value should be is
// refused for the cut.
TEST(ParseJson, CountsEachValueAsItBegins) {
  // Each row pairs a text with a limit that is either just enough or one too small, often with a
  // second fault behind the first to show which one wins. With 33 opening brackets and a limit of
  // 32, the last bracket breaks both the count and the depth limit, and the count is reported. In
  // "[1, " with a limit of 2 no second value has begun, so the cut is reported instead.
  const struct {
    std::string text;
    std::size_t maxValues;
    const char* error;  // empty: read
  } kCases[] = {
      {"[1,\n2,\n3]", 3, "line 3: more than 3 values"},
      {"[1,\n2,\n3]", 4, ""},
      {"[1, x]", 2, "line 1: more than 2 values"},
      {"[1, ", 2, "line 1: the document ends where a value should be"},
      {"[1, 1e999]", 2, "line 1: more than 2 values"},
      {"[1, \"a\tb\"]", 2, "line 1: more than 2 values"},
      {"[[[]]]", 2, "line 1: more than 2 values"},
      {std::string(33, '['), 32, "line 1: more than 32 values"},
      {"{\"a\": 1}", 1, "line 1: more than 1 values"},
      {"{\"a\": 1}", 2, ""},
      {"x", 0, "line 1: more than 0 values"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const JsonParseResult r = ParseJson(c.text, c.maxValues);
    // The whole message is compared here, not just its start, and a text that is read must leave
    // the error empty.
    EXPECT_EQ(r.error, c.error);
    // An empty expected message means success, so a value must be present exactly when the first
    // character is the terminator.
    EXPECT_EQ(r.value.has_value(), *c.error == '\0');
  }
}

struct GoodNumber {
  const char* text;
  double number;
  // True when the number is written without a point or an exponent, whatever its size:
  // 99999999999999999999 is integral although it does not fit in 64 bits, while 1E5 is not.
  bool integral;
};

// Numbers read to the nearest double, whole or not as they are written, the sign of a zero kept.
TEST(ParseJson, ReadsNumbersToTheNearestDouble) {
  // The long whole numbers lie where a double can no longer hold each integer. 9007199254740993 is
  // 2^53 + 1, halfway between two doubles, and goes to the even one, 2^53. 18446744073709551615 is
  // 2^64 - 1 and rounds up to 2^64. A reader that passed through a 64-bit integer would have no
  // room for the rows beyond that range.
  const GoodNumber kCases[] = {
      {"0", 0.0, true},
      {"-0", -0.0, true},
      {"-0.0", -0.0, false},
      {"1E5", 1e5, false},
      {"2.5e-3", 0.0025, false},
      {"9007199254740993", 9007199254740992.0, true},
      {"18446744073709551615", 18446744073709551616.0, true},
      {"99999999999999999999", 1e20, true},
      {"-9223372036854775809", -9223372036854775808.0, true},
      {"0.30000000000000004", 0.1 + 0.2, false},
      {"1.7976931348623157e308", 1.7976931348623157e308, false},
      {"123456789012345678901234567890e-30", 0.12345678901234568, false},
  };
  for (const GoodNumber& c : kCases) {
    SCOPED_TRACE(c.text);
    const JsonParseResult r = ParseJson(std::string("[") + c.text + "]");
    ASSERT_TRUE(r.value) << r.error;
    const JsonValue& v = r.value->items()[0];
    EXPECT_EQ(v.kind, JsonValue::Kind::kNumber);
    EXPECT_EQ(v.number, c.number);
    // -0.0 == 0.0 holds, so the comparison above cannot tell "-0" from "0"; the sign bit can.
    EXPECT_EQ(std::signbit(v.number), std::signbit(c.number));
    EXPECT_EQ(v.integral, c.integral);
  }
}

// Strings keep every byte of 0x80 and above as it is, whether it forms UTF-8 or not, beside
// what escapes give.
TEST(ParseJson, StringsKeepTheirBytes) {
  const struct {
    const char* text;
    std::string value;
  } kCases[] = {
      {"\"\xE9t\xE9\"", "\xE9t\xE9"},
      {"\"\xC3\xA9\\u00e9\xE9\"", "\xC3\xA9\xC3\xA9\xE9"},
      {"\"\xFF\xFE\\\"\x80\\\\\"", "\xFF\xFE\"\x80\\"},
      {"\"\x7F\\u0000\\b\\f\"", std::string("\x7F\0\b\f", 4)},
      {"\"\xF0\x9F\x98\x80\\ud83d\\ude00\xED\xA0\x80\"", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xED\xA0\x80"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // The same literal is read twice in one object, once followed by a comma and once by the
    // closing brace. The first member name holds a bare E9 byte, so names have to keep their bytes
    // as values do.
    const JsonParseResult r = ParseJson(std::string("{\"") + "k\xE9\": " + c.text + ", \"n\": " + c.text + "}");
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_EQ(r.value->Find("k\xE9")->text(), c.value);
    EXPECT_EQ(r.value->Find("n")->text(), c.value);
  }
  // Names that are not UTF-8 still count as duplicates when their bytes match. The next line shows
  // that the check is confined to one object: the same name in two neighbouring objects is fine.
  EXPECT_FALSE(ParseJson("{\"\xE9\": 1, \"\xE9\": 2}").value);
  EXPECT_TRUE(ParseJson("[{\"b\": 1}, {\"b\": 1}]").value);
}

// The user's language must not change how numbers read: the point stays '.'.
TEST(ParseJson, ReadsNumbersAlikeInADecimalCommaLocale) {
  // Copied into a string at once, because the text setlocale returns may be overwritten by the
  // next call, and it is needed later to restore the locale.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // A null result means the locale could not be set and the current one still holds, so leaving
  // here needs no restore. A CI machine fails the test rather than skipping it, so that the check
  // cannot silently drop out there.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    if (std::getenv("CI") != nullptr) FAIL() << "locale de_DE.UTF-8 is missing on the CI machine";
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/deps generates it as root)";
  }
  const JsonParseResult r = ParseJson("[1.5, 2.5e-3, 7]");
  // In a decimal-comma locale "1,5" could be taken for one and a half; it must stay an array of
  // two numbers.
  const JsonParseResult comma = ParseJson("[1,5]");
  // Restored before the first assertion, since a failing ASSERT returns from the test and would
  // leave the German locale in force for later tests in the process.
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_TRUE(r.value) << r.error;
  EXPECT_EQ(r.value->items()[0].number, 1.5);
  EXPECT_EQ(r.value->items()[1].number, 0.0025);
  EXPECT_EQ(r.value->items()[2].number, 7.0);
  ASSERT_TRUE(comma.value) << comma.error;
  EXPECT_EQ(comma.value->items().size(), 2u);
}

TEST(ParseJson, NestingUpToTheLimitIsRead) {
  EXPECT_TRUE(ParseJson(std::string(32, '[') + std::string(32, ']')).value);
}

// Numbers too small for a double are accepted, unlike those too large: 1e-400 becomes 0, whereas
// 1e999 is refused. The second number is the smallest positive double and must not be flushed to
// zero.
TEST(ParseJson, UnderflowReadsAsTheLibraryReadsIt) {
  const JsonParseResult r = ParseJson("[1e-400, 4.9406564584124654e-324]");
  ASSERT_TRUE(r.value) << r.error;
  EXPECT_EQ(r.value->items()[0].number, 0.0);
  EXPECT_EQ(r.value->items()[1].number, std::numeric_limits<double>::denorm_min());
}

TEST(JsonQuote, EscapesQuotesBackslashesAndControls) {
  EXPECT_EQ(JsonQuote("a\"b\\c\nd\te\x01\xC3\xA9"), "\"a\\\"b\\\\c\\nd\\te\\u0001\xC3\xA9\"");
  const std::string odd = "x\"\\\r\n\t\x1f y";
  EXPECT_EQ(ParseJson(JsonQuote(odd)).value->text(), odd);
}

TEST(FormatShortest, ReadsBackAsTheSameDouble) {
  // Values at the edges of the type: the smallest and largest positive doubles, a third that has
  // no finite decimal form, and a negative zero. What matters is that the text parses back to the
  // same double.
  for (const double v : {0.1, 1.0 / 3.0, -2.5, 1e21, 1e-7, 123456789.125, 5e-324, 1.7976931348623157e308, -0.0}) {
    const std::string text = FormatShortest(v);
    const JsonParseResult r = ParseJson(text);
    ASSERT_TRUE(r.value) << text << ": " << r.error;
    EXPECT_EQ(std::signbit(r.value->number), std::signbit(v)) << text;
    EXPECT_EQ(r.value->number, v) << text;
  }
  EXPECT_EQ(FormatShortest(0.1), "0.1");
  EXPECT_EQ(FormatShortest(50), "50");
  // Infinity and NaN come out as bare words that are not JSON numbers. A writer that may meet them
  // has to quote them, as the project file does, or write null, as the export does.
  EXPECT_EQ(FormatShortest(HUGE_VAL), "inf");
  EXPECT_EQ(FormatShortest(std::nan("")), "nan");
}

// The three kinds of file the program writes as JSON, each holding what is hardest to keep byte for
// byte: escapes, control characters, bytes that are not UTF-8, the shortest texts of awkward
// doubles, the quoted and null forms of values JSON has no number for, and CR LF line ends.
const AxisCalibration kAwkwardCalibration{{-32768, 32767}, {600, 420}, {90, 40}, -0.0, 1e-7, 1e21, 5e-324, false, true};

// A name with a quote, a backslash, \b, \f, two other controls, DEL, an é in UTF-8 and an é that
// is one Latin-1 byte, as a file name may be on a disk.
const std::string kAwkwardName = "scans/\"q\"\\b\b\f\x01\x1f\x7f-\xC3\xA9-\xE9.bmp";

ProjectData AwkwardProject() {
  ProjectData p;
  // The size is 2^53, up to which a double holds every whole number exactly. The checksum has
  // leading zeros, which the file must keep: it is written as the eight digits "0000abcd".
  p.picture = {kAwkwardName, "C:\\plots\r\n\ttab", 9007199254740992u, 0x0000abcdu};
  p.calibration = kAwkwardCalibration;
  p.centroidMode = true;
  // 0.1 + 0.2 needs all 17 digits, 0.30000000000000004, to read back as the same double. The third
  // point ends in a negative zero that the read-back test finds by its index, so the order of the
  // points matters.
  p.points = {{{0, 0}, 0.1 + 0.2, 123456789.125},
              {{-1, 2}, std::nan(""), -HUGE_VAL},
              {{3, 4}, HUGE_VAL, -0.0},
              {{5, 6}, 1.7976931348623157e308, 2.5e-8}};
  return p;
}

std::string AwkwardExport(ExportNumbers numbers, bool crlf) {
  CLumbraDoc doc;
  ApplyCalibration(doc, kAwkwardCalibration);
  const std::pair<CPoint, std::pair<double, double>> points[] = {
      {{300, 200}, {-0.0, 2.5e6}}, {{-5, 7}, {0.1 + 0.2, HUGE_VAL}}, {{1, 1}, {std::nan(""), 1e-300}}};
  for (const auto& [pixel, xy] : points) {
    // The three arrays run in parallel, one entry in each per point, so they must be added to
    // together to keep each pixel beside its own x and y.
    doc.m_pixelPositions.Add(pixel);
    doc.m_xValues.AddValue(xy.first);
    doc.m_yValues.AddValue(xy.second);
  }
  // The last two strings are the column titles, chosen to need escapes: quotes and a backslash in
  // one, a byte that is not UTF-8 and a control character in the other.
  ExportOptions options{ExportFormat::kJson, numbers, crlf, "t \"s\"\\", "\xE9\x01"};
  return ExportTable(doc, options);
}

// Shared by all four golden texts. It ends at the closing brace with no comma or line end, because
// what follows differs: the calibration file closes at once, while the others go on with further
// members. The numbers are in shortest form even in the export that uses the general form for its
// points.
const char kAwkwardCalibrationJson[] =
    "{\n"
    "    \"origin\": {\"pixel\": [-32768, 32767], \"x\": -0, \"y\": 1e-07},\n"
    "    \"xLimit\": {\"pixel\": [600, 420], \"x\": 1e+21},\n"
    "    \"yLimit\": {\"pixel\": [90, 40], \"y\": 5e-324},\n"
    "    \"xLog\": false,\n"
    "    \"yLog\": true\n"
    "  }";

std::string CrLf(std::string text) {
  // After the insertion the CR sits at `at` and the LF at `at + 1`, so the search resumes at `at +
  // 2`. Resuming one earlier would find the same LF again and never finish.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
  return text;
}

// A writer call and the exact bytes it must give. The call is held as a function so that the
// writing happens inside the test, not while the table is built.
struct GoldenFile {
  const char* name;
  std::function<std::string()> write;
  std::string expected;
};

std::ostream& operator<<(std::ostream& os, const GoldenFile& c) { return os << c.name; }

class JsonFilesWrite : public testing::TestWithParam<GoldenFile> {};

TEST_P(JsonFilesWrite, TheSameBytesAsEver) { EXPECT_EQ(GetParam().write(), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Golden, JsonFilesWrite,
    testing::Values(
        GoldenFile{"Project", [] { return WriteProjectFile(AwkwardProject()); },
                   std::string("{\n"
                               "  \"scrivel\": \"project\",\n"
                               "  \"version\": 1,\n"
                               "  \"picture\": {\"path\": \"scans/\\\"q\\\"\\\\b\\u0008\\u000c\\u0001\\u001f\x7f-"
                               "\xC3\xA9-\xE9.bmp\", \"absolutePath\": \"C:\\\\plots\\r\\n\\ttab\", "
                               "\"bytes\": 9007199254740992, \"crc32\": \"0000abcd\"},\n"
                               "  \"calibration\": ") +
                       kAwkwardCalibrationJson +
                       ",\n"
                       "  \"modes\": {\"centroid\": true, \"autoLine\": false},\n"
                       "  \"points\": [\n"
                       "    {\"pixel\": [0, 0], \"x\": 0.30000000000000004, \"y\": 123456789.125},\n"
                       "    {\"pixel\": [-1, 2], \"x\": \"nan\", \"y\": \"-inf\"},\n"
                       "    {\"pixel\": [3, 4], \"x\": \"inf\", \"y\": -0},\n"
                       "    {\"pixel\": [5, 6], \"x\": 1.7976931348623157e+308, \"y\": 2.5e-08}\n"
                       "  ]\n"
                       "}\n"},
        GoldenFile{"Calibration", [] { return WriteCalibrationFile(kAwkwardCalibration); },
                   std::string("{\n"
                               "  \"scrivel\": \"calibration\",\n"
                               "  \"version\": 1,\n"
                               "  \"calibration\": ") +
                       kAwkwardCalibrationJson + "\n}\n"},
        GoldenFile{"ExportShortestCrLf", [] { return AwkwardExport(ExportNumbers::kShortest, true); },
                   CrLf(std::string("{\n"
                                    "  \"scrivel\": \"export\",\n"
                                    "  \"version\": 1,\n"
                                    "  \"columns\": [\"t \\\"s\\\"\\\\\", \"\xE9\\u0001\"],\n"
                                    "  \"calibration\": ") +
                        kAwkwardCalibrationJson +
                        ",\n"
                        "  \"points\": [\n"
                        "    {\"pixel\": [300, 200], \"x\": -0, \"y\": 2500000},\n"
                        "    {\"pixel\": [-5, 7], \"x\": 0.30000000000000004, \"y\": null},\n"
                        "    {\"pixel\": [1, 1], \"x\": null, \"y\": 1e-300}\n"
                        "  ]\n"
                        "}\n")},
        GoldenFile{"ExportGeneral", [] { return AwkwardExport(ExportNumbers::kGeneral, false); },
                   std::string("{\n"
                               "  \"scrivel\": \"export\",\n"
                               "  \"version\": 1,\n"
                               "  \"columns\": [\"t \\\"s\\\"\\\\\", \"\xE9\\u0001\"],\n"
                               "  \"calibration\": ") +
                       kAwkwardCalibrationJson +
                       ",\n"
                       "  \"points\": [\n"
                       "    {\"pixel\": [300, 200], \"x\": -0, \"y\": 2.5e+006},\n"
                       "    {\"pixel\": [-5, 7], \"x\": 0.3, \"y\": null},\n"
                       "    {\"pixel\": [1, 1], \"x\": null, \"y\": 1e-300}\n"
                       "  ]\n"
                       "}\n"}),
    [](const testing::TestParamInfo<GoldenFile>& row) { return std::string(row.param.name); });

// Read back, the awkward project and calibration give what was written, down to the sign of zero
// and the bytes of the file name, and so write the same bytes again.
TEST(JsonFilesRead, ProjectAndCalibrationGiveBackWhatWasWritten) {
  const std::string project = WriteProjectFile(AwkwardProject());
  const ProjectReadResult p = ReadProjectFile(project);
  ASSERT_TRUE(p.project) << p.error;
  EXPECT_EQ(p.project->picture.path, kAwkwardName);
  EXPECT_EQ(p.project->picture.absolutePath, "C:\\plots\r\n\ttab");
  EXPECT_EQ(p.project->picture.bytes, 9007199254740992u);
  EXPECT_TRUE(std::signbit(p.project->points[2].y));
  EXPECT_TRUE(std::signbit(p.project->calibration->originX));
  EXPECT_EQ(p.project->calibration->yLimitValue, 5e-324);
  // Writing the result again covers the fields not checked one by one, including the NaN point,
  // which would never compare equal to itself as a double.
  EXPECT_EQ(WriteProjectFile(*p.project), project);

  const CalibrationReadResult c = ReadCalibrationFile(WriteCalibrationFile(kAwkwardCalibration));
  ASSERT_TRUE(c.calibration) << c.error;
  EXPECT_EQ(*c.calibration, kAwkwardCalibration);
  EXPECT_TRUE(std::signbit(c.calibration->originX));
}

TEST(JsonFilesRead, ExportReadsAsJsonWithItsValues) {
  for (const ExportNumbers numbers : {ExportNumbers::kShortest, ExportNumbers::kGeneral}) {
    // Shortest numbers are paired with CR LF and general ones with plain LF, so two passes cover
    // both number forms and both line ends.
    const JsonParseResult r = ParseJson(AwkwardExport(numbers, numbers == ExportNumbers::kShortest));
    ASSERT_TRUE(r.value) << r.error;
    const JsonValue& columns = *r.value->Find("columns");
    EXPECT_EQ(columns.items()[0].text(), "t \"s\"\\");
    EXPECT_EQ(columns.items()[1].text(), "\xE9\x01");
    const JsonValue& first = r.value->Find("points")->items()[0];
    EXPECT_TRUE(std::signbit(first.Find("x")->number));
    EXPECT_EQ(first.Find("y")->number, 2.5e6);
    // The same 2.5e6 is written as 2500000 in shortest form and as 2.5e+006 in general form, so
    // only the former reads as integral.
    EXPECT_TRUE(first.Find("y")->integral == (numbers == ExportNumbers::kShortest));
    EXPECT_EQ(r.value->Find("points")->items()[1].Find("y")->kind, JsonValue::Kind::kNull);
  }
}

}  // namespace
