// GoogleTest main of the shell's tests: the guarded application, as the real process has it, so that
// errors escaping a handler reach the unhandled-error box. Offscreen unless the caller chose a platform.

#include "app/guarded_application.h"
#include "tests/support_qt/looks_reset.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestSupportQt::resetLooksBeforeEachTest();
    return RUN_ALL_TESTS();
}
