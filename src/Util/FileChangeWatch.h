#pragma once
// Watches one file for changes made by anyone, also when it is replaced by a
// rename (as editors and atomic writers do) or made anew. A burst of changes
// is reported once, after it has settled. Lives on the thread that makes it,
// which must run an event loop.
#include <QString>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QTimer;

class FileChangeWatch {
  public:
    // The file's folder must exist.
    FileChangeWatch(QString filePath, std::function<void()> changed, int settleMs = 200);
    ~FileChangeWatch();
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

  private:
    void noticed();

    QString filePath_;
    std::function<void()> changed_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::unique_ptr<QTimer> settle_;
};
