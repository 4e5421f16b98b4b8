#pragma once
// A private X server for tests that need real X11, and a way to run tests of
// the current program again on it. Test programs run on the offscreen
// platform; a child process of the same program, started with the xcb
// platform on the private display, runs the X11 tests instead.
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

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

    // Starts the server on a free display number, with the extra arguments given
    // (e.g. "-extension", "XTEST" to leave one out); false when none could be started.
    bool start(const QStringList& extraArguments = {}) {
        const int first = 100 + static_cast<int>(getpid() % 400);
        for (int number = first; number < first + 20; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) continue;
            process_.start(
                QStringLiteral("Xvfb"),
                QStringList{QStringLiteral(":%1").arg(number), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("640x480x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")} +
                    extraArguments);
            if (!process_.waitForStarted(5000)) return false;  // not installed
            if (waitForSocket(number)) {
                display_ = QStringLiteral(":%1").arg(number);
                return true;
            }
            process_.kill();
            process_.waitForFinished();
        }
        return false;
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
    bool waitForSocket(int number) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        for (int i = 0; i < 250; ++i) {
            if (process_.state() != QProcess::Running) return false;  // display taken after all
            if (QFile::exists(socket)) return true;
            QThread::msleep(20);
        }
        return false;
    }

    QProcess process_;
    QString display_;
};
