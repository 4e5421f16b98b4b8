/*
 * Finds, decodes and caches the pictures of one page, answering with a transparent pixel whenever
 * a picture cannot be had. picture() checks the address and looks the resolved path up in byFile_;
 * on a first request decode() applies the deadline, the file limit, the decoder and the shared
 * byte budget in that order.
 */
#include "Preferences/ReadmePictures.h"

#include "Plugin/PluginSandbox.h"
#include "Preferences/PreferPaneSize.h"
#include "Preferences/ReadmeDocument.h"
#include "Service/PictureDecoder.h"
#include "Util/Log.h"

ReadmePictures::ReadmePictures(QString folder, QString identifier, Deadline deadline)
    : folder_(std::move(folder)), identifier_(std::move(identifier)), deadline_(deadline) {}

QImage ReadmePictures::standIn() {
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    return pixel;
}

QSize ReadmePictures::box() { return {kPluginsPaneWidth, 4 * kPluginsPaneWidth}; }

QImage ReadmePictures::picture(const QUrl& url) {
    if (folder_.isEmpty() || !url.isLocalFile() || readmeNavigation(url, folder_) != ReadmeNavigation::loadInPlace) {
        return standIn();
    }
    // The local path leaves the query and the fragment out: one file, one decode.
    const std::optional<QString> path = PluginSandbox::resolve(url.toLocalFile(), folder_);
    if (!path) return standIn();
    const auto known = byFile_.constFind(*path);
    if (known != byFile_.constEnd()) return *known;
    const QImage image = decode(*path);
    byFile_.insert(*path, image);
    return image;
}

QImage ReadmePictures::decode(const QString& path) {
    // Looked at only before a file is read: a decode already begun runs to its end, and pictures
    // cached earlier are still served.
    if (std::chrono::steady_clock::now() > deadline_) return standIn();
    const std::optional<QByteArray> bytes = readPluginFile(path, PluginFileKind::picture, identifier_);
    if (!bytes) return standIn();
    DecodedPicture decoded = decodePicture(*bytes, box());
    if (decoded.image.isNull()) {
        pluginWarning(QStringLiteral("Refused the readme picture %1: %2").arg(path, decoded.refusal), identifier_);
        return standIn();
    }
    // At four bytes a pixel a 1000 by 1000 picture takes 4,000,000 bytes, so sixteen fit in
    // 67,108,864 and a seventeenth does not. A refused picture adds nothing to spent_, so a
    // smaller one may still fit later.
    if (spent_ + decoded.image.sizeInBytes() > kBudgetBytes) {
        if (!toldOverBudget_) {
            pluginWarning(QStringLiteral("The readme's pictures take more than %1 MiB decoded: %2 is not shown, "
                                         "nor any other past that budget.")
                              .arg(kBudgetBytes / kMiB)
                              .arg(path),
                          identifier_);
            toldOverBudget_ = true;
        }
        return standIn();
    }
    spent_ += decoded.image.sizeInBytes();
    return std::move(decoded.image);
}
