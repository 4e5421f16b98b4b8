#include <gtest/gtest.h>

#include <QGuiApplication>

#include "support/TestEnvironment.h"

// The platform layer has no widgets: a Gui application object is enough (images, screens, clipboard).
int main(int argc, char** argv) {
    TestEnvironment environment;
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
