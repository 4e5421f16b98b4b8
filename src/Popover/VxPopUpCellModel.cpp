/*
 * Turns a plugin's item into the row model its cell shows, and settles where an image row's
 * picture comes from. A picture that cannot be resolved leaves the address empty and the row is
 * still made.
 */
#include "Popover/VxPopUpCellModel.h"

#include <QFileInfo>

#include "Util/Log.h"
#include "Util/PluginFile.h"
#include "Util/Whitespace.h"

VxPopUpCellModel VxPopUpCellModel::make(const SurfaceData::PopOverItem& item, const QString& pluginIdentifier,
                                        const Sandboxed& sandboxed) {
    VxPopUpCellModel model;
    model.pluginIdentifier = pluginIdentifier;
    model.uniqueID = item.uniqueID;
    // Empty both without an accessory and for an accessory that has no identifier.
    model.acUniqueID = item.accessory ? item.accessory->uniqueID.value_or(QString()) : QString();
    model.onClickID = item.onClickID;
    model.title = onOneLine(item.title);
    model.displayStyle = item.display();
    // Only logged: the row is made all the same, with an empty identifier.
    if (model.uniqueID.isEmpty()) logError(QStringLiteral("invalid uniqueID"));
    if (model.displayStyle.kind == SurfaceData::PopOverItemDisplay::Kind::mainImage) {
        model.imageURL = resolveImageURL(model.displayStyle.url, pluginIdentifier, sandboxed);
    }
    return model;
}

std::optional<QUrl> VxPopUpCellModel::resolveImageURL(const QString& location, const QString& pluginIdentifier,
                                                      const Sandboxed& sandboxed) {
    if (location.isEmpty()) return std::nullopt;
    // Case-sensitive on purpose: "HTTP..." is read as a file name.
    if (location.startsWith(QLatin1String("http"))) {
        const QUrl url(location, QUrl::StrictMode);
        const bool web = url.scheme() == u"http" || url.scheme() == u"https";
        if (url.isValid() && web && !url.host().isEmpty()) return url;
        return std::nullopt;
    }
    // Plugin-supplied paths never leave the plugin's folder.
    if (!sandboxed) return std::nullopt;
    // The callback decides which file the path means; its refusal is logged for the plugin, while
    // a missing file below is passed over silently.
    const std::optional<QString> path = sandboxed(location, pluginIdentifier);
    if (!path) {
        logPluginFileOutsideFolder(PluginFileKind::picture, location, pluginIdentifier);
        return std::nullopt;
    }
    // Whatever else is there (a FIFO, a folder) the loader refuses, telling the plugin.
    if (!QFileInfo::exists(*path)) return std::nullopt;
    return QUrl::fromLocalFile(*path);
}
