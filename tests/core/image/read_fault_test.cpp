// The names of the readers' faults, which the command-line program, the fuzz replay and the tests
// print and compare: one of its own for each fault.

#include "image/read_fault.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

constexpr ReadFault kLastFault = ReadFault::kNoSuchPage;

TEST(ReadFaultNameTest, EveryFaultHasANameOfItsOwn) {
  std::set<std::string_view> seen;
  for (int f = 0; f <= static_cast<int>(kLastFault); ++f) {
    const std::string_view name = ReadFaultName(static_cast<ReadFault>(f));
    SCOPED_TRACE("fault " + std::to_string(f) + ": " + std::string(name));
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name, "?");
    EXPECT_TRUE(seen.insert(name).second) << "the name of another fault";
  }
  EXPECT_EQ(ReadFaultName(ReadFault::kNone), "none");
  EXPECT_EQ(ReadFaultName(ReadFault::kTruncated), "truncated");
}

TEST(ReadFaultNameTest, AValueBeyondTheFaultsIsNamedAsUnknown) {
  EXPECT_EQ(ReadFaultName(static_cast<ReadFault>(static_cast<int>(kLastFault) + 1)), "?");
}

TEST(DibResultTest, AFailureHoldsNoBlockAndItsFault) {
  const DibResult r = DibResult::Fail(ReadFault::kBadRle);
  EXPECT_FALSE(r.dib);
  EXPECT_EQ(r.fault, ReadFault::kBadRle);
  EXPECT_EQ(DibResult{}.fault, ReadFault::kNone);
}

}  // namespace
