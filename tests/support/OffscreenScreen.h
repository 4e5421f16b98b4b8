#pragma once
// Runs tests of the current program again in a child process on the offscreen
// platform with one screen of a chosen place and size, as the screen's available
// area under a panel is: the offscreen platform's screens have no panels, so a
// screen that starts below a 28 px panel stands for the area the panel leaves.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryFile>

// The child's exit code (-1 when it did not finish or the screen could not be described);
// `output` gets what it printed. `environment` is added to the child's.
inline int runTestsOnOffscreenScreen(const QRect& screen, const QString& filter, const QProcessEnvironment& environment,
                                     QString* output) {
    QTemporaryFile config;
    if (!config.open()) return -1;
    const QJsonObject described{
        {"name", "screen"},          {"x", screen.x()},  {"y", screen.y()},      {"width", screen.width()},
        {"height", screen.height()}, {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
    config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{described}}}).toJson());
    config.flush();
    QProcess child;
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(environment);
    childEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                            QStringLiteral("offscreen:configfile=") + config.fileName());
    child.setProcessEnvironment(childEnvironment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    const bool finished = child.waitForFinished(120000);
    *output = QString::fromLocal8Bit(child.readAll());
    return finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}
