#include "Service/DesktopRefusalAlerts.h"

#include <QCoreApplication>

namespace {

// A link or path shows whole up to this many characters; a longer one keeps its
// start and end, where its host and file name are, around "…".
constexpr qsizetype kShownCharacters = 120;

QString middleElided(const QString& shown) {
    if (shown.size() <= kShownCharacters) return shown;
    qsizetype head = kShownCharacters / 2;
    qsizetype tail = kShownCharacters - head - 1;
    // A cut never splits a surrogate pair.
    if (shown[head - 1].isHighSurrogate()) --head;
    if (shown[shown.size() - tail].isLowSurrogate()) --tail;
    return shown.left(head) + QChar(0x2026) + shown.right(tail);
}

}  // namespace

DesktopRefusalAlerts::DesktopRefusalAlerts(std::function<void(AlertRequest)> show) : alerts_(std::move(show)) {}

void DesktopRefusalAlerts::refused(const QString& shown) {
    alerts_.show({.title = qtTrId("Alert-NotOpened-Title").arg(middleElided(shown)),
                  .content = qtTrId("Alert-NotOpened-Content"),
                  .confirmTitle = qtTrId("Alert-OK")},
                 QStringLiteral("An alert about an unopened link is up; no other for ") + shown);
}
