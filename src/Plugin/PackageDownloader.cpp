/*
 * Fetches one package over https into a fresh work folder and hands it back with the holder that
 * keeps that folder alive. download() runs the steps in order and returns the package or a
 * VxError; downloadPlugin() runs it on a serial queue and turns that result into emitter calls.
 * The body is written under a ".tmp" name and renamed after a successful flush, so the final name
 * stands only for a finished body.
 */
#include "Plugin/PackageDownloader.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>

#include "Plugin/HttpsGet.h"
#include "Plugin/PackageWorkFolder.h"
#include "Util/Log.h"
#include "Util/LoggableURL.h"
#include "Util/TextFormatting.h"

namespace {

// Takes the address in its loggable form, as `shown` below. Covers a refused address and whatever
// reason httpsGet gives, including a failed write.
VxError downloadFailure(const QString& shownAddress, const QString& reason) {
    return VxError::app(QStringLiteral("Failed to download data from url: (") + shownAddress +
                        QStringLiteral("). Error: ") + reason);
}

}  // namespace

namespace PackageDownloader {

std::variant<DownloadedPackage, VxError> download(const QString& address) {
    const QString shown = loggableURL(address);
    logInfo(QStringLiteral("Download plugin from: ") + shown);
    // Strict parsing makes a malformed address an invalid URL instead of repairing it, so the
    // check below judges what was actually given.
    const QUrl url(address, QUrl::StrictMode);
    if (!isHttpsAddress(url))
        return downloadFailure(shown, QStringLiteral("Only https addresses can install plugins."));

    // Until the result is returned this is the only holder, so an early return removes the folder
    // and any partial file. `file` is declared later and is therefore closed first.
    auto folder = PackageWorkFolder::make();
    if (!folder) return VxError::app(QStringLiteral("Coundn't make a folder for the download."));
    const QString destination = folder->path() + QLatin1Char('/') + md5(address) + QLatin1Char('-') +
                                QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString partial = destination + QStringLiteral(".tmp");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly))
        return VxError::app(QStringLiteral("Coundn't write file to path: ") + partial);

    // The limit is 64 * 1024 * 1024 bytes, so the message reads "larger than 64 MB".
    const HttpsGetLimits limits{
        kMaxPackageBytes, kSilenceTimeoutMs,
        QStringLiteral("The package is larger than %1 MB.").arg(kMaxPackageBytes / (1024 * 1024))};
    // QFile::write gives -1 on an error, so the size comparison catches that as well as a short
    // write.
    const auto write = [&file](const QByteArray& data) -> std::optional<QString> {
        if (file.write(data) == data.size()) return std::nullopt;
        return QStringLiteral("Coundn't write file to path: ") + file.fileName();
    };
    if (const std::optional<QString> reason = httpsGet(url, limits, write)) return downloadFailure(shown, *reason);
    logInfo(QStringLiteral("Response successfully from url: ") + shown);
    logDebug(QStringLiteral("Writing to ") + partial);
    // QFile buffers its writes, so a full disk may show only here; it has to be noticed before the
    // file gets its final name.
    if (!file.flush()) return VxError::app(QStringLiteral("Coundn't write file to path: ") + partial);
    file.close();
    logDebug(QStringLiteral("Successfully written."));
    const QString destinationURL = QUrl::fromLocalFile(destination).toString();
    logDebug(QStringLiteral("Moving file to ") + destinationURL);
    if (!file.rename(destination)) {
        return VxError::app(QStringLiteral("Can't move file at ") + QUrl::fromLocalFile(partial).toString() +
                            QStringLiteral(" to ") + destinationURL + QStringLiteral(". Error: ") + file.errorString());
    }
    logInfo(QStringLiteral("File downloaded. url: (") + shown + QStringLiteral(") file: (") + destination +
            QStringLiteral(")"));
    return DownloadedPackage{std::move(folder), destination};
}

// The address is copied, but the queue is captured by reference and must outlive the observable
// and its subscriptions.
rx::Observable<DownloadedPackage> downloadPlugin(const QString& address, SerialQueue& queue) {
    return rx::Observable<DownloadedPackage>::create([address, &queue](rx::EmitterPtr<DownloadedPackage> emitter) {
        queue.async([address, emitter] {
            auto result = download(address);
            // A subscriber gets either onError alone or one package followed by completion; the
            // return keeps the two apart.
            if (const auto* error = std::get_if<VxError>(&result)) {
                logError(error->message());
                emitter->onError(*error);
                return;
            }
            emitter->onNext(std::get<DownloadedPackage>(result));
            emitter->onCompleted();
        });
        return rx::Disposable();
    });
}

}  // namespace PackageDownloader
