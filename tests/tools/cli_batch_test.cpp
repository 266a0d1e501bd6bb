/*
 * Checks how a batch of pictures is split into shards and how a shard's result is recorded. A
 * shard comes from "I/N" text or from the variables of a Slurm array task; PathRanks gives each
 * picture a place and InShard picks the places of one shard. The record tests write a ShardRecord
 * as JSON, read it back, and feed the reader damaged ones. Most tests walk a table of cases and
 * add the case's text or name to a failure, so that it can be told from its neighbours.
 */
#include "tools/cli_batch.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ParseShard, TakesIOfNWithinBounds) {
  struct Case {
    const char* text;
    bool ok;
    int index;
    int count;
  };
  // The index counts from 0 and must lie below the count, which may be at most 1000000. The other
  // refused texts have a sign, a blank, a missing or extra part, or a number too large for an int.
  const Case cases[] = {
      {"0/1", true, 0, 1},
      {"3/16", true, 3, 16},
      {"999999/1000000", true, 999999, 1000000},
      {"1/1", false, 0, 0},
      {"16/16", false, 0, 0},
      {"0/0", false, 0, 0},
      {"-1/4", false, 0, 0},
      {"1/-4", false, 0, 0},
      {"0/1000001", false, 0, 0},
      {"1 /4", false, 0, 0},
      {"1/4/5", false, 0, 0},
      {"/4", false, 0, 0},
      {"1/", false, 0, 0},
      {"14", false, 0, 0},
      {"+1/4", false, 0, 0},
      {"99999999999999999999/4", false, 0, 0},
  };
  for (const Case& c : cases) {
    // No accepted case has the values 7 or 9, so a field that ParseShard leaves unset shows up.
    Shard shard{7, 9};
    EXPECT_EQ(ParseShard(c.text, shard), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(shard.index, c.index) << c.text;
      EXPECT_EQ(shard.count, c.count) << c.text;
    }
  }
}

