// Checking installed plugins for newer versions, updating them, and telling the user.
#include <QCoreApplication>

#include "Service/PluginService.h"
#include "Service/PluginUpdateAlerts.h"
#include "Service/PluginUpdater.h"
#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

// One run's tally, kept on the main thread, where every result is counted.
struct UpdateRun {
    qsizetype expected = 0;
    qsizetype counted = 0;
    UpdateRunResult result;
};

// An empty list returns at once without a query. Identifiers with no installed row simply give no
// row, so the result can be shorter than the list, and a repeated identifier still gives one row.
QList<WPlugin> rowsOf(const QStringList& identifiers) {
    if (identifiers.isEmpty()) return {};
    return WPlugin::all({.where = WPlugin::col(u"identifier").in(identifiers)});
}

// Log text only: a and b give ["a", "b"], and an empty list gives [].
QString listText(const QStringList& identifiers) {
    QStringList quoted;
    for (const QString& identifier : identifiers) quoted.append(QLatin1Char('"') + identifier + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

// The rows are read at the call, not at the subscription, so a plugin installed between the two is
// not checked.
rx::Observable<UpdateRunResult> PluginService::checkAllPluginsUpdates() {
    logInfo(QStringLiteral("Check updates for all."));
    return runUpdaters(WPlugin::all(), true);
}

rx::Observable<UpdateRunResult> PluginService::updatePlugins(const QStringList& identifiers) {
    logInfo(QStringLiteral("Update ") + listText(identifiers));
    return runUpdaters(rowsOf(identifiers), false);
}

// Each subscription starts a run of its own with its own tally. A result equal to `counts` puts
// the plugin in `ok` and an error puts it in `fail`; another result, such as a plugin already up
// to date, is counted but listed nowhere.
rx::Observable<UpdateRunResult> PluginService::runUpdaters(const QList<WPlugin>& rows, bool checkOnly) {
    const PluginUpdater::Result counts =
        checkOnly ? PluginUpdater::Result::needsUpdate : PluginUpdater::Result::updated;
    return rx::Observable<UpdateRunResult>::create(
        [this, rows, checkOnly, counts](rx::EmitterPtr<UpdateRunResult> emitter) {
            if (rows.isEmpty()) {
                // With no rows no updater would ever report, so the empty result has to be
                // delivered here or the subscriber would wait forever.
                emitter->onNext({});
                emitter->onCompleted();
                return rx::Disposable();
            }
            auto run = std::make_shared<UpdateRun>();
            run->expected = rows.size();
            // Main thread: each plugin's result goes into the tally; the last one ends the run.
            const auto count = [this, run, emitter](const std::shared_ptr<PluginUpdater>& updater,
                                                    const QString& identifier, QStringList UpdateRunResult::*list) {
                {
                    // The lock ends with this block, before the emitter is called: a subscriber
                    // may start another run, as install() does through resetUpdateTimer(), and
                    // that run takes the same mutex on this thread.
                    std::lock_guard lock(updateQueueMutex_);
                    // A later run's updater of the same plugin stays until its own result.
                    if (updateTasks_.value(identifier) == updater) updateTasks_.remove(identifier);
                }
                if (list) (run->result.*list).append(identifier);
                // With three rows, the first two results return here and the third (3 < 3 is
                // false) delivers. One updated, one current and one failed plugin give one entry
                // in `ok` and one in `fail`.
                if (++run->counted < run->expected) return;
                emitter->onNext(run->result);
                emitter->onCompleted();
            };
            for (const WPlugin& row : rows) {
                auto updater = std::make_shared<PluginUpdater>(row, *this, dependencies_.app());
                {
                    std::lock_guard lock(updateQueueMutex_);
                    // Registered before it is queued, so a plugin still waiting for a worker
                    // already counts in updatesUnderWay(). An entry left by an earlier run of the
                    // same plugin is replaced.
                    updateTasks_.insert(row.identifier, updater);
                }
                logVerbose(QStringLiteral("Check ") + row.identifier);
                const QString identifier = row.identifier;
                // The job runs after this loop has moved on, so it holds copies. The handlers hold
                // the updater too, which keeps it alive until its result is counted even if a
                // later run has replaced its entry in updateTasks_.
                updateQueue_.start([updater, identifier, checkOnly, counts, count] {
                    updater->checkForUpdates(checkOnly, !checkOnly)
                        .observeOnMain()
                        .subscribe(
                            [updater, identifier, counts, count](const PluginUpdater::Result& result) {
                                count(updater, identifier, result == counts ? &UpdateRunResult::ok : nullptr);
                            },
                            // The updater has logged why.
                            [updater, identifier, count](const VxError&) {
                                count(updater, identifier, &UpdateRunResult::fail);
                            });
                });
            }
            return rx::Disposable();
        });
}

// Entries are kept by identifier, so a plugin in two overlapping runs counts once.
qsizetype PluginService::updatesUnderWay() const {
    std::lock_guard lock(updateQueueMutex_);
    return updateTasks_.size();
}

void PluginService::checkPluginUpdates() {
    // Subscribers of pluginUpdateList hear nothing when the list is unchanged. No alert is shown
    // from here, as this check also runs unasked, at start-up, after a wake and daily.
    checkAllPluginsUpdates().subscribe([this](const UpdateRunResult& found) {
        if (found.ok != pluginUpdateList.value()) pluginUpdateList.accept(found.ok);
    });
}

// Shows one alert: no updates, failures only, or the offer. With two updates and one failure the
// user sees the offer for two, and checkAndInstall() names the failure after the confirmation.
// Titles count identifiers while names come from rows read now, so a plugin removed since the
// check is counted but not named.
void PluginService::showCheckAllResult(const UpdateRunResult& found) {
    const QList<WPlugin> offered = rowsOf(found.ok);
    const QList<WPlugin> failed = rowsOf(found.fail);
    if (found.ok.isEmpty() && found.fail.isEmpty()) {
        dependencies_.app().showAlertWindow(noUpdatesAlert());
        return;
    }
    // Tracked before an alert is chosen, so these failures are reported even when the offer is
    // what the user sees.
    for (const WPlugin& row : failed) {
        if (row.createdBy == QStringLiteral("Tavo"))
            trackEvent(VxEvent::pluginByTavoFailedToCheck, {{QStringLiteral("id"), row.identifier}});
    }
    if (found.ok.isEmpty()) {
        dependencies_.app().showAlertWindow(checkFailureAlert(found.fail.size(), pluginNameLines(failed, 0, false)));
        return;
    }
    // The result is captured by value because the user may confirm long after this call has
    // returned.
    dependencies_.app().showAlertWindow(updateOfferAlert(
        found.ok.size(), pluginNameLines(offered, found.ok.size(), true), [this, found] { checkAndInstall(found); }));
}

void PluginService::checkAndInstall(const UpdateRunResult& found) {
    logInfo(QStringLiteral("Will install plugin."));
    // This starts the updates without waiting for the updaters, so the failures of the earlier
    // check are told while the updates are still running.
    install(found.ok);
    if (!found.fail.isEmpty())
        dependencies_.app().showAlertWindow(
            checkFailureAlert(found.fail.size(), pluginNameLines(rowsOf(found.fail), 0, false)));
}

void PluginService::install(const QStringList& identifiers) {
    // Without this, an empty list would run with no rows and tell the user that there are no
    // updates.
    if (identifiers.isEmpty()) return;
    updatePlugins(identifiers).subscribe([this](const UpdateRunResult& outcome) {
        const QString failedNames = pluginNameLines(rowsOf(outcome.fail), 0, false);
        VxApp& app = dependencies_.app();
        if (outcome.ok.isEmpty() && outcome.fail.isEmpty()) {
            app.showAlertWindow(noUpdatesAlert());
        } else if (outcome.ok.isEmpty()) {
            app.showAlertWindow(updateFailureAlert(outcome.fail.size(), failedNames));
        } else {
            // Count and names are worked out now and copied into the handler, since `outcome` is
            // gone by the time the user confirms.
            const qsizetype failures = outcome.fail.size();
            app.showAlertWindow(
                updateSuccessAlert(outcome.ok.size(), pluginNameLines(rowsOf(outcome.ok), outcome.ok.size(), true),
                                   [&app, failures, failedNames] {
                                       // The failures wait for the success alert to be confirmed.
                                       // With three updated and one failed, the user first reads
                                       // about the three, then about the one.
                                       if (failures > 0) app.showAlertWindow(updateFailureAlert(failures, failedNames));
                                   }));
        }
        // The fresh timer also checks at once, which brings pluginUpdateList up to date with what
        // was just installed.
        resetUpdateTimer();
    });
}

// Runs twice over the same plugin: a check that installs nothing, then the update if the check
// found a newer version. An unknown identifier is only logged.
void PluginService::updatePlugin(const QString& identifier) {
    const std::optional<WPlugin> row = plugin(identifier);
    if (!row) {
        logError(QStringLiteral("No plugin with ") + identifier);
        return;
    }
    // Each outcome below ends in one call of this, so the user gets one alert and the timer is
    // renewed once.
    const auto tell = [this](const AlertRequest& alert) {
        dependencies_.app().showAlertWindow(alert);
        resetUpdateTimer();
    };
    // The plugin is checked first: one whose newer version cannot be looked up (no update
    // manifest, an unreachable one) could not be checked, which is not a failed update.
    runUpdaters({*row}, true).subscribe([this, identifier, name = row->name, tell](const UpdateRunResult& found) {
        // The run had a single row, so the lists hold one identifier at most, and the count of 1
        // and the name read at the start are enough.
        if (!found.fail.isEmpty()) return tell(checkFailureAlert(1, name));
        if (found.ok.isEmpty()) return tell(noUpdatesAlert());
        updatePlugins({identifier}).subscribe([name, tell](const UpdateRunResult& outcome) {
            if (!outcome.ok.isEmpty()) {
                tell(updateSuccessAlert(1, name, {}));
            } else if (!outcome.fail.isEmpty()) {
                tell(updateFailureAlert(1, name));
            } else {
                // Reached when the second run lists the plugin nowhere: it is current by now, or
                // its row has gone since the check and nothing ran.
                tell(noUpdatesAlert());
            }
        });
    });
}
