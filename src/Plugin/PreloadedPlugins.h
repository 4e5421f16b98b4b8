#pragma once
// The plugins that ship with the application, installed on a brand-new
// install and after an upgrade. The archive is unpacked into a hidden staging
// folder of the plugins folder and each plugin folder is renamed in only when
// nothing of its name is there, so a user's folder is never touched and a run
// cut short anywhere is finished alike by the next one. `installedList.json`
// in the plugins folder names the preloaded plugins of the last installation.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace PreloadedPlugins {

// Points reached during an installation, in this order (moved in once per plugin).
enum class Step { unpacked, movedIn, listSaved };

struct Installation {
    QString archive;        // the zip of plugin folders; a Qt resource path works too
    QString pluginsFolder;  // exists
    // Told of each step reached; lets a caller watch (or a test cut the run short).
    std::function<void(Step)> reached;
};

// Installs what is missing: on a first install (no list yet) every plugin of
// the archive; after that, the preloaded plugins still installed (a folder of
// theirs is never replaced) and those new to the list, so a plugin the user
// removed stays removed. Gives the identifiers of the shipped plugins due,
// or nothing when it failed (logged, usage event sent, nothing changed).
std::optional<QStringList> install(const Installation& installation);

// The identifier of the plugin in `folder` (from its config.json), or nothing (logged).
std::optional<QString> identifier(const QString& folder);

// The list file's content, or nothing when it is no object with an "installedList" list of texts.
std::optional<QStringList> decodeInstalledList(const QByteArray& json);
// Replaces installedList.json in `pluginsFolder` in one step; logs the outcome.
void saveToInstalledList(const QStringList& installedIdentifiers, const QString& pluginsFolder);

inline constexpr const char* kListFileName = "installedList.json";

}  // namespace PreloadedPlugins
