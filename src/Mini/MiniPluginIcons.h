#pragma once
// The plugins' icons as the mini window's rows show them. An icon file is read
// a turn after a row asks for it, so building a list never waits for files; the
// icons asked for within one turn are read together. What was read is kept, so
// the plugin's next rows show their icon at once, until the plugin is reloaded
// ("pluginReload", which may come from any thread), when its file may have
// changed. The icons of plugins whose items the window may show next can be
// read ahead. Main thread.
#include <QHash>
#include <QImage>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DataModel/WPlugin.h"
#include "Util/Rx/Disposable.h"

class MiniPluginIcons {
  public:
    MiniPluginIcons();
    ~MiniPluginIcons();
    MiniPluginIcons(const MiniPluginIcons&) = delete;
    MiniPluginIcons& operator=(const MiniPluginIcons&) = delete;

    // The plugin's icon when it has been read: a null image when it has no readable one.
    std::optional<QImage> cached(const QString& identifier) const;
    // Reads the plugin's icon next turn, keeps it and hands it to `done`.
    void load(std::shared_ptr<const WPlugin> plugin, std::function<void(const QImage&)> done);
    // Reads next turn the icons of these plugins that are not kept yet.
    void readAhead(const QList<std::shared_ptr<const WPlugin>>& plugins);

  private:
    struct Pending {
        std::shared_ptr<const WPlugin> plugin;
        std::function<void(const QImage&)> done;
    };
    void readPending();

    QHash<QString, QImage> icons_;
    std::vector<Pending> pending_;
    QTimer readTurn_;
    rx::Disposable reloads_;
};
