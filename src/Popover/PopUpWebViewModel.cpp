/*
 * Turns a plugin's raw values into ones the page can use: address text into a web or file URL, an
 * asked size into a bounded one, a colour into a light or dark choice. Only updateURL() changes
 * the object, and it reads pluginFolder, which must be set before.
 */
#include "Popover/PopUpWebViewModel.h"

#include <QDir>
#include <algorithm>

#include "Plugin/PluginSandbox.h"
#include "Util/Log.h"

namespace {

constexpr double kMaxSide = 800;
constexpr double kMinWidth = 160;
constexpr double kMinHeight = 100;
constexpr double kLightBrightnessLimit = 125;

bool isRemote(const QUrl& url) {
    return (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) && !url.host().isEmpty();
}

double clampedSide(double asked, double minimum) { return asked >= kMaxSide ? kMaxSide : std::max(asked, minimum); }

}  // namespace

std::optional<WebViewURL> PopUpWebViewModel::updateURL(const QString& text) {
    // Emptied first, so that a refused text does not leave the previous address in place.
    url.reset();
    if (text.startsWith(QLatin1String("http"))) {
        const QUrl parsed(text, QUrl::StrictMode);
        if (parsed.isValid() && isRemote(parsed)) url = WebViewURL{text, true, parsed, std::nullopt};
        return url;
    }
    const std::optional<QString> resolved = PluginSandbox::resolve(text, pluginFolder);
    if (!resolved) return url;
    const QString folder = QDir(pluginFolder).canonicalPath();
    url = WebViewURL{text, false, QUrl::fromLocalFile(*resolved), folder};
    return url;
}

std::optional<QSize> PopUpWebViewModel::pageSize(const QSizeF& asked) {
    // Only 0 by 0 keeps the page's own size: 0 by 300 becomes 160 by 300, and 900 by 50 becomes
    // 800 by 100.
    if (asked.width() == 0 && asked.height() == 0) return std::nullopt;
    return QSize(int(clampedSide(asked.width(), kMinWidth)), int(clampedSide(asked.height(), kMinHeight)));
}

bool PopUpWebViewModel::highContrastStyleToUseOnColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    // The weights add up to 1000, so the result stays within 0 to 255. Pure red gives about 76 and
    // is dark; pure green gives about 150 and is light.
    const double brightness = (rgb.redF() * 255 * 299 + rgb.greenF() * 255 * 587 + rgb.blueF() * 255 * 114) / 1000;
    logVerbose(QStringLiteral("Brightness of web page background: %1, limit is 125").arg(brightness));
    return brightness > kLightBrightnessLimit;
}

std::optional<QColor> PopUpWebViewModel::backgroundColorFromComputedStyle(const QVariant& reply) {
    const auto warn = [] {
        logWarning(QStringLiteral("Can't get proper color reply.(Trying to get the background.)"));
        return std::nullopt;
    };
    if (reply.typeId() != QMetaType::QString) return warn();
    const QString text = reply.toString();
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(')'), open);
    if (close < 0) return warn();
    QList<int> components;
    for (const QString& piece : text.mid(open + 1, close - open - 1).split(QStringLiteral(", "))) {
        bool ok = false;
        const int value = piece.toInt(&ok);
        // A fractional alpha is no integer and drops out, so rgba(10, 20, 30, 0.5) leaves three
        // numbers. A whole alpha such as 0 stays as a fourth and is refused below.
        if (ok) components.append(value);
    }
    if (components.size() != 3) return warn();
    return QColor::fromRgbF(float(components[0] / 255.0), float(components[1] / 255.0), float(components[2] / 255.0));
}
