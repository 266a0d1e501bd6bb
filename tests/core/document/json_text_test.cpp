#include "document/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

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
  EXPECT_EQ(r.value->Find("missing"), nullptr);
}

struct BadJson {
  const char* name;
  std::string text;
  const char* error;  // the start of the message
};

std::ostream& operator<<(std::ostream& os, const BadJson& c) { return os << c.name; }

// `levels` objects, each the member "a" of the one around it, the innermost holding `inside`.
std::string NestedObjects(int levels, const std::string& inside = "{}") {
  std::string text = inside;
  for (int i = 1; i < levels; ++i) text = "{\"a\": " + text + "}";
  return text;
}

class ParseJsonRefuses : public testing::TestWithParam<BadJson> {};

TEST_P(ParseJsonRefuses, WithTheLineAndTheFault) {
  const JsonParseResult r = ParseJson(GetParam().text);
  EXPECT_FALSE(r.value);
  EXPECT_EQ(r.error.rfind(GetParam().error, 0), 0u) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseJsonRefuses,
    testing::Values(BadJson{"Empty", "", "line 1: the document ends where a value should be"},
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
                    BadJson{"ObjectTooDeepInObjects", NestedObjects(32, "[{}]"), "line 1: nested deeper than 32"}),
    [](const testing::TestParamInfo<BadJson>& row) { return std::string(row.param.name); });

TEST(ParseJson, ReadsObjectsAndArraysNestedToTheLimit) {
  for (const std::string& text :
       {NestedObjects(32), NestedObjects(32, "[]"), std::string(31, '[') + "{}" + std::string(31, ']')}) {
    SCOPED_TRACE(text);
    const JsonParseResult r = ParseJson(text);
    ASSERT_TRUE(r.value) << r.error;
    const JsonValue* inner = &*r.value;
    int levels = 1;
    while (inner->kind == JsonValue::Kind::kObject && inner->Find("a") != nullptr) {
      inner = inner->Find("a");
      ++levels;
    }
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
  EXPECT_TRUE(ParseJson("[0, {\"a\": 1}]", 4).value);
  EXPECT_EQ(kJsonMaxValues, std::size_t{4194304});
}

TEST(ParseJson, NestingUpToTheLimitIsRead) {
  EXPECT_TRUE(ParseJson(std::string(32, '[') + std::string(32, ']')).value);
}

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
  for (const double v : {0.1, 1.0 / 3.0, -2.5, 1e21, 1e-7, 123456789.125, 5e-324, 1.7976931348623157e308, -0.0}) {
    const std::string text = FormatShortest(v);
    const JsonParseResult r = ParseJson(text);
    ASSERT_TRUE(r.value) << text << ": " << r.error;
    EXPECT_EQ(std::signbit(r.value->number), std::signbit(v)) << text;
    EXPECT_EQ(r.value->number, v) << text;
  }
  EXPECT_EQ(FormatShortest(0.1), "0.1");
  EXPECT_EQ(FormatShortest(50), "50");
  EXPECT_EQ(FormatShortest(HUGE_VAL), "inf");
  EXPECT_EQ(FormatShortest(std::nan("")), "nan");
}

}  // namespace
