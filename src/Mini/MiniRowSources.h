#pragma once
// What a row reads from outside the mini window: whether its plugin has popover
// content (and when that changes), the images the clipboard history stored, and
// the plugins' icons as the rows read them.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "Service/PluginIconCache.h"
#include "Util/Rx/Observable.h"

struct MiniRowSources {
    // Identifiers whose popover content changed, published on the thread that changed it.
    rx::Observable<QString> popoverUpdated;
    std::function<bool(const QString& identifier)> hasPopover;
    std::function<std::optional<QImage>(const QString& key)> cachedImage;
    std::function<QString(const QString& key)> cachedImagePath;
    // Kept for every row made with these sources.
    std::shared_ptr<PluginIconCache> pluginIcons;

    // The application's services, as its wiring hands them out; made once.
    static std::shared_ptr<const MiniRowSources> live();
};
