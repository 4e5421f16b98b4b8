/*
 * Loads a plugin's translation table once, while the module is constructed, and answers the
 * script's key lookups from memory afterwards. Loading runs as a chain: resolve the folder, ask
 * for the language, choose a file name, resolve that file, read it, parse it. A step that fails
 * returns early, so the module still exists and its lookups give undefined. The language is asked
 * for again on each script request, while the table stays with the one found at construction.
 */
#include "Plugin/JSEngine/Handler/i18nHandler.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include "Plugin/JSEngine/Handler/LocaleFileChoice.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/PluginSandbox.h"
#include "Util/Log.h"
#include "Util/PluginFile.h"

namespace {

// Nothing unless the document is an object whose values are all texts.
std::optional<QHash<QString, QString>> textTable(const QByteArray& document) {
    const QJsonDocument json = QJsonDocument::fromJson(document);
    // A parse error gives a null document, so this check turns away malformed text as well as
    // arrays.
    if (!json.isObject()) return std::nullopt;
    QHash<QString, QString> table;
    const QJsonObject object = json.object();
    for (auto member = object.begin(); member != object.end(); ++member) {
        // One wrong value rejects everything: {"a":"x","b":1} gives nothing, not a table holding
        // only "a".
        if (!member.value().isString()) return std::nullopt;
        table.insert(member.key(), member.value().toString());
    }
    return table;
}

}  // namespace

i18nHandler::i18nHandler(QString identifier, std::weak_ptr<JSEngine> engine,
                         const std::shared_ptr<const ModuleServices>& services)
    : ScriptModule(std::move(identifier), std::move(engine)), uiLanguages_(services->uiLanguages) {
    // Must follow the initialisation of uiLanguages_, which loadItems() reads through
    // currentLanguage().
    loadItems();
}

QString i18nHandler::currentLanguage() const {
    // Calling an empty std::function throws, so an unset one is replaced by an empty list.
    const QString language = localeLanguage(uiLanguages_ ? uiLanguages_() : QStringList());
    if (language.isEmpty()) logError(QStringLiteral("Failed to get current locale."));
    return language;
}

void i18nHandler::loadItems() {
    // Without an engine there is no folder, so the check below also covers the later use of
    // engine->cwd().
    const auto engine = this->engine();
    const std::optional<QString> folder =
        engine ? PluginSandbox::resolve(QStringLiteral("locales"), engine->cwd()) : std::nullopt;
    if (!folder) {
        pluginError(QStringLiteral("Invalid locales path."), identifier());
        return;
    }
    const QString language = currentLanguage();
    // Silent here because currentLanguage() has already logged the failure.
    if (language.isEmpty()) return;
    // FIFOs, devices and folders are listed too: one chosen by its name is refused with a reason.
    const QStringList names =
        QDir(*folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    pluginDebug(QStringLiteral("fileList: ") + names.join(QStringLiteral(", ")), identifier());
    const std::optional<QString> name = localeFileFor(language, names);
    if (!name) {
        pluginError(QStringLiteral("No json file found for current locale. lang:%1 path:%2.").arg(language, *folder),
                    identifier());
        return;
    }
    pluginInfo(QStringLiteral("json: %1 lang: %2").arg(*name, language), identifier());
    // The file itself may be a link out of the plugin folder.
    const std::optional<QString> path = PluginSandbox::resolve(*folder + QLatin1Char('/') + *name, engine->cwd());
    if (!path) {
        logPluginFileOutsideFolder(PluginFileKind::localeTable, *folder + QLatin1Char('/') + *name, identifier());
        return;
    }
    FileRefusal refusal = FileRefusal::unreadable;
    const std::optional<QByteArray> document =
        readPluginFile(*path, PluginFileKind::localeTable, identifier(), &refusal);
    if (!document) {
        if (!refusalTold(refusal)) pluginInfo(QStringLiteral("Failed to read json file."), identifier());
        return;
    }
    std::optional<QHash<QString, QString>> table = textTable(*document);
    if (!table) {
        pluginInfo(QStringLiteral("Failed to parse json from file."), identifier());
        return;
    }
    // Assigned only after all checks passed, so items_ never holds part of a file.
    items_ = std::move(*table);
}

std::optional<QString> i18nHandler::valueFor(const QString& key) const {
    const auto found = items_.constFind(key);
    // A key translated as "" counts as found and differs from a missing one.
    return found == items_.cend() ? std::nullopt : std::optional(*found);
}

std::span<const HostMethod<i18nHandler>> i18nHandler::methods() {
    // Static because makeHostObject() keeps pointers to these entries in the functions it creates.
    static const HostMethod<i18nHandler> table[] = {
        {"getValueFor",
         [](i18nHandler& self, ScriptCall& call) {
             // Reading the argument can raise a script exception; the lookup is then skipped and
             // undefined returned.
             const QString key = call.string(0);
             const std::optional<QString> value = call.threw() ? std::nullopt : self.valueFor(key);
             return value ? call.value(*value) : call.undefined();
         }},
        {"_currentLanguage", [](i18nHandler& self, ScriptCall& call) { return call.value(self.currentLanguage()); }},
    };
    return table;
}
