/*
 * Loads a whole file and decodes its bytes to a string. A path starting with ":/" is opened
 * through Qt's resource system, any other goes through readPluginFile; when either fails, the
 * result is empty and the reason goes to `errorText` if the caller passed one.
 */
#include "Plugin/JSEngine/ScriptText.h"

#include <QFile>
#include <QStringDecoder>

#include "Util/PluginFile.h"

namespace {

QString refusalText(FileRefusal refusal, const QString& path) {
    switch (refusal) {
        case FileRefusal::missing: return QStringLiteral("No such file: ") + path;
        case FileRefusal::notRegular: return QStringLiteral("Not a regular file: ") + path;
        case FileRefusal::tooLarge:
            return QStringLiteral("The script is larger than %1 MiB: ")
                       .arg(pluginFileLimit(PluginFileKind::script) / kMiB) +
                   path;
        case FileRefusal::unreadable: break;
    }
    return QStringLiteral("Failed to read: ") + path;
}

std::optional<QByteArray> scriptBytes(const QString& path, QString* errorText, const QString& identifier) {
    if (path.startsWith(QLatin1String(":/"))) {
        QFile resource(path);
        if (resource.open(QIODevice::ReadOnly)) return resource.readAll();
        if (errorText != nullptr) *errorText = resource.errorString();
        return std::nullopt;
    }
    // Set beforehand so that refusalText has a defined reason even if the read fails without
    // giving one.
    FileRefusal refusal = FileRefusal::unreadable;
    std::optional<QByteArray> bytes = readPluginFile(path, PluginFileKind::script, identifier, &refusal);
    if (!bytes && errorText != nullptr) *errorText = refusalText(refusal, path);
    return bytes;
}

}  // namespace

std::optional<QString> readScriptText(const QString& path, QString* errorText, const QString& identifier) {
    const std::optional<QByteArray> bytes = scriptBytes(path, errorText, identifier);
    if (!bytes) return std::nullopt;
    // Only a byte-order mark is looked for: FF FE 41 00 decodes as UTF-16LE to "A", the mark
    // itself being dropped by the decoder.
    const auto encoding = QStringConverter::encodingForData(*bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decoder(encoding);
    return QString(decoder(*bytes));
}
