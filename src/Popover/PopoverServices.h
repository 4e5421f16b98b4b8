#pragma once
// What the popovers use from the rest of the application, handed to every
// popover and on to its pages and rows. The application's set is live(), made
// by the wiring; tests build one of their own and leave out what they do not use.
#include <QAction>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "Extension/VxColor.h"
#include "MenuBar/PluginContextMenu.h"
#include "Plugin/SurfaceData/PopOver.h"
#include "Util/Rx/Observable.h"

class ImageCache;
class NotificationCenter;
class PictureDecodePool;
class PopUpImageLoader;
class WebPageViewMaker;
class WebViewCacheService;

// What a web page does outside itself.
struct WebPageActions {
    std::function<void(const QString& text)> copyText;
    std::function<bool(const QUrl& url)> openURL;
    std::function<void(const QString& text)> showToast;
};

struct PopoverServices {
    // A plugin's current popover content; nothing when it has none.
    std::function<std::optional<SurfaceData::PopOver>(const QString& identifier)> content;
    // The identifier of each plugin whose popover content changed.
    rx::Observable<QString> popoverUpdated = rx::Observable<QString>::empty();
    // A plugin-supplied path as a file inside the plugin's folder; nothing for one outside it.
    std::function<std::optional<QString>(const QString& path, const QString& identifier)> sandboxed;
    // Reloads the plugin and runs it again; completes once the run is queued.
    std::function<rx::Observable<rx::Unit>(const QString& identifier)> reloadPlugin;
    // The dark-mode flag now and at every switch.
    rx::Observable<bool> darkMode = rx::Observable<bool>::empty();
    // The appearance now, read by the toolbars and row placeholders as they are drawn.
    std::function<Appearance()> appearance = [] { return Appearance::light; };
    // The plugin's menu entries for a page's more menu.
    PluginMenuEntries pluginMenuItems;
    WebPageActions webPageActions;
    // The application's stored images, the row pictures, the web pages kept
    // between openings and the maker of web views.
    ImageCache* imageCache = nullptr;
    PopUpImageLoader* rowImages = nullptr;
    WebViewCacheService* webPages = nullptr;
    WebPageViewMaker* webViews = nullptr;
    // Where copied files are decoded; none: they are not shown. (The clipboard's pictures
    // are decoded on the image cache's picture pool.)
    PictureDecodePool* pictureDecoding = nullptr;
    // Told of row clicks, switch changes and the popover's showing and closing; none: nobody is.
    NotificationCenter* notifications = nullptr;

    static std::shared_ptr<const PopoverServices> live();
};
