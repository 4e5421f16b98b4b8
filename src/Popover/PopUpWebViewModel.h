#pragma once
// The state of a web popover page: the plugin it belongs to, the address it
// loads, the colours and size the plugin asked for, and the load state.
// Main thread.
#include <QColor>
#include <QSizeF>
#include <QVariant>
#include <optional>

#include "DataModel/Category.h"
#include "Popover/WebViewState.h"
#include "Popover/WebViewURL.h"
#include "Util/Rx/Relay.h"

class PopUpWebViewModel {
  public:
    QString pluginIdentifier;
    QString pluginName;
    QString pluginFolder;
    QSizeF preferSize;
    Category category = Category::unknown;
    // Kept for the popup's sake; the more menu does not depend on it.
    bool shouldShowPluginOptions = false;
    // The page's own background, found after each finished load.
    rx::Relay<std::optional<QColor>> autoBackgroundColor;
    std::optional<QColor> backgroundColor;
    double backgroundAlpha = 1.0;
    std::optional<QColor> foregroundColor;
    double foregroundAlpha = 1.0;
    std::optional<WebViewURL> url;
    bool hideToolBar = false;
    rx::Relay<WebViewState> state{WebViewState::standby};

    // Resolves the plugin's address text into `url` and returns it. Remote is
    // http or https with a host; any other text that begins with "http" is no
    // address at all. Everything else is a path that must resolve inside
    // `pluginFolder` (symlinks followed); a path outside it gives nothing.
    std::optional<WebViewURL> updateURL(const QString& text);

    // The page size for the size the plugin asked for: each side at most 800,
    // the width at least 160 and the height at least 100. Nothing for the zero
    // size (the page keeps its own).
    static std::optional<QSize> pageSize(const QSizeF& asked);
    // True when the colour is light: brightness above 125 of 255.
    static bool highContrastStyleToUseOnColor(const QColor& color);
    // The colour of a computed "background-color" answer: rgb(r, g, b), or
    // rgba(r, g, b, a) read at full opacity. rgba(0, 0, 0, 0) (no background)
    // and anything else give nothing.
    static std::optional<QColor> backgroundColorFromComputedStyle(const QVariant& reply);
};
