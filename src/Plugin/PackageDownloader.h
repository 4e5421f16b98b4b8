#pragma once
// Downloads a plugin package from an https address into a private temporary
// folder, through webFetch (other addresses are refused before any request);
// bodies over kMaxPackageBytes, servers silent for kSilenceTimeoutMs and
// downloads still running after kDownloadDeadlineMs are given up. The folder goes with the last copy of the result.
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <variant>

#include "Util/Rx/Observable.h"
#include "Util/SerialQueue.h"
#include "Util/VxError.h"

struct DownloadedPackage {
    std::shared_ptr<const QTemporaryDir> folder;
    QString path;  // the package file inside `folder`
};

namespace PackageDownloader {

constexpr qint64 kMaxPackageBytes = 64 * 1024 * 1024;
constexpr int kSilenceTimeoutMs = 30'000;
// Room for the largest package on a slow line.
constexpr int kDownloadDeadlineMs = 15 * 60'000;

// Blocks the calling worker thread (it runs an event loop of its own).
std::variant<DownloadedPackage, VxError> download(const QString& address);

// Downloads on `queue` when subscribed and delivers there; failures are logged.
rx::Observable<DownloadedPackage> downloadPlugin(const QString& address, SerialQueue& queue);

}  // namespace PackageDownloader
