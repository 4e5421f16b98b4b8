/*
 * Collects the model name and the screen's size independently, so a machine that lacks one still
 * reports the other.
 */
#include "Platform/DeviceInfo.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Firmware texts are short; anything longer is not a name.
constexpr qsizetype kMaxFirmwareText = 128;

QString firmwareText(const SystemFiles& files, const QString& name) {
    // An unreadable file counts as a blank one, which lets `modelNameFrom` treat both alike.
    const std::optional<QByteArray> bytes = files.read(QStringLiteral("/sys/class/dmi/id/") + name);
    if (!bytes) return {};
    QString text = QString::fromUtf8(bytes->left(kMaxFirmwareText));
    // One line of printable text, so the name cannot break the report's layout.
    text.replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]+")), QStringLiteral(" "));
    return text.simplified();
}

}  // namespace

std::optional<QString> DeviceInfo::modelNameFrom(const SystemFiles& files) {
    // Trimming removes the joining space when one half is empty, so a lone "LENOVO" has no
    // trailing blank and two empty halves give an empty string.
    const QString joined = (firmwareText(files, QStringLiteral("sys_vendor")) + QLatin1Char(' ') +
                            firmwareText(files, QStringLiteral("product_name")))
                               .trimmed();
    if (joined.isEmpty()) return std::nullopt;
    return joined;
}

std::optional<QString> DeviceInfo::sizeNameOfDiagonal(QSizeF physicalMillimetres) {
    // A panel of 310 by 174 mm has a diagonal of about 355.5 mm, or 13.996 inches, and becomes
    // "14-inch".
    const double inches = std::hypot(physicalMillimetres.width(), physicalMillimetres.height()) / kMillimetresPerInch;
    const long rounded = std::lround(inches);
    if (!std::isfinite(inches) || rounded <= 0) return std::nullopt;
    return QStringLiteral("%1-inch").arg(rounded);
}

DeviceInfo DeviceInfo::current(const SystemFiles& files) {
    DeviceInfo info{modelNameFrom(files), std::nullopt, {}};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.screenSizeName = sizeNameOfDiagonal(screen->physicalSize());
        // Qt gives the size in device-independent pixels: 1920x1080 at a ratio of 2 is 3840x2160
        // here.
        info.pixelSize = QSizeF(screen->size()) * screen->devicePixelRatio();
    }
    return info;
}
