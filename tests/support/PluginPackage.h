#pragma once
// Package files of shell plugins, as a download or a file manager would hand them over.
#include <QFile>
#include <QString>

#include "support/PluginServiceFixture.h"
#include "support/ZipBuilder.h"

// Writes a package of a shell plugin with that identifier and version to `path`; gives its bytes.
inline QByteArray writePluginPackage(const QString& path, const QString& identifier, const QString& version = "1.0") {
    {
        ZipBuilder zip(path);
        zip.file(identifier + "/config.json", manifest(identifier, {{"version", version.toStdString()}}))
            .file(identifier + "/index.sh", "echo '{}'", 0755);
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