TEST(ShardFromEnvironment, IsTheTasksPlaceInItsArray) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<Shard> shard;
    const char* error;  // part of the message; empty: none
  };
  // The expected index is (id - minimum) / step: (7 - 1) / 2 = 3. Id 6 leaves a remainder and is
  // refused, as is (7 - 3) / 1 = 4 with a count of 2. Without any array variable there is no shard
  // and no error either, which differs from a refusal.
  const Case cases[] = {
      {"no array task", {}, std::nullopt, ""},
      {"from 0", {{"SLURM_ARRAY_TASK_ID", "5"}, {"SLURM_ARRAY_TASK_COUNT", "16"}}, Shard{5, 16}, ""},
      {"from its minimum",
       {{"SLURM_ARRAY_TASK_ID", "105"}, {"SLURM_ARRAY_TASK_MIN", "100"}, {"SLURM_ARRAY_TASK_COUNT", "16"}},
       Shard{5, 16},
       ""},
      // --array=1-31:2 has the ids 1, 3 ... 31.
      {"by its step",
       {{"SLURM_ARRAY_TASK_ID", "7"},
        {"SLURM_ARRAY_TASK_MIN", "1"},
        {"SLURM_ARRAY_TASK_STEP", "2"},
        {"SLURM_ARRAY_TASK_COUNT", "16"}},
       Shard{3, 16},
       ""},
      {"off its step",
       {{"SLURM_ARRAY_TASK_ID", "6"},
        {"SLURM_ARRAY_TASK_MIN", "1"},
        {"SLURM_ARRAY_TASK_STEP", "2"},
        {"SLURM_ARRAY_TASK_COUNT", "16"}},
       std::nullopt,
       "not evenly spaced"},
      // --array=3,7 resubmitted: two tasks, the ids of a larger split.
      {"beyond its count",
       {{"SLURM_ARRAY_TASK_ID", "7"}, {"SLURM_ARRAY_TASK_MIN", "3"}, {"SLURM_ARRAY_TASK_COUNT", "2"}},
       std::nullopt,
       "give each task --shard I/N"},
      {"no count", {{"SLURM_ARRAY_TASK_ID", "1"}}, std::nullopt, "SLURM_ARRAY_TASK_COUNT=(none)"},
      {"minimum above the id",
       {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_MIN", "2"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
       std::nullopt,
       "give no shard"},
      {"not a number", {{"SLURM_ARRAY_TASK_ID", "x"}, {"SLURM_ARRAY_TASK_COUNT", "4"}}, std::nullopt, "give no shard"},
      {"a count of 0", {{"SLURM_ARRAY_TASK_ID", "0"}, {"SLURM_ARRAY_TASK_COUNT", "0"}}, std::nullopt, "give no shard"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The lookup is passed in, so the cases need not touch the real environment. A null pointer
    // stands for an unset variable, and the others point into the case's own map, which outlives
    // the call.
    const std::optional<Shard> shard = ShardFromEnvironment(
        [&c](const char* name) -> const char* {
          const auto it = c.environment.find(name);
          return it == c.environment.end() ? nullptr : it->second.c_str();
        },
        error);
    // Must stop the test on a mismatch, since c.shard is dereferenced below whenever a shard came
    // back.
    ASSERT_EQ(shard.has_value(), c.shard.has_value()) << c.name << ": " << error;
    if (shard) {
      EXPECT_EQ(shard->index, c.shard->index) << c.name;
      EXPECT_EQ(shard->count, c.shard->count) << c.name;
    }
    if (*c.error == '\0') {
      EXPECT_EQ(error, "") << c.name;
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
  }
}

TEST(PathRanks, ArePlacesByPathWhateverTheOrderGiven) {
  // Entry i is the place of the i-th given path. As text, "b/10.bmp" sorts before "b/2.bmp", so
  // the latter has place 3; the two equal paths take 0 and 1 in the order given.
  EXPECT_EQ(PathRanks({"b/2.bmp", "a/9.bmp", "b/10.bmp", "a/9.bmp"}), (std::vector<std::size_t>{3, 0, 2, 1}));
  // Every N-th from the I-th: the shards of 5 pictures into 2 are places 0, 2, 4 and 1, 3.
  std::vector<int> shardOfPlace;
  for (std::size_t place = 0; place < 5; ++place) shardOfPlace.push_back(InShard(place, {1, 2}) ? 1 : 0);
  EXPECT_EQ(shardOfPlace, (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST(ShardRecord, ReadsBackWhatItWrites) {
  ShardRecord record;
  record.shard = {2, 3};
  record.pictures = 9;
  record.format = "csv";
  // Places 2 and 5 both belong to shard 2 of 3, as each leaves 2 when divided by 3. The quotes and
  // the newline have to be escaped in JSON, and the comma must not split a name.
  record.entries = {{2, "scans/a \"b\".bmp", "a \"b\".csv", "Curve 1", "done", ""},
                    {5, "scans/c.bmp", "c.csv", "line, traced", "failed", "Couldn't load DIB\n"}};
  const std::string text = ShardRecordText(record);
  std::string error;
  const std::optional<ShardRecord> read = ReadShardRecord(text, error);
  ASSERT_TRUE(read) << error;
  // Comparing the texts covers each field the writer puts out; the check after it looks at the
  // value itself, which would catch a newline changed in the same way both times.
  EXPECT_EQ(ShardRecordText(*read), text);
  EXPECT_EQ(read->entries[1].why, "Couldn't load DIB\n");
}

TEST(ShardRecord, RefusesARecordThatIsNotOne) {
  // Valid as it stands, so a case that spoils only the head can fail for nothing else.
  const std::string entry =
      R"({"n": 0, "picture": "a.bmp", "output": "a.csv", "curve": "Curve 1", "status": "done", "why": ""})";
  const auto record = [](const std::string& head, const std::string& entries) {
    return "{\"scrivel\": \"batch\", \"version\": 1, " + head + ", \"entries\": [" + entries + "]}";
  };
  const std::string head = R"("shard": 0, "shards": 2, "pictures": 4, "format": "csv")";
  struct Case {
    const char* name;
    std::string text;
    const char* error;
  };
  // Most cases spoil one thing, and the expected text names the place. Picture 4 would fall to
  // shard 0 of 2, but 4 pictures have only places 0 to 3. The last text ends within the object, so
  // the JSON reader itself reports the line.
  const Case cases[] = {
      {"a project", R"({"scrivel": "project", "version": 1})", "scrivel"},
      {"a shard beyond the count", record(R"("shard": 2, "shards": 2, "pictures": 4, "format": "csv")", entry),
       "record.shard"},
      {"a picture beyond the batch",
       record(head, R"({"n": 4, "picture": "a.bmp", "output": "a.csv", "curve": "C", "status": "done", "why": ""})"),
       "record.entries[0].n"},
      {"an output outside the folder",
       record(head, R"({"n": 0, "picture": "a.bmp", "output": "../a.csv", "curve": "C", "status": "done", "why": ""})"),
       "not a file name of the folder"},
      {"a hidden output",
       record(head,
              R"({"n": 0, "picture": "a.bmp", "output": ".scrivel-batch", "curve": "C", "status": "done", "why": ""})"),
       "not a file name of the folder"},
      {"an entry without a status",
       record(head, R"({"n": 0, "picture": "a.bmp", "output": "a.csv", "curve": "C", "why": ""})"), "status"},
      {"cut short", record(head, entry).substr(0, 60), "line 1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadShardRecord(c.text, error)) << c.name;
    // Only a part of the message is compared, so its other wording may change.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
