#include <gtest/gtest.h>

#include <QApplication>

// Widget tests need a full application object. They run offscreen unless told otherwise:
// CTest's test discovery starts the program without the tests' environment.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
