#pragma once
// Volumes mounted, unmounted and relabelled, as UDisks2 on the system bus
// reports them. Main thread; without a bus or UDisks2 it stays silent.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>
#include <QStringList>

class QDBusArgument;

class VolumeMonitor : public QObject {
    Q_OBJECT
  public:
    explicit VolumeMonitor(QDBusConnection bus = QDBusConnection::systemBus());

  signals:
    void didMount(const QString& path);
    void didUnmount(const QString& path);
    // A mounted volume's label changed; the mount point stays where it is.
    void didRename(const QString& path, const QString& name, const QString& oldName);

  private slots:
    void managedObjectsArrived(const QDBusMessage& reply);
    void interfacesAdded(const QDBusMessage& message);
    void interfacesRemoved(const QDBusMessage& message);
    void propertiesChanged(const QDBusMessage& message);

  private:
    struct Volume {
        QStringList mountPoints;
        QString label;
    };
    // Takes what the properties of one interface say about the volume at `object`.
    void apply(const QString& object, const QString& interface, const QVariantMap& properties, bool announce);
    void readInterfaces(const QString& object, const QDBusArgument& interfaces, bool announce);

    QHash<QString, Volume> volumes_;
};
