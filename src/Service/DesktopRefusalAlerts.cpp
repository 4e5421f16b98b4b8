#include "Service/DesktopRefusalAlerts.h"

#include <QCoreApplication>

#include "Util/Log.h"

DesktopRefusalAlerts::DesktopRefusalAlerts(std::function<void(AlertRequest)> show) : show_(std::move(show)) {}

void DesktopRefusalAlerts::refused(const QString& shown) {
    if (!alertUp_.expired()) {
        logInfo(QStringLiteral("An alert about an unopened link is up; no other for ") + shown);
        return;
    }
    const auto up = std::make_shared<const bool>(true);
    alertUp_ = up;
    show_({.title = qtTrId("Alert-NotOpened-Title").arg(shown),
           .content = qtTrId("Alert-NotOpened-Content"),
           .confirmTitle = qtTrId("Alert-OK"),
           .onConfirmed = [up] {},
           .onCancelled = [up] {}});
}
