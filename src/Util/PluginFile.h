#pragma once
// The files a plugin's folder supplies, each kind with its size limit. They are read
// only as regular files within the limit (Util/RegularFile.h): a FIFO, a device, a
// folder or an oversized file is refused unread, so that nothing a plugin ships can
// block a thread or fill the memory. The user's manual for plugin authors
// (docs/plugins.md) states the same limits.
#include <QByteArray>
#include <QString>
#include <optional>

#include "Util/RegularFile.h"

enum class PluginFileKind {
    manifest,     // config.json
    script,       // the entry script and the scripts it requires
    json,         // the JSON files a script requires
    icon,         // the manifest's "icon"
    menuBarIcon,  // the manifest's "menuBarIcon" and the icons a script sets
    picture,      // pictures of popover and launcher rows, and those a readme shows
    readme,       // readme.md and the pages it links to
    localeTable,  // a file of the "locales" folder
};

constexpr qint64 kMiB = 1024 * 1024;

constexpr qint64 pluginFileLimit(PluginFileKind kind) {
    switch (kind) {
        case PluginFileKind::manifest: return 1 * kMiB;
        case PluginFileKind::script:
        case PluginFileKind::json: return 16 * kMiB;
        case PluginFileKind::icon:
        case PluginFileKind::menuBarIcon:
        case PluginFileKind::picture: return 8 * kMiB;
        case PluginFileKind::readme: return 1 * kMiB;
        case PluginFileKind::localeTable: return 4 * kMiB;
    }
    return 0;
}

// Reads a file of a plugin's folder (a path already resolved inside it) whole. A file
// that is there but not a regular file, or over the kind's limit, is refused with one
// line in the plugin's log naming the kind and the limit; a missing or unreadable
// file only gives nothing (and `refusal` says which), for the caller to report.
std::optional<QByteArray> readPluginFile(const QString& path, PluginFileKind kind, const QString& identifier,
                                         FileRefusal* refusal = nullptr);

// Whether readPluginFile() has told the plugin's log of that refusal itself.
constexpr bool refusalTold(FileRefusal refusal) {
    return refusal == FileRefusal::notRegular || refusal == FileRefusal::tooLarge;
}

// The one line in the plugin's log that a file of that kind was refused (it leads out of the
// folder, or its content is no picture it may show), in the words of the reader's own refusals.
void logPluginFileRefusal(PluginFileKind kind, const QString& path, const QString& why, const QString& identifier);
// The refusal of a path that leads out of the plugin's folder.
void logPluginFileOutsideFolder(PluginFileKind kind, const QString& path, const QString& identifier);
