#include <gtest/gtest.h>

#include <QApplication>

#include "Util/Localization.h"
#include "support/TestEnvironment.h"

// Widget tests need a full application object; CTest sets QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv) {
    TestEnvironment environment;
    // CTest lists the tests before it sets their environment: without a display that needs offscreen too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
