#pragma once
// A stand-in for the panel's status-notifier watcher: it takes the watcher's
// bus name, records the items that register, reads their properties, follows
// their label changes and clicks them. It reads and clicks their menus as
// panels that draw them do, and follows the menus' change signals.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QVariant>

#include "Platform/DBusMenuTypes.h"
#include "Platform/StatusNotifierTypes.h"

class QDBusServiceWatcher;

class TestStatusNotifierWatcher : public QObject {
    Q_OBJECT
  public:
    // An empty bus address means the session bus.
    explicit TestStatusNotifierWatcher(const QString& busAddress = {}, QObject* parent = nullptr);
    ~TestStatusNotifierWatcher() override;

    // Takes the watcher's name on the bus; false when another watcher holds it.
    bool start();
    // Gives the name up, as a panel that quits does, and forgets every item.
    void stop();

    QStringList items() const { return items_; }

    // Reads one of an item's properties; an invalid value when the call fails.
    QVariant itemProperty(const QString& service, const QString& name) const;
    // The same without waiting for the answer.
    QDBusPendingCall itemPropertyAsync(const QString& service, const QString& name) const;
    sni::Pixmaps iconPixmap(const QString& service) const;
    // The pixmaps an `IconPixmap` read gave; none for anything else.
    static sni::Pixmaps pixmapsOf(const QVariant& value);
    void activate(const QString& service, QPoint point) const;
    void contextMenu(const QString& service, QPoint point) const;

    // A call on the menu at the item's Menu path; the reply as it came.
    QDBusMessage callMenu(const QString& service, const QString& method, const QVariantList& arguments) const;
    // The whole menu with every property; its revision in `revision` when given.
    dbusmenu::LayoutItem menuLayout(const QString& service, uint* revision = nullptr) const;

    // Called through the bus by items.
    void registerItem(const QString& service, const QDBusMessage& message);

  signals:
    void itemRegistered(const QString& service);
    void itemUnregistered(const QString& service);
    void labelChanged(const QString& service, const QString& label);
    // Any of the item's change signals, by its name ("NewIcon", "XAyatanaNewLabel", ...).
    void itemChanged(const QString& service, const QString& signal);
    void menuLayoutUpdated(const QString& service, uint revision, int parent);
    void menuPropertiesUpdated(const QString& service, const dbusmenu::ItemPropertiesList& updated,
                               const dbusmenu::ItemPropertyNamesList& removed);

  private slots:
    void onNewLabel(const QString& label, const QString& guide, const QDBusMessage& message);
    void onItemChanged(const QDBusMessage& message);
    void onMenuLayoutUpdated(const QDBusMessage& message);
    void onMenuPropertiesUpdated(const QDBusMessage& message);

  private:
    void forget(const QString& service);
    void click(const QString& service, const QString& method, QPoint point) const;

    QDBusConnection connection_;
    QDBusServiceWatcher* ownerWatcher_;
    QStringList items_;
    QHash<QString, QString> serviceByOwner_;
};
