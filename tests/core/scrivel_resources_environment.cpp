// The core tests run with the program's resource tables installed, as the program runs from the
// start of its main().

#include <gtest/gtest.h>

#include "resources/resource_tables.h"

namespace {

class ScrivelResourcesEnvironment : public testing::Environment {
 public:
  void SetUp() override { SetProgramResources(ScrivelResources()); }
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new ScrivelResourcesEnvironment);

}  // namespace
