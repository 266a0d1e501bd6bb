#include "platform/framework/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct FormatCase {
  std::string_view format;
  std::string_view arg1;
  std::string_view arg2;
  std::string_view once;  // FormatString1(format, arg1)
  std::string_view both;  // FormatString2(format, arg1, arg2)
};

// An argument is put in as it stands: a "%1" or "%2" inside it is not replaced again, and a '%'
// that starts no placeholder stays.
constexpr FormatCase kFormatCases[] = {
    {"Save Changes to %1?", "a.dat", "", "Save Changes to a.dat?", "Save Changes to a.dat?"},
    {"%1 and %1", "x", "", "x and x", "x and x"},
    {"%1: %2", "file", "no room", "file: %2", "file: no room"},
    {"%2 before %1", "one", "two", "%2 before one", "two before one"},
    {"%1", "%2", "%1", "%2", "%2"},
    {"%1%2", "%", "1", "%%2", "%1"},
    {"100% of %1", "it", "", "100% of it", "100% of it"},
    {"ends in %", "a", "b", "ends in %", "ends in %"},
    {"%3 %0 %%1", "a", "b", "%3 %0 %a", "%3 %0 %a"},
    {"", "a", "b", "", ""},
};

TEST(FormatStringTest, ReplacesEachPlaceholderOnceInOnePass) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(std::string(c.format));
    EXPECT_EQ(FormatString1(c.format, c.arg1), c.once);
    EXPECT_EQ(FormatString2(c.format, c.arg1, c.arg2), c.both);
  }
}

TEST(FormatStringTest, ResourceFormIsTheTableTextFormatted) {
  EXPECT_EQ(AfxFormatString1(AFX_IDP_ASK_TO_SAVE, "plot.dat"), "Save Changes to plot.dat?");
  // An id with no text gives no text, whatever the argument.
  EXPECT_EQ(LoadStringResource(1), "");
  EXPECT_EQ(AfxFormatString1(1, "anything"), "");
}

TEST(AnsiUpperTest, UpperCasesAsciiAndLatin1LettersOnly) {
  const struct {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"abc xyz 019 {}", "ABC XYZ 019 {}"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},  // "été" -> "ÉTÉ"
      {"\xC3\xA0\xC3\xBE", "\xC3\x80\xC3\x9E"},    // à -> À, þ -> Þ: the ends of the range
      {"\xC3\xB7", "\xC3\xB7"},                    // the division sign has no upper case
      {"\xC3\xBF", "\xC3\xBF"},                    // ÿ's capital is outside Latin-1
      {"\xC3\x9F", "\xC3\x9F"},                    // ß stays
      {"\xC3\x89", "\xC3\x89"},                    // already upper
      {"\xE2\x82\xAC a", "\xE2\x82\xAC A"},        // other UTF-8 sequences pass unchanged
      {"a\xC3", "A\xC3"},                          // a lead byte at the end is not read past
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in));
    EXPECT_EQ(AnsiUpper(c.in), c.out);
  }
}

}  // namespace
