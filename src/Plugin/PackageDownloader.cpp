#include "Plugin/PackageDownloader.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "Util/Log.h"
#include "Util/LoggableURL.h"
#include "Util/TextFormatting.h"

namespace {

VxError downloadFailure(const QString& shownAddress, const QString& reason) {
    return VxError::app(QStringLiteral("Failed to download data from url: (") + shownAddress +
                        QStringLiteral("). Error: ") + reason);
}

bool isSuccess(int status) { return status >= 200 && status < 300; }

// Receives the body of a successful answer into `file`, within the cap.
class Transfer {
  public:
    Transfer(QNetworkReply& reply, QFile& file) : reply_(reply), file_(file) {
        QObject::connect(&reply, &QNetworkReply::metaDataChanged, &reply, [this] { checkHeader(); });
        QObject::connect(&reply, &QNetworkReply::readyRead, &reply, [this] { receive(); });
    }

    // Why the transfer failed, once the reply has finished; nothing when it succeeded.
    std::optional<QString> failure() {
        if (!refusal_ && reply_.error() == QNetworkReply::NoError) receive();
        if (refusal_) return refusal_;
        switch (reply_.error()) {
            case QNetworkReply::OperationCanceledError: return QStringLiteral("The server did not answer in time.");
            case QNetworkReply::InsecureRedirectError: return QStringLiteral("A redirect left https.");
            default: break;
        }
        if (const std::optional<int> status = this->status(); status && !isSuccess(*status))
            return QStringLiteral("The server answered with status %1.").arg(*status);
        if (reply_.error() != QNetworkReply::NoError) {
            // Qt's own texts may repeat the whole address, query included.
            const QString address = reply_.url().toString();
            return escapedControlCharacters(reply_.errorString().replace(address, loggableURL(address)));
        }
        if (received_ == 0) return QStringLiteral("No data downloaded");
        return std::nullopt;
    }

  private:
    std::optional<int> status() const {
        const QVariant status = reply_.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
    }

    void refuse(const QString& reason) {
        if (refusal_) return;
        refusal_ = reason;
        // Not from inside the reply's own signal, which Qt does not expect.
        QMetaObject::invokeMethod(&reply_, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    // Error answers and announced oversize bodies are given up before their body comes.
    void checkHeader() {
        const std::optional<int> status = this->status();
        if (status && *status >= 400) {
            refuse(QStringLiteral("The server answered with status %1.").arg(*status));
        } else if (status && isSuccess(*status) &&
                   reply_.header(QNetworkRequest::ContentLengthHeader).toLongLong() >
                       PackageDownloader::kMaxPackageBytes) {
            refuse(tooLarge());
        }
    }

    void receive() {
        if (refusal_) return;
        const QByteArray data = reply_.readAll();
        if (const std::optional<int> status = this->status(); !status || !isSuccess(*status)) return;
        received_ += data.size();
        if (received_ > PackageDownloader::kMaxPackageBytes) {
            refuse(tooLarge());
        } else if (file_.write(data) != data.size()) {
            refuse(QStringLiteral("Coundn't write file to path: ") + file_.fileName());
        }
    }

    static QString tooLarge() {
        return QStringLiteral("The package is larger than %1 MB.")
            .arg(PackageDownloader::kMaxPackageBytes / (1024 * 1024));
    }

    QNetworkReply& reply_;
    QFile& file_;
    qint64 received_ = 0;
    std::optional<QString> refusal_;
};

}  // namespace

namespace PackageDownloader {

std::variant<DownloadedPackage, VxError> download(const QString& address) {
    const QString shown = loggableURL(address);
    logInfo(QStringLiteral("Download plugin from: ") + shown);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return downloadFailure(shown, QStringLiteral("Only https addresses can install plugins."));

    auto folder = std::make_shared<QTemporaryDir>();
    if (!folder->isValid()) return VxError::app(QStringLiteral("Coundn't make a folder for the download."));
    const QString destination = folder->path() + QLatin1Char('/') + md5(address) + QLatin1Char('-') +
                                QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString partial = destination + QStringLiteral(".tmp");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly))
        return VxError::app(QStringLiteral("Coundn't write file to path: ") + partial);

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(kSilenceTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const std::unique_ptr<QNetworkReply> reply(network.get(request));
    Transfer transfer(*reply, file);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();

    if (const std::optional<QString> reason = transfer.failure()) return downloadFailure(shown, *reason);
    logInfo(QStringLiteral("Response successfully from url: ") + shown);
    logDebug(QStringLiteral("Writing to ") + partial);
    if (!file.flush()) return VxError::app(QStringLiteral("Coundn't write file to path: ") + partial);
    file.close();
    logDebug(QStringLiteral("Successfully written."));
    if (!QFile::rename(partial, destination))
        return VxError::app(QStringLiteral("Can't move file at ") + partial + QStringLiteral(" to ") + destination);
    logInfo(QStringLiteral("File downloaded. url: (") + shown + QStringLiteral(") file: (") + destination +
            QStringLiteral(")"));
    return DownloadedPackage{std::move(folder), destination};
}

rx::Observable<DownloadedPackage> downloadPlugin(const QString& address, SerialQueue& queue) {
    return rx::Observable<DownloadedPackage>::create([address, &queue](rx::EmitterPtr<DownloadedPackage> emitter) {
        queue.async([address, emitter] {
            auto result = download(address);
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
