#pragma once
// The UPower daemon on the system bus: its combined "display device", the
// devices it knows, and its change signals. Main thread only: questions are
// sent without waiting and answered there once UPower has replied, or without
// its answer when it has not replied within a second.
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <optional>

class UPowerClient : public QObject {
    Q_OBJECT
  public:
    explicit UPowerClient(QDBusConnection bus = QDBusConnection::systemBus());

    struct DisplayDevice {
        QVariantMap properties;
        bool onBattery = false;
    };
    using DisplayDeviceAnswer = std::function<void(std::optional<DisplayDevice>)>;
    using DevicesAnswer = std::function<void(QList<QVariantMap>)>;

    // The display device's properties and whether the machine runs on battery,
    // asked together; nothing when UPower does not answer. Never answers before
    // it returns; no answer comes once this client is gone.
    void askDisplayDevice(DisplayDeviceAnswer answer);
    // The properties of every device UPower lists, all asked at once; empty when
    // it does not answer. Answered as above.
    void askDevices(DevicesAnswer answer);

    // From now on `changed` follows the power sources. Once is enough.
    void watch();

  signals:
    // A power source appeared, went or changed; bursts of signals give one.
    void changed();

  private slots:
    void signalled();

  private:
    using PropertiesAnswer = std::function<void(std::optional<QVariantMap>)>;
    QDBusPendingCall askProperties(const QString& path, const QString& interface) const;
    // Calls `answer` with the reply's first argument (nothing for an error or no
    // argument) once `call` ends.
    void whenReplied(const QDBusPendingCall& call, std::function<void(std::optional<QVariant>)> answer);
    // The same for a reply holding a property map.
    void whenAnswered(const QDBusPendingCall& call, PropertiesAnswer answer);
    // Answers with the maps of `calls` that succeeded, in their order, once all have ended.
    void gather(QList<QDBusPendingCall> calls, QList<QVariantMap> gathered, DevicesAnswer answer);

    QDBusConnection bus_;
    bool watching_ = false;
    bool announcing_ = false;
};
