#pragma once
// Replaces PATH with a folder of its own, holding an `xdg-open` that records its
// arguments and exits with the given status; none for no `xdg-open` at all.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

class StubXdgOpen {
  public:
    explicit StubXdgOpen(std::optional<int> exitStatus) : savedPath_(qgetenv("PATH")) {
        if (exitStatus) {
            QFile script(folder_.filePath("xdg-open"));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1'\nexit %2\n")
                             .arg(argumentsFile(), QString::number(*exitStatus))
                             .toUtf8());
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", folder_.path().toUtf8());
    }
    ~StubXdgOpen() { qputenv("PATH", savedPath_); }
    StubXdgOpen(const StubXdgOpen&) = delete;
    StubXdgOpen& operator=(const StubXdgOpen&) = delete;

    // The argument count, then the first argument.
    QStringList arguments() const {
        QFile file(argumentsFile());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

  private:
    QString argumentsFile() const { return folder_.filePath("arguments"); }

    QTemporaryDir folder_;
    QByteArray savedPath_;
};
