#pragma once
// One row of a popover list: what its cell shows and what a click or a switch
// change reports. Made once from the plugin's item, never changed after.
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "Plugin/SurfaceData/PopOverItem.h"

struct VxPopUpCellModel {
    // A plugin-supplied path as a file inside the plugin's folder; nothing for one outside it.
    using Sandboxed = std::function<std::optional<QString>(const QString& path, const QString& pluginIdentifier)>;

    QString pluginIdentifier;
    QString uniqueID;    // reported on a click
    QString acUniqueID;  // the accessory's, reported on a switch change; empty without accessory
    QString onClickID;
    QString title;                 // on one line: each line break is a space
    std::optional<QUrl> imageURL;  // image rows whose location resolved
    SurfaceData::PopOverItemDisplay displayStyle;

    static VxPopUpCellModel make(const SurfaceData::PopOverItem& item, const QString& pluginIdentifier,
                                 const Sandboxed& sandboxed);

    // Where an image row's picture comes from: an http or https address, or a
    // file inside the plugin's folder as `sandboxed` finds it. Nothing for anything
    // else; a path leading out of the folder is told in the plugin's log.
    static std::optional<QUrl> resolveImageURL(const QString& location, const QString& pluginIdentifier,
                                               const Sandboxed& sandboxed);
};
