#include "Plugin/PluginSandbox.h"

#include <QDir>
#include <QFileInfo>

#include "Util/Log.h"

namespace {

// Resolves `path` like the file system would: symlinks of every existing
// prefix followed, "." dropped, ".." taken after the link before it resolved.
// Components that do not exist are joined as written.
std::optional<QString> resolveOnDisk(const QString& path) {
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    QString resolved = QStringLiteral("/");
    for (const QString& component : components) {
        if (component == u".") continue;
        if (component == u"..") {
            resolved = QFileInfo(resolved).path();
            continue;
        }
        const QString next = resolved.endsWith(u'/') ? resolved + component : resolved + u'/' + component;
        const QFileInfo info(next);
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty()) {
            resolved = canonical;
        } else if (info.isSymLink()) {
            // A dangling link names a target that could be created outside later.
            return std::nullopt;
        } else {
            resolved = next;
        }
    }
    return resolved;
}

bool isInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

}  // namespace

namespace PluginSandbox {

std::optional<QString> resolve(const QString& path, const QString& pluginFolder) {
    if (pluginFolder.isEmpty() || path.contains(QChar(u'\0'))) return std::nullopt;
    const QString folder = QFileInfo(pluginFolder).canonicalFilePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return std::nullopt;

    const QString full = QDir::isAbsolutePath(path) ? path : pluginFolder + u'/' + path;
    const std::optional<QString> resolved = resolveOnDisk(full);
    if (!resolved || !isInside(*resolved, folder)) {
        logDebug(QStringLiteral("Path is outside sandbox. path:") + path);
        return std::nullopt;
    }
    return resolved;
}

}  // namespace PluginSandbox
