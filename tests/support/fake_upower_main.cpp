// UPower stood in for on the bus named by DBUS_SYSTEM_BUS_ADDRESS, for
// end-to-end scripts: a laptop running on its battery at 80 % and a mouse at
// 40 %. Prints "ready" once it owns its name; runs until terminated.
#include <QCoreApplication>
#include <cstdio>

#include "support/FakeUPower.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty()) {
        std::fputs("DBUS_SYSTEM_BUS_ADDRESS is not set\n", stderr);
        return 1;
    }
    FakeUPower upower(address);
    upower.setDisplayDevice(FakeUPower::laptopBattery());
    upower.setOnBattery(true);
    upower.addDevice(QStringLiteral("mouse_0"), FakeUPower::mouse(40));
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
