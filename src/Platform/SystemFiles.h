#pragma once
// The kernel's files (/proc, /sys) read below a root folder, so tests and
// benchmarks can point the readers at fixture trees.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class SystemFiles {
  public:
    explicit SystemFiles(QString root = QStringLiteral("/")) : root_(std::move(root)) {}

    // The whole file; nothing when it cannot be read. `path` is absolute ("/proc/stat").
    std::optional<QByteArray> read(const QString& path) const;
    // The names in a folder ("/sys/class/net").
    QStringList list(const QString& folder) const;

  private:
    QString root_;
};
