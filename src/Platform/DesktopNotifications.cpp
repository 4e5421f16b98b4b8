/*
 * Talks to the notification server through asynchronous calls, whose answers arrive later on
 * watchers that delete themselves. The reply to `prepare` sets the flag by which `post` decides
 * whether to escape a body, so a post made before that reply uses the cautious default.
 */
#include "Platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "BuildInfo.h"

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kServerDefaultTimeout = -1;
}  // namespace

// The instance is never deleted, so the `this` held by the reply handler in `prepare` stays valid
// until the process ends.
DesktopNotifications& DesktopNotifications::shared() {
    static DesktopNotifications* notifications = new DesktopNotifications(QDBusConnection::sessionBus());
    return *notifications;
}

// With markup on, "Q&A" goes out as "Q&amp;A", which the server shows as "Q&A" again.
QString notificationBody(const QString& text, bool serverUsesMarkup) {
    return serverUsesMarkup ? text.toHtmlEscaped() : text;
}

void DesktopNotifications::prepare() {
    if (!bus_.isConnected()) return;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<QStringList> reply = *finished;
        // A failed call leaves the flag as it was, so bodies go on being escaped if no answer ever
        // came.
        if (reply.isValid()) serverUsesMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
        finished->deleteLater();
    });
}

void DesktopNotifications::post(const std::optional<QString>& title, const std::optional<QString>& text,
                                Unshown unshown) {
    if (!bus_.isConnected()) {
        unshown(QStringLiteral("No session bus to post the notification on."));
        return;
    }
    // The summary is always plain text; only the body may be read as markup.
    const QString summary = title ? *title : text.value_or(QString());
    // There is a body only when both parts are given; a lone text has already become the summary
    // and would otherwise show twice.
    const QString body = title && text ? notificationBody(*text, serverUsesMarkup_) : QString();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(BuildInfo::kBundleIdentifier)}};
    // The order and types are those of Notify. The `uint(0)` replaces no earlier notification, and
    // a plain 0 would be sent as a signed integer, which does not match.
    call << QString::fromLatin1(BuildInfo::kName) << uint(0) << QString() << summary << body << QStringList() << hints
         << kServerDefaultTimeout;
    // Without a notification server (none runs, or none can be started) the call fails.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
    // The handler owns `unshown` and captures no `this`, so it does not depend on this object
    // still existing when the reply comes.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [unshown = std::move(unshown)](QDBusPendingCallWatcher* finished) {
                         const QDBusError error = finished->error();
                         if (error.isValid()) {
                             unshown(QStringLiteral("The notification was not shown: ") + error.name() +
                                     QStringLiteral(": ") + error.message());
                         }
                         finished->deleteLater();
                     });
}
