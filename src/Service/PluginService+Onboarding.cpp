// The shipped onboarding lists and what they make of new plugin rows.
#include <QFile>

#include "Service/PluginService.h"
#include "Util/Log.h"

// Loads the onboarding configuration from a JSON file and derives from it the lists for the
// current language and the policy for newly installed plugins. The load runs once, inside
// oobeConfig(), and the other methods take the configuration from there or as an argument. A
// missing, unreadable or undecodable file is logged and leaves an empty configuration. The policy
// stays empty unless the upgrade step reports plugins.
std::optional<OOBEConfig> PluginService::setupOOBEConfig(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        logError(QStringLiteral("No oobeConfig.json found!"));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("Can't read oobeConfig.json"));
        return std::nullopt;
    }
    auto decoded = OOBEConfig::decode(file.readAll());
    if (const auto* error = std::get_if<QString>(&decoded)) {
        logError(QStringLiteral("Failed to decode oobeConfig.json. Error: ") + *error);
        return std::nullopt;
    }
    return std::get<OOBEConfig>(std::move(decoded));
}

// Concurrent first callers wait until the one load has finished. The reference is to the member,
// so it must not outlive the service.
const OOBEConfig& PluginService::oobeConfig() {
    // A failed load is not retried: the empty configuration stays.
    std::call_once(oobeConfigLoaded_, [this] { oobeConfig_ = setupOOBEConfig().value_or(OOBEConfig()); });
    return oobeConfig_;
}

QList<OOBEList> PluginService::onboardingLists() { return oobeConfig().listsInForce(onboardingLanguage()); }

FirstInstallPolicy PluginService::firstInstallPolicy(const QStringList& upgradedAtLaunchPluginList,
                                                     const OOBEConfig& config, OOBELang lang) {
    FirstInstallPolicy policy;
    policy.upgradedAtLaunchPluginList = upgradedAtLaunchPluginList;
    for (const OOBEList& list : config.listsInForce(lang)) policy.onboardingListIdentifiers.append(list.identifiers);
    policy.menuBarPreEnabledList = config.menuBarPreEnabledList;
    return policy;
}

FirstInstallPolicy PluginService::firstInstallPolicy() {
    const QStringList upgraded = dependencies_.upgradedAtLaunchPluginList();
    // The lists only matter for plugins the upgrade step installed.
    if (upgraded.isEmpty()) return {};
    return firstInstallPolicy(upgraded, oobeConfig(), onboardingLanguage());
}
