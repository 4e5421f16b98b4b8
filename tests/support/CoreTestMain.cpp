#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Util/Localization.h"
#include "support/TestEnvironment.h"
#include "support/TestProgramEnd.h"

// Tests run with a Qt application object so that timers and queued calls work.
int main(int argc, char** argv) {
    TestEnvironment environment;
    QCoreApplication app(argc, argv);
    installTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return endTestProgram(RUN_ALL_TESTS(), environment);
}
