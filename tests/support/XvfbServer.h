#pragma once
// A private X server for tests that need real X11, and a way to run tests of
// the current program again on it. Test programs run on the offscreen
// platform; a child process of the same program, started with the xcb
// platform on the private display, runs the X11 tests instead.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

class XvfbServer {
  public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished();
    }

    // Starts the server on a display number it picks itself (so that servers started side by
    // side never take the same one), with the extra arguments given (e.g. "-extension",
    // "XTEST" to leave one out); false when none could be started. It never resets: a reset
    // when the last client leaves closes the connections still being set up.
    bool start(const QStringList& extraArguments = {}) {
        process_.start(QStringLiteral("Xvfb"),
                       QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                   QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                                   QStringLiteral("tcp"), QStringLiteral("-noreset")} +
                           extraArguments);
        if (!process_.waitForStarted(5000)) return false;  // not installed
        // It writes its number on a line once it takes connections.
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (!number.endsWith('\n') && process_.state() == QProcess::Running && waited.elapsed() < 30000) {
            process_.waitForReadyRead(100);
            number += process_.readAllStandardOutput();
        }
        if (!number.endsWith('\n')) {
            process_.kill();
            process_.waitForFinished();
            return false;
        }
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return true;
    }

    QString display() const { return display_; }

    // Runs the tests of this program that match the filter on the server, with
    // the xcb platform; returns the exit code (-1 when the child did not finish).
    int runTests(const QString& filter, QString* output) const {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
        const bool finished = child.waitForFinished(120000);
        *output = QString::fromLocal8Bit(child.readAll());
        return finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }

  private:
    QProcess process_;
    QString display_;
};
