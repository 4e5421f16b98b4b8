#include "Plugin/Interpreter.h"

#include <QFileInfo>
#include <QHash>

#include "Util/Log.h"

std::optional<Interpreter> forScript(const QString& path) {
    static const QHash<QString, Interpreter> interpreterByExtension{
        {QStringLiteral("rb"), Interpreter::ruby},       {QStringLiteral("py"), Interpreter::python},
        {QStringLiteral("sh"), Interpreter::shell},      {QStringLiteral("scpt"), Interpreter::osascript},
        {QStringLiteral("js"), Interpreter::javascript},
    };
    const QString extension = QFileInfo(path).suffix();
    const auto found = interpreterByExtension.constFind(extension);
    if (found != interpreterByExtension.constEnd()) return *found;
    logError(QStringLiteral("Can't find default interpreter for ") + extension +
             QStringLiteral(", please specify one in the config file."));
    return std::nullopt;
}
