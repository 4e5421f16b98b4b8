#include "Plugin/PreloadedPlugins.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "Plugin/PackageArchive.h"
#include "Plugin/PluginConfig.h"
#include "Plugin/PluginFolderSwap.h"
#include "Plugin/PluginSandbox.h"
#include "Util/Log.h"
#include "Util/Path.h"
#include "Util/PluginFile.h"
#include "Util/PrivateFile.h"
#include "Util/ReportingClient.h"

namespace PreloadedPlugins {

namespace {

const QString kListKey = QStringLiteral("installedList");

// The plugin folders directly inside `folder`, in name order, hidden ones left out.
QStringList folderNames(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The identifier of every plugin folder in `folder`, in name order.
QStringList identifiersIn(const QString& folder) {
    QStringList identifiers;
    for (const QString& name : folderNames(folder)) {
        if (const auto found = identifier(folder + QLatin1Char('/') + name)) identifiers.append(*found);
    }
    return identifiers;
}

// Identifier -> folder name of the unpacked archive; of two folders with one
// identifier, the later in name order counts.
using PreloadedMap = QList<std::pair<QString, QString>>;

PreloadedMap preloadedMap(const QString& unpacked) {
    PreloadedMap map;
    for (const QString& name : folderNames(unpacked)) {
        const auto found = identifier(unpacked + QLatin1Char('/') + name);
        if (!found) continue;
        const auto same =
            std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == *found; });
        if (same != map.end()) {
            same->second = name;
        } else {
            map.append({*found, name});
        }
    }
    return map;
}

// Copies the archive into the staging folder (a resource has no file of its
// own) and unpacks it into `unpacked` there. Gives what went wrong, or nothing.
std::optional<QString> unpackIntoStaging(const QString& archive, const QString& staging, const QString& unpacked) {
    const QString copy = staging + QStringLiteral("/preloadedPlugins.zip");
    if (!QDir().mkpath(unpacked)) return QStringLiteral("Can't create ") + unpacked;
    if (!QFile::copy(archive, copy)) return QStringLiteral("Can't read ") + archive;
    if (const auto error = PackageArchive::unpack(copy, unpacked)) return error;
    QDirIterator files(unpacked, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // Advanced outside the log call: its message is not built below the debug level.
        const QString file = files.next();
        logDebug(QUrl::fromLocalFile(file).toString());
    }
    return std::nullopt;
}

void failed(const QString& error, VxEvent event) {
    logError(QStringLiteral("Failed to unzip preloaded plugins. Error: ") + error);
    trackEvent(event);
}

void reach(const Installation& installation, Step step) {
    if (installation.reached) installation.reached(step);
}

// Renames the unpacked folder of each identifier into the plugins folder
// unless something of its name is there.
void moveIn(const QStringList& identifiers, const PreloadedMap& map, const QString& unpacked,
            const Installation& installation) {
    for (const QString& id : identifiers) {
        const auto entry = std::find_if(map.begin(), map.end(), [&](const auto& pair) { return pair.first == id; });
        const QString& name = entry->second;
        if (const auto error = PluginFolderSwap::moveInIfAbsent(unpacked + QLatin1Char('/') + name,
                                                                installation.pluginsFolder + QLatin1Char('/') + name)) {
            logError(QStringLiteral("Failed to upgrade plugin: ") + id);
        }
        reach(installation, Step::movedIn);
    }
}

QStringList identifiersOf(const PreloadedMap& map) {
    QStringList identifiers;
    for (const auto& [id, name] : map) identifiers.append(id);
    return identifiers;
}

}  // namespace

std::optional<QString> identifier(const QString& folder) {
    logDebug(QStringLiteral("aPath: ") + folder);
    const QString manifestPath = folder + QStringLiteral("/config.json");
    // The plugins folder holds the user's plugins too: their manifests are read as any plugin file is.
    const std::optional<QString> resolved = PluginSandbox::resolve(QStringLiteral("config.json"), folder);
    const std::optional<QByteArray> bytes =
        resolved ? readPluginFile(*resolved, PluginFileKind::manifest, QString()) : std::nullopt;
    const std::optional<PluginConfig> config = bytes ? PluginConfig::fromJSONText(*bytes) : std::nullopt;
    if (!config) {
        logError(QStringLiteral("Can't read json file: ") + manifestPath);
        return std::nullopt;
    }
    logDebug(QStringLiteral("aConfig: ") + config->identifier);
    return config->identifier;
}

