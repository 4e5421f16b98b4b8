#pragma once
// The stored record of one installed plugin: what its manifest said when its
// folder was last read, and what the user chose (enabled, category, surfaces,
// settings values). Found by `identifier` everywhere but in the database.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "DataModel/Category.h"
#include "DataModel/DBTable.h"
#include "DataModel/FirstInstallPolicy.h"
#include "Plugin/Interpreter.h"
#include "Plugin/PluginConfig.h"
#include "Util/Path.h"
#include "Util/PluginFile.h"
#include "Util/Rx/Observable.h"

struct Output;

struct WPlugin : DBTable<WPlugin> {
    std::optional<qint64> dbID;  // assigned by the database on first insert, never reused
    QString name;
    QString version;
    QString downloadURL;
    QString configURL;
    QString identifier;
    std::optional<QString> createdBy;
    std::optional<QString> website;
    std::optional<QString> pluginDescription;
    std::optional<QString> icon;         // relative to `folder`
    std::optional<QString> menuBarIcon;  // relative to `folder`
    std::optional<QString> autoRun;
    std::optional<QString> defaultCategory;
    std::optional<QString> category;  // the user's choice, a Category case name
    qint64 displayOn = 0;             // Surface bits the manifest offers
    bool keepAlive = true;
    QStringList queryKeywords;
    QString script = QStringLiteral("script.js");
    QString interpreter;
    std::optional<QString> prefsJSON;  // the settings with the user's values, a JSON array text
    std::optional<double> lastRunTime;
    bool enabled = false;
    QString folder;  // absolute path of the plugin folder
    std::optional<QString> errorMessage;
    qint64 selectedOn = 0;  // Surface bits the user has the plugin shown on

    static const DBColumnList<WPlugin>& columns();

    // "dbID: Optional(7) plugin identifier: <identifier>", or "dbID: nil ..." before it is stored.
    QString description() const;

    // The stored category, else the manifest's default category, else fav.
    Category resolvedCategory() const;

    // The bytes of the icon file, read anew each time; nothing when no icon is
    // set, or the file is missing, unreadable, outside the plugin folder, not a
    // regular file or over the icon limit (Util/PluginFile.h). A refused file is
    // named in one line of the plugin's log.
    std::optional<QByteArray> iconImageData() const;

    // The first entry of the folder named readme.md or readme.markdown in any
    // letter case, hidden entries and entries leading outside the folder skipped.
    std::optional<Path> readmeFile() const;

    // The folder's manifest, with `icon` and `menuBarIcon` filled from icon files
    // in the folder when the manifest names none.
    static std::optional<PluginConfig> loadConfig(const QString& folderPath);
    // A manifest's bytes read elsewhere (a package not unpacked yet): the folder's icons are not looked for.
    static std::optional<PluginConfig> configFromManifest(const QByteArray& bytes);
    // A manifest is a few kilobytes; anything larger is not one.
    static constexpr qint64 kMaxManifestSize = pluginFileLimit(PluginFileKind::manifest);
    // The manifest's "interpreter" when it names one exactly, else the script's extension.
    static std::optional<Interpreter> loadInterpreter(const PluginConfig& config);
    // The manifest's "displayOn" words, in any letter case, as Surface bits.
    static qint64 displayOnMask(const QStringList& displayOn);

    // Brings the plugin's row up to date with its folder's manifest and stores
    // it. A stored row keeps its key, enabled, selectedOn, category and settings
    // values; a new one gets the first-install policy. Nothing, and no row
    // written, when the manifest or the interpreter is unusable or storing fails.
    static std::optional<WPlugin> createOrUpdate(const QString& folderPath, const FirstInstallPolicy& policy = {});

    // Runs the entry script with these arguments (Service/ScriptRunner.h).
    rx::Observable<Output> run(const QStringList& arguments) const;
};

using WPluginRef = std::shared_ptr<WPlugin>;
