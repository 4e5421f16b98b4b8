#pragma once
// Checks one installed plugin for a newer version and, when asked to, installs
// it. The plugin's manifest names its update manifest ("configURL"), which has
// the format of config.json: its "version" decides, its "downloadURL" is the
// package. Both addresses must be https. The package must carry the installed
// plugin's identifier, else nothing changes.
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

#include "DataModel/WPlugin.h"
#include "Plugin/PluginConfig.h"
#include "Service/AlertRequest.h"
#include "Util/Rx/Observable.h"

class PluginService;
class VxApp;

// What an update or check run found, identifiers in the order their results came.
struct UpdateRunResult {
    QStringList ok;    // needing an update (a check), or updated (an update)
    QStringList fail;  // whose check or update failed
    bool operator==(const UpdateRunResult&) const = default;
};

class PluginUpdater : public std::enable_shared_from_this<PluginUpdater> {
  public:
    enum class Result { noNewVersion, updated, needsUpdate };

    static constexpr qint64 kMaxManifestBytes = 1024 * 1024;
    static constexpr int kManifestTimeoutMs = 4000;  // silence
    static constexpr int kManifestDeadlineMs = 30'000;

    // Make it with std::make_shared: a running check holds it only weakly until it starts.
    PluginUpdater(const WPlugin& plugin, PluginService& plugins, VxApp& app);

    // With `checkOnly` nothing is downloaded and a newer version gives `needsUpdate`;
    // otherwise a newer version is installed and gives `updated`. Only with both
    // flags off does the updater show alerts: failures, the installed update, and,
    // when no newer version exists, the offer to install the published one anyway.
    // Delivers one value, then completes, or fails; every failure is logged once, naming
    // the plugin and the reason. The unknown plugin and a
    // missing or non-https "configURL" fail at once; the rest runs when subscribed,
    // on the subscribing thread, which waits for the downloads: subscribe on a worker.
    rx::Observable<Result> checkForUpdates(bool checkOnly, bool noAlert);

  private:
    struct Flags {
        bool checkOnly;
        bool noAlert;
        bool alerts() const { return !checkOnly && !noAlert; }
    };

    void check(Flags flags, const rx::EmitterPtr<Result>& emitter);
    std::variant<PluginConfig, VxError> fetchUpdateManifest() const;
    // Downloads the package and installs it over the plugin.
    void update(Flags flags, const PluginConfig& remote, const rx::EmitterPtr<Result>& emitter);
    void askToInstallAnyway(const PluginConfig& remote, const rx::EmitterPtr<Result>& emitter);
    // Logs the failure, tells it when the flags ask for alerts, and ends the check with it.
    void fail(Flags flags, const VxError& error, const rx::EmitterPtr<Result>& emitter) const;
    // One error line naming the plugin and why its check or update failed.
    void logFailure(Flags flags, const VxError& error) const;
    void errorAlert(Flags flags, const VxError& error) const;
    // The plugin's icon for an alert, decoded on the calling thread: the updater's, never the main one.
    QImage icon() const;

    WPlugin plugin_;  // as installed when the updater was made
    PluginService& plugins_;
    VxApp& app_;
};
