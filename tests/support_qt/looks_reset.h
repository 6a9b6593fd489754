#pragma once
// The colours of the face and the panels live on the Qt side, beyond the core's reset that every fixture
// runs: each test starts from the colours before the settings file, as each test's core starts from its
// factory state.

#include "face/gui_vars.h"

#include <gtest/gtest.h>

namespace TestSupportQt {

class LooksReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Gui_Vars::resetLooks(); }
};

/// Adds the reset to the tests' listeners (after InitGoogleTest).
inline void resetLooksBeforeEachTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LooksReset);
}

} // namespace TestSupportQt
