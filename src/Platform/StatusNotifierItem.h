#pragma once
// A status item shown through the status-notifier protocol: the item exports
// its image, label and tooltip on the bus and registers with the panel's
// watcher, again whenever a watcher comes (back) onto the bus. Each change
// signal names one property that really changed; the picture is drawn when a
// panel reads it, once per change.
#include <QDBusConnection>
#include <optional>

#include "Platform/StatusItemHost.h"
#include "Platform/StatusNotifierTypes.h"

class DBusMenuExporter;
class StatusNotifierItemAdaptor;

class StatusNotifierItem : public StatusItemHost {
    Q_OBJECT
  public:
    // An empty bus address means the session bus. The item starts hidden.
    explicit StatusNotifierItem(const QString& identifier, const QString& busAddress = {}, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Whether a panel is collecting status items on that bus.
    static bool isWatcherPresent(const QString& busAddress = {});

    // The bus name the item is exported under: the protocol's prefix, the process id and a counter.
    QString serviceName() const { return serviceName_; }

    void setPicture(StatusItemPicture picture) override;
    void setTitle(const QString& title) override;
    void setLabel(const QString& label) override;
    void setToolTip(const QString& title, const QString& description) override;
    void setVisible(bool visible) override;
    bool isVisible() const override { return visible_; }
    void setMenu(MenuSource source) override;

    QString identifier() const { return identifier_; }
    QString title() const { return title_; }
    QString label() const { return label_; }
    // The picture at every offered size, drawn now unless it was since the last change.
    sni::Pixmaps pixmaps() const;
    sni::ToolTip toolTip() const;
    // Where the menu is exported; the protocol's "no menu" path until there is one.
    QString menuPath() const;

  private:
    bool publish();
    void withdraw();
    void registerWithWatcher();
    bool exportMenu();

    const QString identifier_;
    const QString serviceName_;
    QDBusConnection connection_;
    StatusNotifierItemAdaptor* adaptor_;
    DBusMenuExporter* menu_ = nullptr;
    bool visible_ = false;
    QString title_;
    QString label_;
    QString toolTipTitle_;
    QString toolTipDescription_;
    StatusItemPicture picture_;
    mutable std::optional<sni::Pixmaps> pixmaps_;  // drawn from picture_ at the first read
};
