/*
 * Checks ReadManifest on text held in memory: JSON objects, one to a line, go in with the folder
 * that relative paths start from, and either the parsed lines or one error naming a line comes
 * out. The cases cover paths, the word "auto", the size limits and outputs named twice.
 */
#include "tools/cli_manifest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ReadManifest, ResolvesPathsFromItsFolder) {
  std::string error;
  const auto lines = ReadManifest(
      "{\"picture\": \"a.bmp\", \"calibration\": \"axes.scvcal\"}\r\n"
      "\n"
      "# a comment\n"
      "{\"picture\": \"/scans/b.bmp\", \"actions\": [\"--point\", \"1,2\"], \"output\": \"b.csv\"}",
      "manifests", error);
  ASSERT_TRUE(lines) << error;
  ASSERT_EQ(lines->size(), 2u);
  EXPECT_EQ((*lines)[0].line, 1);
  EXPECT_EQ((*lines)[0].picture, "manifests/a.bmp");
  EXPECT_EQ((*lines)[0].calibrationFile, "manifests/axes.scvcal");
  EXPECT_FALSE((*lines)[0].actionsGiven);
  EXPECT_EQ((*lines)[1].line, 4);
  EXPECT_EQ((*lines)[1].picture, "/scans/b.bmp");
  EXPECT_EQ((*lines)[1].actions, (std::vector<std::string>{"--point", "1,2"}));
  // The output keeps its name, without the folder put before it.
  EXPECT_EQ((*lines)[1].output, "b.csv");
}

TEST(ReadManifest, AutoAsksForFindAxesAndDotSlashAutoIsAFile) {
  std::string error;
  const auto lines = ReadManifest(
      "{\"picture\": \"a.png\", \"calibration\": \"auto\"}\n"
      "{\"picture\": \"b.png\", \"calibration\": \"./auto\"}\n",
      "", error);
  ASSERT_TRUE(lines) << error;
  EXPECT_TRUE((*lines)[0].autoCalibrate);
  EXPECT_EQ((*lines)[0].calibrationFile, "");
  EXPECT_FALSE((*lines)[1].autoCalibrate);
  EXPECT_EQ((*lines)[1].calibrationFile, "./auto");
}

TEST(ReadManifest, KeepsToItsBoundsOfLineLengthAndCount) {
  // Counted before any line is parsed: the last line is not even JSON.
  const std::string line = "{\"picture\": \"a.bmp\"}\n";
  std::string many;
  many.reserve(line.size() * kManifestMaxLines + 16);
  for (std::size_t i = 0; i < kManifestMaxLines; ++i) many += line;
  std::string error;
  EXPECT_FALSE(ReadManifest(many + "# a comment\n{", "", error));
  EXPECT_EQ(error, "line 1000002: more than 1000000 pictures");
  // Here the broken line comes first and counts as a picture, so the limit is passed one line
  // earlier.
  EXPECT_FALSE(ReadManifest("{\n" + many, "", error));
  EXPECT_EQ(error, "line 1000001: more than 1000000 pictures");

  // The longest line is read; a byte more is refused before it is parsed.
  const std::string head = "{\"picture\": \"";
  // The 2 leaves room for the closing quote and brace, making the line exactly kManifestMaxLine
  // bytes.
  const std::string longest = head + std::string(kManifestMaxLine - head.size() - 2, 'x') + "\"}";
  EXPECT_TRUE(ReadManifest(longest, "", error)) << error;
  EXPECT_FALSE(ReadManifest("\n" + longest + " ", "", error));
  EXPECT_EQ(error, "line 2: longer than 65536 bytes");
}

TEST(ReadManifest, RefusesTwoLinesOfOneOutput) {
  std::string error;
  // The pictures differ, so the shared output is the only reason to refuse; the later line is the
  // one named.
  EXPECT_FALSE(
      ReadManifest("{\"picture\": \"a.bmp\", \"output\": \"x.csv\"}\n"
                   "{\"picture\": \"b.bmp\", \"output\": \"x.csv\"}\n",
                   "", error));
  EXPECT_EQ(error, "line 2: \"output\": x.csv is named by an earlier line too");
}

}  // namespace
