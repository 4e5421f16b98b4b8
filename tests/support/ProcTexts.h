#pragma once
// Texts in the layout of the kernel's /proc files, for parser and reader tests.
#include <QByteArray>
#include <QString>
#include <array>
#include <initializer_list>

// /proc/stat with one line per processor: {number, user, nice, system, idle}.
struct StatLine {
    int cpu;
    quint64 user, nice, system, idle;
};
inline QByteArray procStat(std::initializer_list<StatLine> cpus) {
    QByteArray text = "cpu  0 0 0 0 0 0 0 0 0 0\n";
    for (const StatLine& line : cpus) {
        text += QStringLiteral("cpu%1 %2 %3 %4 %5 0 0 0 0 0 0\n")
                    .arg(line.cpu)
                    .arg(line.user)
                    .arg(line.nice)
                    .arg(line.system)
                    .arg(line.idle)
                    .toLatin1();
    }
    return text + "intr 12345 0 0\nctxt 999\n";
}

// /proc/net/dev with {name, received bytes, sent bytes} per interface.
struct NetDevLine {
    const char* name;
    quint64 received, sent;
};
inline QByteArray procNetDev(std::initializer_list<NetDevLine> interfaces) {
    QByteArray text =
        "Inter-|   Receive                                                |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo "
        "colls "
        "carrier compressed\n";
    for (const NetDevLine& line : interfaces) {
        text += QStringLiteral("%1: %2 10 0 0 0 0 0 0 %3 20 0 0 0 0 0 0\n")
                    .arg(QLatin1String(line.name), 6)
                    .arg(line.received)
                    .arg(line.sent)
                    .toLatin1();
    }
    return text;
}

// /proc/net/route lines: {interface, destination, flags, metric, mask}.
inline QByteArray procNetRoute(std::initializer_list<std::array<const char*, 5>> routes) {
    QByteArray text = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    for (const auto& [name, destination, flags, metric, mask] : routes) {
        text += QByteArray(name) + '\t' + destination + "\t0101A8C0\t" + flags + "\t0\t0\t" + metric + '\t' + mask +
                "\t0\t0\t0\n";
    }
    return text;
}
