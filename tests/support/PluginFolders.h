#pragma once
// Plugin folders made on the fly: a manifest and a few files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Writes `contents` to `path`, making its folders; true on success.
inline bool writeFile(const QString& path, const QByteArray& contents = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The folder `parent/name` holding `manifest` as config.json and empty `files`.
inline QString makePluginFolder(const QString& parent, const QString& name, const QByteArray& manifest,
                                const QStringList& files = {}) {
    const QString folder = parent + '/' + name;
    QDir().mkpath(folder);
    writeFile(folder + "/config.json", manifest);
    for (const QString& file : files) writeFile(folder + '/' + file);
    return folder;
}
