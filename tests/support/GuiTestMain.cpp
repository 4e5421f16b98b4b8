#include <gtest/gtest.h>

#include <QApplication>

#include "Util/Localization.h"
#include "support/TestEnvironment.h"

// Widget tests need a full application object. They never use a real display,
// not even while CTest lists the tests, which it does without the test environment.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TestEnvironment environment;
    // Test discovery runs the program without CTest's environment; tests never need a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
