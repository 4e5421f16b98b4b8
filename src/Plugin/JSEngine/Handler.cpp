/*
 * Turns module names into the global names scripts see, and finds a module's row in the table by
 * its exact name.
 */
#include "Plugin/JSEngine/Handler.h"

#include "Plugin/JSEngine/ModuleTable.h"

QString camelCasedModuleName(const QString& name) {
    const QStringList pieces = name.toLower().split(u'-', Qt::SkipEmptyParts);
    QString result;
    for (const QString& piece : pieces) {
        result += result.isEmpty() ? piece : piece.left(1).toUpper() + piece.mid(1);
    }
    return result;
}

QString HandlerType::globalName() const {
    return bindsUnderOwnName ? name : QStringLiteral("_") + camelCasedModuleName(name);
}

const HandlerType* ModuleTable::handlerType(const QString& name) const {
    for (const HandlerType& type : handlerTypes) {
        // The pointer leads into handlerTypes itself, so it is good only while that row stays in
        // place.
        if (type.name == name) return &type;
    }
    return nullptr;
}
