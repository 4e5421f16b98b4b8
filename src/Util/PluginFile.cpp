#include "Util/PluginFile.h"

#include "Util/Log.h"

namespace {

QString kindName(PluginFileKind kind) {
    switch (kind) {
        case PluginFileKind::manifest: return QStringLiteral("manifest");
        case PluginFileKind::script: return QStringLiteral("script");
        case PluginFileKind::json: return QStringLiteral("JSON file");
        case PluginFileKind::icon: return QStringLiteral("icon");
        case PluginFileKind::menuBarIcon: return QStringLiteral("menu bar icon");
        case PluginFileKind::picture: return QStringLiteral("picture");
        case PluginFileKind::readme: return QStringLiteral("readme");
        case PluginFileKind::localeTable: return QStringLiteral("locale file");
    }
    return {};
}

}  // namespace

std::optional<QByteArray> readPluginFile(const QString& path, PluginFileKind kind, const QString& identifier,
                                         FileRefusal* refusal) {
    FileRefusal why = FileRefusal::unreadable;
    std::optional<QByteArray> content = readRegularFile(path, pluginFileLimit(kind), &why);
    if (content) return content;
    if (refusal != nullptr) *refusal = why;
    if (why == FileRefusal::notRegular || why == FileRefusal::tooLarge) {
        const QString reason =
            why == FileRefusal::notRegular ? QStringLiteral("not a regular file") : QStringLiteral("too large");
        pluginError(QStringLiteral("Refused the %1 %2: %3; a plugin's %1 must be a regular file of at most %4 MiB.")
                        .arg(kindName(kind), path, reason)
                        .arg(pluginFileLimit(kind) / kMiB),
                    identifier);
    }
    return std::nullopt;
}
