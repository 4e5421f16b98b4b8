/*
 * Turns the kernel's network text into byte counters per interface, and those into running totals,
 * deltas and a peak rate. parseNetDev yields the counters, NetThroughput::update compares them
 * with the entries kept from its previous call, and InterfaceEntry::report writes one entry as
 * JSON. The kept entries are the only state, so readings must be passed in the order they were
 * taken, with the seconds between them. primaryInterfaceFromRoutes stands apart and needs only the
 * route table.
 */
#include "SystemMonitor/NetThroughput.h"

#include <cmath>
#include <limits>

#include "SystemMonitor/KernelText.h"
#include "Util/TextFormatting.h"

namespace {

struct Direction {
    quint64 total;
    quint64 delta;
};

Direction advance(quint64 previousCounter, quint64 previousTotal, quint64 counter) {
    // The counters are unsigned, so subtracting a larger previous value would wrap to a huge
    // delta. With previous counter 1000 and total 5000, a counter of 1300 gives total 5300 and
    // delta 300, while 200 gives total 200 and delta 0.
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
    kerneltext::forEachLine(procNetDev, [&](QByteArrayView line) {
        const qsizetype colon = line.indexOf(':');
        // The header lines have no colon, so indexOf returns -1 and they are dropped here.
        if (colon <= 0) return;
        kerneltext::Fields fields(line.sliced(colon + 1));
        const auto received = kerneltext::number(fields.next());
        // Received bytes lead eight receive columns; passing over the other seven reaches the sent
        // bytes, 5678 in the sample line.
        for (int skipped = 0; skipped < 7; ++skipped) fields.next();
        const auto sent = kerneltext::number(fields.next());
        const QString name = QString::fromUtf8(line.first(colon).trimmed());
        if (received && sent && !name.isEmpty()) interfaces.push_back({name, *received, *sent});
    });
    return interfaces;
}

QJsonObject InterfaceEntry::report() const {
    QJsonObject object;
    const auto put = [&](const char* key, std::optional<quint64> bytes) {
        // An unknown delta leaves its numeric key out, yet its text is still written. JSON numbers
        // are doubles, exact for whole bytes up to 2^53.
        if (bytes) object.insert(QLatin1String(key), double(*bytes));
        object.insert(QLatin1String(key) + QLatin1String("_string"),
                      formatBytes(static_cast<qint64>(bytes.value_or(0))));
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
        InterfaceEntry entry{counters.received, counters.sent, in.total,      out.total,
                             in.delta,          out.delta,     previous->peak};
        // Without elapsed time there is no rate, so the old peak stands. A delta of 3000 over 2
        // seconds is a rate of 1500.
        if (interval > 0) {
            entry.peak = std::max({entry.peak, double(in.delta) / interval, double(out.delta) / interval});
        }
        reading.insert(counters.name, entry);
    }
    // Replaced, not merged: an interface missing from this reading is forgotten and counts as new
    // when it returns.
    last_ = reading;
    return reading;
}

QString primaryInterfaceFromRoutes(QByteArrayView procNetRoute) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; numbers in hexadecimal but the metric.
    constexpr unsigned routeUp = 0x1;
    QString primary;
    quint64 lowestMetric = std::numeric_limits<quint64>::max();
    kerneltext::forEachLine(procNetRoute, [&](QByteArrayView line) {
        kerneltext::Fields fields(line);
        const QByteArrayView interface = fields.next();
        const QByteArrayView destination = fields.next();
        fields.next();  // gateway
        const auto flags = kerneltext::number(fields.next(), 16);
        fields.next();  // references
        fields.next();  // use
        const auto metric = kerneltext::number(fields.next());
        const QByteArrayView mask = fields.next();
        const bool isDefault = destination == "00000000" && mask == "00000000";
        // The strict comparison keeps the earlier line when two metrics are equal.
        if (flags && metric && isDefault && (*flags & routeUp) != 0 && *metric < lowestMetric) {
            lowestMetric = *metric;
            primary = QString::fromUtf8(interface);
        }
    });
    return primary;
}
