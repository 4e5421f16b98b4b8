/*
 * Gathers version and device facts as plain text, packs them with an address and a subject into a
 * mailto link, and hands that link to the desktop. The steps run one way: facts, body text,
 * percent-encoded link, desktop opener. A link that cannot be built stops the chain before the
 * opener, and both kinds of failure reach the caller through the same optional callback.
 */
#include "App/FeedbackMail.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "Platform/XdgOpen.h"
#include "Util/BundleInfo.h"
#include "Util/Log.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"

namespace {

const QString kUnknown = QStringLiteral("Unknown");

// Whole numbers keep one decimal place: 2880 is "2880.0".
QString decimalText(double value) {
    if (value == std::trunc(value)) return QString::number(value, 'f', 1);
    // Up to 15 significant digits without trailing zeros, so 1440.5 stays "1440.5".
    return QString::number(value, 'g', 15);
}

// Escapes everything but letters, digits and "-._~", plus what `keep` lists: "a&b" becomes "a%26b"
// and a line feed "%0A".
QString encodedValue(const QString& text, const QByteArray& keep = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// Characters that would end the address or start something else in the link.
bool changesLinkStructure(const QString& address) {
    // One such character refuses the whole address; an empty address has none and passes.
    return std::ranges::any_of(
        address, [](QChar c) { return c.isSpace() || c == u'?' || c.category() == QChar::Other_Control; });
}

}  // namespace

QString FeedbackMail::deviceInfoString(const DeviceInfo& device, const QString& shortVersion,
                                       const QString& buildNumber) {
    // An invalid size, such as Qt's default of -1 by -1, is printed as "0.0, 0.0" instead of
    // negative numbers.
    const QSizeF pixels = device.pixelSize.isValid() ? device.pixelSize : QSizeF(0, 0);
    return QStringList{
        QString(),
        QString(),
        QStringLiteral("----"),
        QStringLiteral("Version: %1 (%2)").arg(shortVersion, buildNumber),
        QStringLiteral("Model: ") + device.modelName.value_or(kUnknown),
        QStringLiteral("Size: ") + device.screenSizeName.value_or(kUnknown),
        // Screens here have no resolution class of their own; the pixels tell it.
        QStringLiteral("Resolution: %1 (%2, %3)")
            .arg(kUnknown, decimalText(pixels.width()), decimalText(pixels.height())),
        QStringLiteral("----"),
    }
        .join(QLatin1Char('\n'));
}

QString FeedbackMail::deviceInfoString() {
    const QString text = deviceInfoString(DeviceInfo::current(), appShortVersion(), appBuildNumber());
    logDebug(text);
    return text;
}

std::optional<QUrl> FeedbackMail::mailLink(const QString& address, const QString& subject, const QString& body) {
    if (changesLinkStructure(address)) return std::nullopt;
    // The "@" stays unescaped to keep the address in its usual form. Strict mode makes a malformed
    // link invalid, where the default mode would try to repair it.
    const QUrl url(QStringLiteral("mailto:") + encodedValue(address, "@") + QStringLiteral("?Subject=") +
                       encodedValue(subject) + QStringLiteral("&body=") + encodedValue(body),
                   QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

void FeedbackMail::sendEmail(const UserDefaults& settings, const std::function<void(bool opened)>& finished) {
    const std::optional<QUrl> link = mailLink(preferString(settings, PreferKey::feedbackMailAddress),
                                              QString::fromLatin1(kFeedbackSubject), deviceInfoString());
    if (!link) {
        logError(QStringLiteral("Mail link url init failed."));
        // On this path the callback runs before sendEmail returns.
        if (finished) finished(false);
        return;
    }
    // `finished` is captured by copy, so it is still there however late the answer comes.
    openWithDesktop(link->toString(QUrl::FullyEncoded), [finished](bool opened) {
        if (!opened) {
            logError(QStringLiteral("Can't send feedback email."));
            trackEvent(VxEvent::cantSendFeedbackMail);
        }
        if (finished) finished(opened);
    });
}

void FeedbackMail::bugReport(const UserDefaults& settings, const std::function<void(bool opened)>& finished) {
    logInfo(QStringLiteral("Can't send attachement, fall back to text mail."));
    sendEmail(settings, finished);
}
