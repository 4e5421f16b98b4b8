// Turning a plugin folder's manifest into its stored WPlugin row.
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include "DataModel/MainDB.h"
#include "DataModel/StoreEvents.h"
#include "DataModel/Surface.h"
#include "DataModel/WPlugin.h"
#include "Plugin/PluginSandbox.h"
#include "Util/Log.h"
#include "Util/PluginFile.h"

namespace {

// The first of stem.png, stem.jpg, stem.jpeg present in the folder.
std::optional<QString> iconFileIn(const QString& folderPath, const QString& stem) {
    // The order is the preference: with both icon.png and icon.jpg present, icon.png is chosen.
    for (const char* extension : {".png", ".jpg", ".jpeg"}) {
        const QString name = stem + QLatin1StringView(extension);
        const QFileInfo item(folderPath + QLatin1Char('/') + name);
        // `exists` follows links and is false for a dangling one, so `isSymLink` is asked too:
        // such a link still counts as present, and a later extension is not tried in its place.
        if (item.exists() || item.isSymLink()) return name;
    }
    return std::nullopt;
}

// The manifest's bytes as UTF-8: a byte-order mark selects another Unicode encoding.
QByteArray asUTF8(const QByteArray& bytes) {
    const auto encoding = QStringConverter::encodingForData(bytes);
    // Without a byte-order mark no encoding is detected and the bytes pass unchanged, that is,
    // they are taken as UTF-8. Bytes starting with FF FE, for instance, are decoded as UTF-16 and
    // encoded anew.
    if (!encoding || *encoding == QStringConverter::Utf8) return bytes;
    QStringDecoder decoder(*encoding);
    return QString(decoder.decode(bytes)).toUtf8();
}

// The manifest's settings, each taking over the stored value of the first stored
// setting with the same key; settings whose key the manifest dropped go.
QList<PrefItem> carriedOverSettings(const QList<PrefItem>& manifestItems, const std::optional<QString>& storedJSON) {
    const auto stored = storedJSON ? prefItemsFromJSONText(*storedJSON) : std::nullopt;
    // With no stored settings, or stored text that does not parse, the manifest's own values
    // stand.
    if (!stored) return manifestItems;
    // The pointers lead into the list inside `stored`, which must stay alive and unchanged until
    // the loop below is done.
    QHash<QString, const PrefItem*> storedByKey;
    storedByKey.reserve(stored->size());
    for (const PrefItem& candidate : *stored) {
        // QHash's `insert` would replace an earlier entry, so without this test the last of
        // several equal keys would win instead of the first.
        if (!storedByKey.contains(candidate.key)) storedByKey.insert(candidate.key, &candidate);
    }
    QList<PrefItem> items = manifestItems;
    for (PrefItem& item : items) {
        // Only the value is carried over; everything else about the setting follows the manifest.
        // If the manifest gives "size" the value 3 and the row holds 5, the result is the
        // manifest's "size" item with 5.
        if (const auto previous = storedByKey.constFind(item.key); previous != storedByKey.cend())
            item.value = (*previous)->value;
    }
    return items;
}

// Overwrites what the manifest governs and leaves the rest of the row alone: `dbID`, `category`,
// `enabled`, `selectedOn`, `autoRun`, `lastRunTime` and `errorMessage` keep what `plugin` came
// with.
void copyManifest(const PluginConfig& config, Interpreter interpreter, const QString& folderPath, WPlugin& plugin) {
    plugin.name = config.name;
    plugin.version = config.version;
    plugin.identifier = config.identifier;
    // A missing author or website is stored as an empty text, whereas the optional fields copied
    // directly, such as `icon`, become absent again when the manifest drops them.
    plugin.createdBy = config.createdBy.value_or(QString());
    plugin.website = config.website.value_or(QString());
    plugin.downloadURL = config.downloadURL;
    plugin.configURL = config.configURL;
    plugin.pluginDescription = config.description;
    plugin.icon = config.icon;
    plugin.menuBarIcon = config.menuBarIcon;
    plugin.defaultCategory = config.defaultCategory;
    plugin.displayOn = WPlugin::displayOnMask(config.displayOn);
    plugin.keepAlive = config.keepAlive;
    plugin.script = config.script;
    plugin.interpreter = caseName(interpreter);
    plugin.queryKeywords = config.queryKeywords;
    // `plugin.prefsJSON` is both input and target: it must still hold the stored settings here,
    // and it is read before the assignment replaces it.
    plugin.prefsJSON = prefItemsJSONText(carriedOverSettings(config.preferences, plugin.prefsJSON));
    plugin.folder = folderPath;
}

}  // namespace

