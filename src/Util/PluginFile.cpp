/*
 * Reads plugin files within a size limit set by their kind and words the refusals for the plugin
 * log. readPluginFile() leaves the checks to readRegularFile() and passes the reason on to the
 * caller; the two log functions can also be called for refusals decided elsewhere, and all
 * messages end up in logPluginFileRefusal().
 */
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
    // Reached only by a value outside the listed kinds; a new kind needs its own case above.
    return {};
}

}  // namespace

std::optional<QByteArray> readPluginFile(const QString& path, PluginFileKind kind, const QString& identifier,
                                         FileRefusal* refusal) {
    FileRefusal why = FileRefusal::unreadable;
    std::optional<QByteArray> content = readRegularFile(path, pluginFileLimit(kind), &why);
    if (content) return content;
    // Filled for every refusal, including those that are not logged below.
    if (refusal != nullptr) *refusal = why;
    if (refusalTold(why)) {
        // Any logged reason other than notRegular reads as "too large", so a further one needs its
        // own text here.
        const QString reason =
            why == FileRefusal::notRegular ? QStringLiteral("not a regular file") : QStringLiteral("too large");
        logPluginFileRefusal(kind, path,
                             QStringLiteral("%1; a plugin's %2 must be a regular file of at most %3 MiB")
                                 .arg(reason, kindName(kind))
                                 .arg(pluginFileLimit(kind) / kMiB),
                             identifier);
    }
    return std::nullopt;
}

void logPluginFileRefusal(PluginFileKind kind, const QString& path, const QString& why, const QString& identifier) {
    // A reason may already end its sentence (the picture decoder's do).
    const QString end = why.endsWith(u'.') ? QString() : QStringLiteral(".");
    // All four texts go in with one arg() call, so a "%1" inside a path or reason is not replaced.
    pluginError(QStringLiteral("Refused the %1 %2: %3%4").arg(kindName(kind), path, why, end), identifier);
}

void logPluginFileOutsideFolder(PluginFileKind kind, const QString& path, const QString& identifier) {
    logPluginFileRefusal(kind, path, QStringLiteral("it leads out of the plugin's folder"), identifier);
}
