#include "Util/FileChangeWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

FileChangeWatch::FileChangeWatch(QString filePath, std::function<void()> changed, int settleMs)
    : filePath_(std::move(filePath)),
      changed_(std::move(changed)),
      watcher_(std::make_unique<QFileSystemWatcher>()),
      settle_(std::make_unique<QTimer>()) {
    settle_->setSingleShot(true);
    settle_->setInterval(settleMs);
    QObject::connect(settle_.get(), &QTimer::timeout, [this] { changed_(); });
    // The folder tells of a file renamed over ours or made anew; the file itself of writes into it.
    watcher_->addPath(QFileInfo(filePath_).absolutePath());
    if (QFileInfo::exists(filePath_)) watcher_->addPath(filePath_);
    QObject::connect(watcher_.get(), &QFileSystemWatcher::fileChanged, [this] { noticed(); });
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, [this] { noticed(); });
}

FileChangeWatch::~FileChangeWatch() = default;

void FileChangeWatch::noticed() {
    // A replaced file is a new one: the watch on the old one ended with it.
    if (!watcher_->files().contains(filePath_) && QFileInfo::exists(filePath_)) watcher_->addPath(filePath_);
    settle_->start();
}