std::optional<QStringList> decodeInstalledList(const QByteArray& json) {
    const nlohmann::json document = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!document.is_object() || !document.contains("installedList") || !document["installedList"].is_array())
        return std::nullopt;
    QStringList identifiers;
    for (const nlohmann::json& element : document["installedList"]) {
        if (!element.is_string()) return std::nullopt;
        identifiers.append(QString::fromStdString(element.get<std::string>()));
    }
    return identifiers;
}

void saveToInstalledList(const QStringList& installedIdentifiers, const QString& pluginsFolder) {
    nlohmann::json list = nlohmann::json::array();
    for (const QString& id : installedIdentifiers) list.push_back(id.toStdString());
    const nlohmann::json document{{kListKey.toStdString(), list}};
    if (writePrivateFile(pluginsFolder + QLatin1Char('/') + QLatin1String(kListFileName),
                         QByteArray::fromStdString(document.dump()))) {
        logInfo(QStringLiteral("Saved list to installedList.json"));
    } else {
        logError(QStringLiteral("Failed to save installedList.json"));
    }
}

std::optional<QStringList> install(const Installation& installation) {
    const QString& plugins = installation.pluginsFolder;
    // What a run cut short left: its staging folder goes, the plugins stay.
    PluginFolderSwap::restoreInterrupted(plugins);

    QFile listFile(plugins + QLatin1Char('/') + QLatin1String(kListFileName));
    const bool firstInstall = !listFile.open(QIODevice::ReadOnly);
    std::optional<QStringList> lastList;
    if (firstInstall) {
        logInfo(QStringLiteral("Will install all plugins."));
    } else {
        logInfo(QStringLiteral("Will upgrade installed plugins."));
        lastList = decodeInstalledList(listFile.readAll());
        if (!lastList) {
            // Kept as it is: until it is removed, upgrades stop here.
            failed(QStringLiteral("installedList.json holds no list of identifiers."),
                   VxEvent::failedToReadInstalledListFile);
            return std::nullopt;
        }
        logDebug(QStringLiteral("lastTime.installedList count: ") + QString::number(lastList->size()));
    }
    const VxEvent failure =
        firstInstall ? VxEvent::failedToUnzipPreloadedPlugins : VxEvent::failedToReadInstalledListFile;

    const QString staging = PluginFolderSwap::stagingPath(plugins);
    const QString unpackedFolder = staging + QStringLiteral("/plugins");
    if (const auto error = unpackIntoStaging(installation.archive, staging, unpackedFolder)) {
        Path::remove(Path(staging));
        failed(*error, failure);
        return std::nullopt;
    }
    reach(installation, Step::unpacked);
    const PreloadedMap map = preloadedMap(unpackedFolder);

    QStringList installed;
    if (firstInstall) {
        installed = identifiersOf(map);
        moveIn(installed, map, unpackedFolder, installation);
        // The list names every plugin now in the folder, the user's own among
        // them; only the shipped ones start as the onboarding lists say.
        saveToInstalledList(identifiersIn(plugins), plugins);
    } else {
        const QStringList installedNow = identifiersIn(plugins);
        // Still installed first, then new to the list; one removed by the user stays removed.
        for (const QString& id : identifiersOf(map)) {
            if (installedNow.contains(id)) installed.append(id);
        }
        for (const QString& id : identifiersOf(map)) {
            if (!lastList->contains(id) && !installed.contains(id)) installed.append(id);
        }
        moveIn(installed, map, unpackedFolder, installation);
        saveToInstalledList(identifiersOf(map), plugins);
    }
    reach(installation, Step::listSaved);
    Path::remove(Path(staging));
    return installed;
}

}  // namespace PreloadedPlugins
