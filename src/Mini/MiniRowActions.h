#pragma once
// What a row's built-in action does outside the mini window: the clipboard, the
// toast, the browser and the launched application. Every row is handed its set
// (the application's is live(), made by the wiring), so tests never open a
// browser or touch the real clipboard.
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "DataModel/WPasteboard.h"
#include "MenuBar/PluginContextMenu.h"
#include "Service/SearchEngine.h"
#include "Util/AppSearch/MDSearchItem.h"

class NotificationCenter;

struct MiniRowActions {
    std::function<void(const QString& text)> copyText;
    std::function<void(const QString& text)> showToast;
    std::function<void(const QUrl& url)> openURL;
    // Launches the application or opens the settings panel; false when that failed.
    std::function<bool(const MDSearchItem& item)> launch;
    std::function<void(const SearchItem& item)> webSearch;
    // Writes the entries back to the clipboard and pastes them into the focused application.
    std::function<void(const QList<WPasteboard>& items)> paste;
    // A plugin row's context-menu entries.
    PluginMenuEntries pluginMenuItems;
    // Told of a row's switch turned, for its plugin.
    NotificationCenter& notifications;

    // The application's services; made once.
    static std::shared_ptr<const MiniRowActions> live();
};
