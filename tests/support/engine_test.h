#pragma once
// The common fixture of engine tests: a fresh engine with a recorder installed as the host.

#include "dispatch/calculator_reset.h"
#include "tests/support/recorder_host.h"

#include <gtest/gtest.h>

namespace TestSupport {

class EngineTest : public ::testing::Test {
  protected:
    RecorderHost host;
    void SetUp() override {
        CalculatorReset::reset(CalculatorReset::Scope::Factory);
        Ports::setHost(&host);
    }
    void TearDown() override { Ports::setHost(nullptr); }
};

} // namespace TestSupport
