#pragma once
// What a verified package holds: its manifest's name, identifier and version,
// the installed version it would replace, and, once unpacked, where.
#include <QString>
#include <QTemporaryDir>
#include <memory>

struct VerifyInfo {
    bool exsits = false;  // a plugin with the package's identifier is installed
    QString name;
    QString identifier;
    QString newVersion;
    QString oldVersion;    // empty when none is installed
    QString pluginFolder;  // the unpacked plugin folder, inside `unpackFolder`; empty before unpacking
    // The private folder the package was unpacked into; removed with the last copy
    // of this record, so an install that ends or is cancelled leaves nothing behind.
    std::shared_ptr<const QTemporaryDir> unpackFolder;
};
