/*
 * Maps a plugin record to its table row and works out what is derived from it: the category to
 * show, the icon's bytes and the readme file. Both file lookups pass the name through
 * `PluginSandbox::resolve` with `folder`, and a name it refuses yields no file. Nothing is cached,
 * so each call looks at the disk again.
 */
#include "DataModel/WPlugin.h"

#include <QDir>
#include <QFileInfo>

#include "Plugin/PluginSandbox.h"
#include "Util/PluginFile.h"

const DBColumnList<WPlugin>& WPlugin::columns() {
    // `identifier` is unique beside the primary key, so one plugin cannot occupy two rows.
    static const DBColumnList<WPlugin> list{"WPlugin",
                                            {
                                                dbColumn("dbID", &WPlugin::dbID, DBConstraint::primaryKey),
                                                dbColumn("name", &WPlugin::name),
                                                dbColumn("version", &WPlugin::version),
                                                dbColumn("identifier", &WPlugin::identifier, DBConstraint::unique),
                                                dbColumn("createdBy", &WPlugin::createdBy),
                                                dbColumn("website", &WPlugin::website),
                                                dbColumn("downloadURL", &WPlugin::downloadURL),
                                                dbColumn("configURL", &WPlugin::configURL),
                                                dbColumn("pluginDescription", &WPlugin::pluginDescription),
                                                dbColumn("icon", &WPlugin::icon),
                                                dbColumn("menuBarIcon", &WPlugin::menuBarIcon),
                                                dbColumn("autoRun", &WPlugin::autoRun),
                                                dbColumn("defaultCategory", &WPlugin::defaultCategory),
                                                dbColumn("category", &WPlugin::category),
                                                dbColumn("displayOn", &WPlugin::displayOn),
                                                dbColumn("keepAlive", &WPlugin::keepAlive),
                                                dbColumn("queryKeywords", &WPlugin::queryKeywords),
                                                dbColumn("script", &WPlugin::script),
                                                dbColumn("interpreter", &WPlugin::interpreter),
                                                dbColumn("prefsJSON", &WPlugin::prefsJSON),
                                                dbColumn("selectedOn", &WPlugin::selectedOn),
                                                dbColumn("lastRunTime", &WPlugin::lastRunTime),
                                                dbColumn("enabled", &WPlugin::enabled),
                                                dbColumn("folder", &WPlugin::folder),
                                                dbColumn("errorMessage", &WPlugin::errorMessage),
                                            }};
    return list;
}

QString WPlugin::description() const {
    const QString key = dbID ? QStringLiteral("Optional(%1)").arg(*dbID) : QStringLiteral("nil");
    return QStringLiteral("dbID: ") + key + QStringLiteral(" plugin identifier: ") + identifier;
}

Category WPlugin::resolvedCategory() const {
    // An empty stored category counts as no choice and falls through to the manifest's default.
    if (category && !category->isEmpty()) return categoryNamed(*category);
    return categoryNamed(defaultCategory.value_or(QString()));
}

std::optional<QByteArray> WPlugin::iconImageData() const {
    // Having no icon is normal and stays silent; only an icon that is named but refused is logged.
    if (!icon || icon->isEmpty()) return std::nullopt;
    const auto path = PluginSandbox::resolve(*icon, folder);
    if (!path) {
        logPluginFileOutsideFolder(PluginFileKind::icon, *icon, identifier);
        return std::nullopt;
    }
    // Reads the resolved path, not the name from the manifest, so the file opened is the one that
    // was checked.
    return readPluginFile(*path, PluginFileKind::icon, identifier);
}

std::optional<Path> WPlugin::readmeFile() const {
    for (const Path& entry : Path(folder).children()) {
        // Only the comparison uses lower case: "README.md" matches, and the returned path keeps
        // its spelling.
        const QString name = QFileInfo(entry.string()).fileName().toLower();
        if (name != QStringLiteral("readme.md") && name != QStringLiteral("readme.markdown")) continue;
        // Resolves the name as spelled on disk, since the lower-case form may not exist on a
        // case-sensitive file system. A refused entry does not end the search; a later match can
        // still be returned.
        if (PluginSandbox::resolve(QFileInfo(entry.string()).fileName(), folder)) return entry;
    }
    return std::nullopt;
}
