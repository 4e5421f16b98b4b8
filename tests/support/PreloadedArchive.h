#pragma once
// Archives of preloaded plugins for tests, and snapshots of a plugins folder
// to compare the outcome of two runs.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

#include "support/ZipBuilder.h"

// One archive folder: its name and the identifier its manifest names (an
// empty identifier makes a manifest that cannot be read).
struct PreloadedFolder {
    QString name;
    QString identifier;
};

inline QByteArray preloadedManifest(const QString& identifier) {
    if (identifier.isEmpty()) return "{ not json";
    return QStringLiteral(R"({"name": "%1", "version": "2.0", "identifier": "%1", "script": "index.js"})")
        .arg(identifier)
        .toUtf8();
}

inline void writePreloadedArchive(const QString& path, const QList<PreloadedFolder>& folders) {
    ZipBuilder zip(path);
    for (const PreloadedFolder& folder : folders) {
        zip.file(folder.name + "/config.json", preloadedManifest(folder.identifier));
        zip.file(folder.name + "/index.js", "// shipped " + folder.name.toUtf8());
    }
}

// A plugin folder the user has: its index.js says so.
inline void writeUserPlugin(const QString& pluginsFolder, const PreloadedFolder& folder) {
    QDir().mkpath(pluginsFolder + '/' + folder.name);
    QFile manifest(pluginsFolder + '/' + folder.name + "/config.json");
    manifest.open(QIODevice::WriteOnly);
    manifest.write(preloadedManifest(folder.identifier));
    QFile script(pluginsFolder + '/' + folder.name + "/index.js");
    script.open(QIODevice::WriteOnly);
    script.write("// the user's own " + folder.name.toUtf8());
}

// Every entry below `folder` (hidden ones too) with a file's content.
inline QMap<QString, QByteArray> folderSnapshot(const QString& folder) {
    QMap<QString, QByteArray> snapshot;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        QFile file(path);
        snapshot.insert(QDir(folder).relativeFilePath(path),
                        entries.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return snapshot;
}

// The folders of `folder` (hidden ones too), in name order.
inline QStringList entryNames(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
