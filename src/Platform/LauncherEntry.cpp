/*
 * Broadcasts the badge count as a D-Bus signal, and reads such a count out of a title. Nothing is
 * remembered between calls, so each signal states in full whether a badge is visible.
 */
#include "Platform/LauncherEntry.h"

#include <QDBusMessage>
#include <QVariantMap>

#include "Util/Log.h"

LauncherEntry::LauncherEntry(QDBusConnection bus) : bus_(std::move(bus)) {}

void LauncherEntry::setCount(std::optional<qint64> count) {
    QVariantMap properties{{QStringLiteral("count-visible"), count.has_value()}};
    if (count) properties.insert(QStringLiteral("count"), QVariant::fromValue<qint64>(*count));
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                                                     QStringLiteral("Update"));
    signal << QString::fromLatin1(kApplicationURI) << properties;
    // Without a session bus there is nobody to draw a badge.
    if (bus_.isConnected() && !bus_.send(signal)) logDebug(QStringLiteral("Launcher badge not sent."));
}

std::optional<qint64> LauncherEntry::countFromTitle(const QString& title) {
    if (title.isEmpty()) return std::nullopt;
    // Checked by hand because toLongLong() also accepts signs and surrounding spaces: "42" gives
    // 42, "+42" gives none.
    for (const QChar c : title) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    bool ok = false;
    const qint64 count = title.toLongLong(&ok);
    // Digits alone can still overflow: 9223372036854775808 is one too many and gives none.
    return ok ? std::optional(count) : std::nullopt;
}
