// Every test of the core starts with the core made ready, also when it runs alone in its own process (as
// ctest runs each test) and creates no recorder host.

#include "functions/step_table.h"

#include <gtest/gtest.h>

namespace {

class CoreEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { Calculator::InitCore(); }
};

[[maybe_unused]] ::testing::Environment* const kCore =
    ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

} // namespace
