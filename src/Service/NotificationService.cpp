#include "Service/NotificationService.h"

#include "Platform/DesktopNotifications.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {
// Plugin texts stay out of the log: only their presence and size are described.
QString describe(const std::optional<QString>& text) {
    return text ? QString::number(text->size()) + QStringLiteral(" characters") : QStringLiteral("none");
}
}  // namespace

rx::Observable<bool> NotificationService::setup() {
    logInfo(QStringLiteral("Setup"));
    dependencies_.notifications.prepare();
    return rx::Observable<bool>::just(true);
}

void NotificationService::postSystemNotification(const std::optional<QString>& title,
                                                 const std::optional<QString>& content) {
    assertMainThread();
    logDebug(QStringLiteral("Will post notification: title ") + describe(title) + QStringLiteral(", content ") +
             describe(content));
    // A notice nobody sees is at least in the log.
    dependencies_.notifications.post(title, content, [](const QString& why) { logError(why); });
}
