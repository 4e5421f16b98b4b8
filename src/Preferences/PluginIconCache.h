#pragma once
// The plugins' icons as the preference panes show them, decoded once and kept
// until the plugin is reloaded ("pluginReload" names it), when its icon file may
// have changed. Main thread.
#include <QHash>
#include <QPixmap>
#include <QString>

#include "DataModel/WPlugin.h"
#include "Util/NotificationCenter.h"

class PluginIconCache {
  public:
    // Icons are kept at this size; the panes draw them no larger.
    static constexpr int kIconSize = 64;

    PluginIconCache();
    ~PluginIconCache();
    PluginIconCache(const PluginIconCache&) = delete;
    PluginIconCache& operator=(const PluginIconCache&) = delete;

    // The plugin's icon; a null pixmap when it names none or the file is no image.
    QPixmap icon(const WPlugin& plugin);

  private:
    QHash<QString, QPixmap> icons_;
    NotificationCenter::Token reloads_ = 0;
};
