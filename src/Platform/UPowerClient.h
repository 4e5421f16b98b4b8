#pragma once
// The UPower daemon on the system bus: its combined "display device", the
// devices it knows, and its change signals. Reads may come from any thread and
// wait at most one second.
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <optional>

class UPowerClient : public QObject {
    Q_OBJECT
  public:
    explicit UPowerClient(QDBusConnection bus = QDBusConnection::systemBus());

    struct DisplayDevice {
        QVariantMap properties;
        bool onBattery = false;
    };
    // The display device's properties and whether the machine runs on battery,
    // asked together; nothing when UPower does not answer.
    std::optional<DisplayDevice> displayDevice() const;
    // The properties of every device UPower lists; empty when it does not answer.
    QList<QVariantMap> devices() const;

    // Main thread: from now on `changed` follows the power sources. Once is enough.
    void watch();

  signals:
    // A power source appeared, went or changed; bursts of signals give one.
    void changed();

  private slots:
    void signalled();

  private:
    QDBusPendingCall askProperties(const QString& path, const QString& interface) const;
    static std::optional<QVariantMap> properties(QDBusPendingCall call);

    QDBusConnection bus_;
    bool watching_ = false;
    bool announcing_ = false;
};
