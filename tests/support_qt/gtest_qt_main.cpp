// GoogleTest main for the Qt layers: the widgets need a QApplication before the first test. Tests run on
// the offscreen platform unless the caller chose another one (Xvfb for screenshots of a real window).

#include "tests/support_qt/looks_reset.h"
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestSupportQt::resetLooksBeforeEachTest();
    return RUN_ALL_TESTS();
}
