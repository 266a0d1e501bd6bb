/*
 * Checks how a help document is split into topics at its headings and how one topic is returned as
 * a page of its own; Parse must succeed before title, anchors and pages are read.
 */
#include "platform/framework/help_file.h"

#include <gtest/gtest.h>

namespace {

// Only h1 and h2 headings with an id start a topic here. The h2 without an id and the h3 stay in
// the text of "index", which ends at "Topic B".
constexpr const char* kHelp =
    "<html><head><title>Demo Help</title></head><body>\n"
    "<h1 id=\"index\">Contents</h1><p>See <a href=\"#b\">b</a>.</p>\n"
    "<h2>Not a topic: no id</h2><p>still index</p>\n"
    "<h3 id=\"deep\">Not a topic: too deep</h3>\n"
    "<h2 id=\"b\">Topic B</h2><p>B text</p>\n"
    "</body></html>";

TEST(HelpFile, TopicsRunFromTheirHeadingToTheNextTopic) {
  CHelpFile help;
  ASSERT_TRUE(help.Parse(kHelp));
  EXPECT_EQ(help.Title(), "Demo Help");
  EXPECT_EQ(help.Anchors(), (std::vector<std::string>{"index", "b"}));

  const std::string index = help.TopicPage("index").value_or("");
  EXPECT_NE(index.find("still index"), std::string::npos);
  EXPECT_NE(index.find("too deep"), std::string::npos);
  EXPECT_EQ(index.find("B text"), std::string::npos);

  const std::string b = help.TopicPage("b").value_or("");
  EXPECT_NE(b.find("B text"), std::string::npos);
  EXPECT_EQ(b.find("</body></html></body>"), std::string::npos);  // the file's own end is not copied
  EXPECT_FALSE(help.TopicPage("deep").has_value());
}

TEST(HelpFile, ADocumentWithoutTopicsIsRefused) {
  CHelpFile help;
  EXPECT_FALSE(help.Parse("<html><body><p>nothing</p></body></html>"));
  EXPECT_FALSE(help.Parse(""));
  // Neither the quote nor the tag is closed, so no topic comes about and Parse has to return
  // false.
  EXPECT_FALSE(help.Parse("<h1 id=\"unterminated"));
}

}  // namespace
