#include <gtest/gtest.h>

#include <QApplication>

#include "Popover/WebPageViewMaker.h"
#include "Util/Localization.h"
#include "support/TestEnvironment.h"
#include "support/TestProgramEnd.h"

// Widget tests need a full application object. They run offscreen unless told otherwise:
// CTest's test discovery starts the program without the tests' environment.
int main(int argc, char** argv) {
    TestEnvironment environment;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installTranslations();
    WebPageViewMaker::useProgramFolder(QStringLiteral(TAVO_WEBVIEW_HELPER_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    return endTestProgram(RUN_ALL_TESTS(), environment);
}
