#pragma once
// A status item shown through the status-notifier protocol: the item exports
// its image, label and tooltip on the bus and registers with the panel's
// watcher, again whenever a watcher comes (back) onto the bus. Each change
// signal names one property that really changed. Panels' reads are answered on
// the bus's own thread from what the item last published, so the picture is
// drawn on the main thread when it changes (or when a hidden item is shown),
// once per change, before its signal goes out. The picture is offered both as
// pixels and by name, as a file written off the main thread
// (Platform/StatusItemIconFiles.h); its signal waits for the file.
// The item's bus connection is made, and its name asked for, without the main
// thread waiting: an item shown at once reaches the panel a little later.
#include <QDBusConnection>
#include <memory>
#include <optional>

#include "Platform/StatusItemHost.h"
#include "Platform/StatusNotifierTypes.h"

class DBusMenuExporter;
class QDBusMessage;
class StatusItemIconFiles;
class StatusNotifierItemObject;
class StatusNotifierItemProperties;
class StatusNotifierWatcherPresence;

class StatusNotifierItem : public StatusItemHost {
    Q_OBJECT
  public:
    // An empty bus address means the session bus. The item starts hidden.
    explicit StatusNotifierItem(const QString& identifier, const QString& busAddress = {}, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // The bus name the item is exported under: the protocol's prefix, the process id and a counter.
    QString serviceName() const { return serviceName_; }

    void setPicture(StatusItemPicture picture) override;
    void setTitle(const QString& title) override;
    void setLabel(const QString& label) override;
    void setToolTip(const QString& title, const QString& description) override;
    void setVisible(bool visible) override;
    bool isVisible() const override { return visible_; }
    void setMenu(MenuSource source) override;

    // Returns once the files of all pictures drawn so far are written; the items name
    // them (with NewIcon) at the main thread's next turn. Main thread.
    static void waitForPictureFiles();

  private:
    // The item's own connection is made (or could not be).
    void connected(const QDBusConnection& connection);
    // Its objects are on the bus: shown, and connected (a failed export hides it).
    bool exported() const { return visible_ && object_ != nullptr; }
    bool publish();
    // Registers with the watcher once the name is the item's.
    void requestName();
    void withdraw();
    void registerWithWatcher();
    bool exportMenu();
    void drawPicture();
    // The newest picture's file is written (an empty path when it could not be):
    // panels are told of the picture.
    void nameThePicture(const QString& path);
    // Has the change signals sent when `first` says none were due before.
    void announce(bool first);
    void answerClick(const QDBusMessage& call);

    const QString serviceName_;
    QDBusConnection connection_{QString()};  // not connected until made
    const std::shared_ptr<StatusNotifierItemProperties> properties_;
    const std::shared_ptr<StatusItemIconFiles> iconFiles_;  // used by the file queue alone
    const bool offersLabel_;  // not where the panel would show the label in place of the picture
    const std::shared_ptr<StatusNotifierWatcherPresence> watcherPresence_;
    StatusNotifierItemObject* object_ = nullptr;  // once connected; on the bus's thread, deleted there
    DBusMenuExporter* menu_ = nullptr;
    bool visible_ = false;  // as the owner asked
    bool named_ = false;    // exported, and its name is its own: watchers may know it, and changes are signalled
    int nameRequests_ = 0;  // counts requests of the name and withdrawals
    std::optional<StatusItemPicture> undrawn_;  // set while hidden, drawn when shown
};
