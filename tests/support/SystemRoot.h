#pragma once
// A stand-in for the kernel's /proc and /sys: files written below a temporary
// folder that the system readers take as their root.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Platform/SystemFiles.h"
#include "support/ProcTexts.h"

class SystemRoot {
  public:
    // `path` is absolute ("/proc/stat").
    const SystemRoot& write(const QString& path, const QByteArray& content) const {
        const QString file = dir_.path() + path;
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(content);
        return *this;
    }
    void remove(const QString& path) const { QFile::remove(dir_.path() + path); }
    QString path() const { return dir_.path(); }
    SystemFiles files() const { return SystemFiles(dir_.path()); }

  private:
    QTemporaryDir dir_;
};
