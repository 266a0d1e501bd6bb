#include "platform/framework/control_events.h"

#include <gtest/gtest.h>

namespace {

// The table is the process's own: names unique to this test keep it apart from the program's.
TEST(ControlEventsTest, EachNameKeepsOneCodeAndUnknownNamesHaveNone) {
  EXPECT_EQ(AfxFindVBEvent("TEST_EVENT_A"), 0u);
  const UINT a = AfxRegisterVBEvent("TEST_EVENT_A");
  const UINT b = AfxRegisterVBEvent("TEST_EVENT_B");
  EXPECT_NE(a, 0u);
  EXPECT_EQ(b, a + 1);  // in order of entry
  EXPECT_EQ(AfxRegisterVBEvent("TEST_EVENT_A"), a);
  EXPECT_EQ(AfxFindVBEvent("TEST_EVENT_A"), a);
  EXPECT_EQ(AfxFindVBEvent("TEST_EVENT_B"), b);
  // Names are told apart exactly: no case folding, no prefixes.
  EXPECT_EQ(AfxFindVBEvent("test_event_a"), 0u);
  EXPECT_EQ(AfxFindVBEvent("TEST_EVENT_"), 0u);
  EXPECT_EQ(AfxFindVBEvent(""), 0u);
}

}  // namespace