std::optional<PluginConfig> WPlugin::configFromManifest(const QByteArray& bytes) {
    const QByteArray text = asUTF8(bytes);
    logVerbose(QStringLiteral("config.json bytes: ") + QString::number(text.size()));
    auto config = PluginConfig::fromJSONText(text);
    if (!config) logError(QStringLiteral("Invalid config."));
    return config;
}

std::optional<PluginConfig> WPlugin::loadConfig(const QString& folderPath) {
    const QString configPath = folderPath + QStringLiteral("/config.json");
    // Only a regular file inside the folder, of manifest size: a link may lead
    // to a FIFO that never ends, a device, or another program's file.
    const std::optional<QString> resolved = PluginSandbox::resolve(QStringLiteral("config.json"), folderPath);
    // A refused path and a failed read both end as absent bytes and share the error below.
    const std::optional<QByteArray> bytes =
        resolved ? readPluginFile(*resolved, PluginFileKind::manifest, QString()) : std::nullopt;
    if (!bytes) {
        logError(QStringLiteral("Can't read config file: ") + configPath);
        return std::nullopt;
    }
    auto config = configFromManifest(*bytes);
    if (!config) return std::nullopt;
    // The file found is entered by its bare name, relative to the folder like one named in the
    // manifest. A name given there is kept, even if its file is missing.
    if (!config->icon) config->icon = iconFileIn(folderPath, QStringLiteral("icon"));
    if (!config->menuBarIcon) config->menuBarIcon = iconFileIn(folderPath, QStringLiteral("menuBarIcon"));
    return config;
}

std::optional<Interpreter> WPlugin::loadInterpreter(const PluginConfig& config) {
    auto interpreter = enumFromCaseName<Interpreter>(config.interpreter.value_or(QString()));
    // An unknown interpreter name is treated like a missing one: the script's extension decides.
    if (!interpreter) interpreter = forScript(config.script);
    if (interpreter) logDebug(QStringLiteral("Interpreter: ") + caseName(*interpreter));
    return interpreter;
}

qint64 WPlugin::displayOnMask(const QStringList& displayOn) {
    qint64 bits = 0;
    for (const QString& word : displayOn) {
        // Words that name no surface are skipped without an error, so a list of unknown words only
        // gives 0.
        if (const auto surface = enumFromCaseName<Surface>(word.toLower())) bits = withSurface(bits, *surface);
    }
    return bits;
}

std::optional<WPlugin> WPlugin::createOrUpdate(const QString& folderPath, const FirstInstallPolicy& policy) {
    // The manifest is read before the lock is taken, so other users of the connection do not wait
    // for this file.
    const auto config = loadConfig(folderPath);
    if (!config) {
        logError(QStringLiteral("Can't load config from path: ") + folderPath);
        sendStoreEvent(StoreEvent::pluginCantLoadConfig);
        return std::nullopt;
    }

    // Filled only after a successful write, so every failure below returns nothing.
    std::optional<WPlugin> result;
    // Under the connection lock, so a concurrent reload of the same plugin cannot
    // slip a row in between the lookup and the write.
    try {
        MainDB::shared().access([&](SQLite::Database&) {
            const auto stored = findOne({.where = col(u"identifier") == config->identifier});
            // Starting from the stored row is what preserves the key and the user's choices;
            // `copyManifest` then changes only the manifest's fields.
            WPlugin plugin = stored.value_or(WPlugin());
            if (!stored) {
                // Set ahead of `policy.apply` so that the policy sees them on the new record;
                // `copyManifest` assigns both again later. A stored plugin skips this block, so an
                // update does not reset the user's choices.
                plugin.identifier = config->identifier;
                plugin.displayOn = displayOnMask(config->displayOn);
                policy.apply(plugin);
            }
            const auto interpreter = loadInterpreter(*config);
            if (!interpreter) {
                logError(QStringLiteral("Can't find interpreter for config: ") +
                         config->interpreter.value_or(QString()) + QStringLiteral(" scriptPath: ") + config->script);
                // Leaves only the lambda, before anything is written; a stored row stays as it
                // was.
                return;
            }
            copyManifest(*config, *interpreter, folderPath, plugin);
            // The record is moved out only once the write has used it.
            if (insertOrReplace({plugin})) result = std::move(plugin);
        });
    } catch (const std::exception& error) {
        logError(QStringLiteral("Error: ") + QString::fromUtf8(error.what()));
    }
    return result;
}
