#include <gtest/gtest.h>

#include <QApplication>

#include "Util/Localization.h"
#include "support/TestEnvironment.h"

// Widget tests need a full application object; CTest sets QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv) {
    TestEnvironment environment;
    QApplication app(argc, argv);
    installTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
