#pragma once
// A status item that follows the panel: a status-notifier item while a watcher
// is on the bus, the classic tray icon while none is. It moves to the other kind
// whenever the watcher comes (a panel started after the application, as at
// login) or goes (a panel that quits), and tells the new kind all it shows.
#include <memory>
#include <optional>

#include "Platform/StatusItemHost.h"

class StatusNotifierWatcherPresence;

class FollowingStatusItem : public StatusItemHost {
    Q_OBJECT
  public:
    // An empty bus address means the session bus.
    explicit FollowingStatusItem(QString identifier, QString busAddress = {}, QObject* parent = nullptr);
    ~FollowingStatusItem() override;

    void setPicture(StatusItemPicture picture) override;
    void setTitle(const QString& title) override;
    void setLabel(const QString& label) override;
    void setToolTip(const QString& title, const QString& description) override;
    void setVisible(bool visible) override;
    bool isVisible() const override { return visible_; }
    void setMenu(MenuSource source) override;

  private:
    void follow(bool watcherPresent);

    const QString identifier_;
    const QString busAddress_;
    std::shared_ptr<StatusNotifierWatcherPresence> presence_;
    std::unique_ptr<StatusItemHost> current_;
    bool onPanel_ = false;
    // What the item shows, told again to each new kind.
    StatusItemPicture picture_;
    QString title_;
    QString label_;
    QString toolTipTitle_;
    QString toolTipDescription_;
    std::optional<MenuSource> menu_;
    bool visible_ = false;
};
