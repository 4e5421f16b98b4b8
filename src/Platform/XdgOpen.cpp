#include "Platform/XdgOpen.h"

#include <QCoreApplication>
#include <QProcess>

void openWithDesktop(const QString& link, std::function<void(bool opened)> finished) {
    // Owned by the application: `xdg-open` may wait for the program it starts.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, finished](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         finished(status == QProcess::NormalExit && exitCode == 0);
                     });
    // A program that never started sends no `finished`.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, finished](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        process->deleteLater();
        finished(false);
    });
    process->start(QStringLiteral("xdg-open"), {link});
}
