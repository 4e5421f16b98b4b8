#include "SystemMonitor/NetThroughput.h"

#include <QList>
#include <cmath>
#include <limits>

#include "Util/TextFormatting.h"

namespace {

struct Direction {
    quint64 total;
    quint64 delta;
};

Direction advance(quint64 previousCounter, quint64 previousTotal, quint64 counter) {
    if (counter < previousCounter) return {counter, 0};
    return {previousTotal + (counter - previousCounter), counter - previousCounter};
}

InterfaceEntry firstSight(const InterfaceCounters& counters) {
    return {counters.received, counters.sent, counters.received, counters.sent, std::nullopt, std::nullopt, 0.0};
}

}  // namespace

std::vector<InterfaceCounters> parseNetDev(QByteArrayView procNetDev) {
    std::vector<InterfaceCounters> interfaces;
    // "  eth0: 1234 10 0 0 0 0 0 0 5678 20 ..." after two header lines.
    for (const QByteArray& line : procNetDev.toByteArray().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QList<QByteArray> fields = line.sliced(colon + 1).simplified().split(' ');
        if (fields.size() < 9) continue;
        bool receivedOk = false;
        bool sentOk = false;
        InterfaceCounters counters;
        counters.name = QString::fromUtf8(line.first(colon).trimmed());
        counters.received = fields[0].toULongLong(&receivedOk);
        counters.sent = fields[8].toULongLong(&sentOk);
        if (receivedOk && sentOk && !counters.name.isEmpty()) interfaces.push_back(counters);
    }
    return interfaces;
}

QJsonObject InterfaceEntry::report() const {
    QJsonObject object;
    const auto put = [&](const char* key, std::optional<quint64> bytes) {
        if (bytes) object.insert(QLatin1String(key), double(*bytes));
        object.insert(QLatin1String(key) + QLatin1String("_string"), formatBytes(static_cast<qint64>(bytes.value_or(0))));
    };
    const quint64 wholePeak = static_cast<quint64>(std::llround(peak));
    put("peak", wholePeak);
    put("deltaout", deltaout);
    put("totalin", totalin);
    put("ifout", ifout);
    put("deltain", deltain);
    put("ifin", ifin);
    put("totalout", totalout);
    return object;
}

QHash<QString, InterfaceEntry> NetThroughput::update(const std::vector<InterfaceCounters>& interfaces,
                                                     double interval) {
    QHash<QString, InterfaceEntry> reading;
    for (const InterfaceCounters& counters : interfaces) {
        if (counters.loopback) continue;
        const auto previous = last_.constFind(counters.name);
        if (previous == last_.cend() || !counters.up) {
            reading.insert(counters.name, firstSight(counters));
            continue;
        }
        const Direction in = advance(previous->ifin, previous->totalin, counters.received);
        const Direction out = advance(previous->ifout, previous->totalout, counters.sent);
        InterfaceEntry entry{counters.received, counters.sent, in.total, out.total, in.delta, out.delta, previous->peak};
        if (interval > 0) {
            entry.peak = std::max({entry.peak, double(in.delta) / interval, double(out.delta) / interval});
        }
        reading.insert(counters.name, entry);
    }
    last_ = reading;
    return reading;
}

QString primaryInterfaceFromRoutes(QByteArrayView procNetRoute) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; numbers in hexadecimal but the metric.
    constexpr unsigned routeUp = 0x1;
    QString primary;
    quint64 lowestMetric = std::numeric_limits<quint64>::max();
    for (const QByteArray& line : procNetRoute.toByteArray().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8) continue;
        bool flagsOk = false;
        bool metricOk = false;
        const unsigned flags = fields[3].toUInt(&flagsOk, 16);
        const quint64 metric = fields[6].toULongLong(&metricOk);
        const bool isDefault = fields[1] == "00000000" && fields[7] == "00000000";
        if (flagsOk && metricOk && isDefault && (flags & routeUp) != 0 && metric < lowestMetric) {
            lowestMetric = metric;
            primary = QString::fromUtf8(fields[0]);
        }
    }
    return primary;
}
