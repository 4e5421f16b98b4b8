/*
 * Builds the alerts that tell the user about plugin checks and updates. The functions only fill in
 * a request, which the caller shows. The number in a title is passed apart from the names, so it
 * stays the full count when the names are cut short. Confirming an update's outcome logs the
 * finish; the check alerts do not.
 */
#include "Service/PluginUpdateAlerts.h"

#include <QCoreApplication>

#include "Util/Log.h"

namespace {

// The title's plural form follows the count: "1 plugin", "2 plugins".
QString titled(const char* id, qsizetype count) { return qtTrId(id, int(count)); }

void logFinish() { logInfo(QStringLiteral("Plugin update finish.")); }

}  // namespace

// `count` matters only when `limited` is set, so callers wanting every name pass 0. One plugin
// over the limit gives kListedPluginNames names and a last line of "...".
QString pluginNameLines(const QList<WPlugin>& rows, qsizetype count, bool limited) {
    QStringList lines;
    for (const WPlugin& row : limited ? rows.mid(0, kListedPluginNames) : rows) lines.append(row.name);
    if (limited && count > kListedPluginNames) lines.append(QStringLiteral("..."));
    return lines.join(QLatin1Char('\n'));
}

AlertRequest noUpdatesAlert() {
    return {.title = qtTrId("Plugin-UpdateAll-NoUpdates-Title"),
            .content = qtTrId("Plugin-UpdateAll-NoUpdates-Content"),
            .confirmTitle = qtTrId("Alert-OK"),
            .onConfirmed = [] {}};
}

// `update` runs only on confirmation; this request sets no action for cancelling.
AlertRequest updateOfferAlert(qsizetype count, const QString& names, std::function<void()> update) {
    return {.title = titled("Plugin-UpdateAll-CheckResult-UpdateOnly-Title", count),
            .content = names,
            .confirmTitle = qtTrId("Plugin-Update-Confirm"),
            .cancelTitle = qtTrId("Alert-Cancel"),
            .onConfirmed = std::move(update)};
}

AlertRequest checkFailureAlert(qsizetype count, const QString& names) {
    return {.title = titled("Plugin-UpdateAll-CheckResult-ErrorOnly-Title", count),
            .content = names,
            .confirmTitle = qtTrId("Alert-OK"),
            .cancelTitle = qtTrId("Alert-Cancel")};
}

// `confirmed` is an optional follow-up, such as showing the failures of the same run.
AlertRequest updateSuccessAlert(qsizetype count, const QString& names, std::function<void()> confirmed) {
    return {.title = titled("Plugin-UpdateAll-Sucess-Title", count),
            .content = names,
            .confirmTitle = qtTrId("Alert-OK"),
            .onConfirmed = [confirmed = std::move(confirmed)] {
                logFinish();
                // Calling an empty std::function throws, and updatePlugin() passes one.
                if (confirmed) confirmed();
            }};
}

AlertRequest updateFailureAlert(qsizetype count, const QString& names) {
    return {.title = titled("Plugin-UpdateAll-ErrorOnly-Title", count),
            .content = names,
            .confirmTitle = qtTrId("Alert-OK"),
            .onConfirmed = &logFinish};
}
