#pragma once
// UPower stood in for on a test bus: the daemon's OnBattery, its display
// device and the devices it lists, each a property map as UPower sends it.
#include <QHash>
#include <QVariantMap>

#include "support/FakeBusService.h"

class FakeUPower : public FakeBusService {
  public:
    explicit FakeUPower(const QString& address);

    // Machines and devices as UPower describes them.
    static QVariantMap laptopBattery();  // 80 %, discharging, 2 h left
    static QVariantMap noBattery();      // a desktop's display device
    static QVariantMap mouse(double percentage);

    void setOnBattery(bool onBattery) { onBattery_ = onBattery; }
    void setDisplayDevice(const QVariantMap& properties) { displayDevice_ = properties; }
    void addDevice(const QString& name, const QVariantMap& properties) { devices_.insert(name, properties); }
    // Changes the display device and sends PropertiesChanged, as a plugged-in adapter does.
    void changeDisplayDevice(const QVariantMap& changed);

  protected:
    std::optional<QVariantList> handle(const QDBusMessage& message) override;

  private:
    bool onBattery_ = false;
    QVariantMap displayDevice_;
    QHash<QString, QVariantMap> devices_;  // by object name below .../devices/
};
