/*
 * Decides from the stored and the running build number whether the preloaded plugins are
 * installed, then overwrites the stored number. Each of the two questions run() asks reads the
 * record anew, so the record must stay untouched until the decision is made.
 */
#include "Service/UpgradeStep.h"

#include "Service/AppInfo.h"
#include "Util/DecimalInteger.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

void UpgradeStep::run() {
    AppInfoStore& store = dependencies_.appInfo;
    if (isBrandNewInstalled()) {
        logInfo(QStringLiteral("Brand new install."));
        dependencies_.installPreloaded();
        trackEvent(VxEvent::appBrandNewInstalled);
    } else if (isUpgraded()) {
        logInfo(QStringLiteral("Upgraded from ") + store.appInfo().version + QStringLiteral("."));
        dependencies_.installPreloaded();
        trackEvent(VxEvent::appUpgraded);
    } else {
        logInfo(QStringLiteral("Nothing to do."));
    }
    // Stored as it is, number or not.
    AppInfo info = store.appInfo();
    // Done on every path, a downgrade included: with 120 stored, running 100 stores 100, and going
    // back to 120 counts as an upgrade again.
    info.version = dependencies_.buildNumber;
    store.setAppInfo(info);
    const bool saved = store.saveAppInfo();
    logInfo(QStringLiteral("Save app info result: ") + (saved ? QStringLiteral("true") : QStringLiteral("false")));
}

std::optional<qint64> UpgradeStep::storedVersion() {
    const QString stored = dependencies_.appInfo.appInfo().version;
    const std::optional<qint64> number = decimalInteger(stored);
    if (!number) logInfo(QStringLiteral("Can't read old version. appInfo.version: ") + stored);
    return number;
}

bool UpgradeStep::isBrandNewInstalled() {
    const std::optional<qint64> stored = storedVersion();
    return !stored || *stored == 0;
}

bool UpgradeStep::isUpgraded() {
    const std::optional<qint64> oldVersion = storedVersion();
    // run() has already taken this case as a brand-new install; the check serves other callers.
    if (!oldVersion) return true;
    const std::optional<qint64> newVersion = decimalInteger(dependencies_.buildNumber);
    if (!newVersion) {
        logInfo(QStringLiteral("Can't read new version. appInfo.version: ") + dependencies_.buildNumber);
        return true;
    }
    logInfo(QStringLiteral("newVersion: ") + QString::number(*newVersion) + QStringLiteral(" oldVersion: ") +
            QString::number(*oldVersion));
    // With 120 stored, a running build of 120 or 100 is no upgrade, 121 is.
    if (*oldVersion >= *newVersion) return false;
    logInfo(QStringLiteral("Upgraded."));
    return true;
}
