#include <gtest/gtest.h>

#include <QGuiApplication>

#include "Util/Localization.h"
#include "support/TestEnvironment.h"
#include "support/TestProgramEnd.h"

// Layers without widgets: a Gui application object is enough (images, screens, clipboard).
int main(int argc, char** argv) {
    TestEnvironment environment;
    // CTest lists the tests before it sets their environment: without a display that needs offscreen too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return endTestProgram(RUN_ALL_TESTS(), environment);
}
