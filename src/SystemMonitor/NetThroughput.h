#pragma once
// Byte counters of the network interfaces turned into totals, deltas and a
// peak rate between readings, and the report given to scripts.
#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

// What one reading says about one interface.
struct InterfaceCounters {
    QString name;
    quint64 received = 0;
    quint64 sent = 0;
    bool up = true;
    bool loopback = false;
};

// The interfaces of /proc/net/dev with their byte counters (state flags are
// read elsewhere and left at their defaults).
std::vector<InterfaceCounters> parseNetDev(QByteArrayView procNetDev);

// One interface as reported (all byte figures are bytes).
struct InterfaceEntry {
    quint64 ifin = 0;  // the counters as read now
    quint64 ifout = 0;
    quint64 totalin = 0;  // counted since the interface was first seen or restarted
    quint64 totalout = 0;
    std::optional<quint64> deltain;  // since the previous reading; none on first sight
    std::optional<quint64> deltaout;
    double peak = 0;  // highest rate in bytes per second over the readings so far

    // Every figure, the peak rounded to whole bytes per second, and "<key>_string"
    // texts for the seven figures ("0 B" for a delta not yet known).
    QJsonObject report() const;
};

// The readings of one sampler. Loopback interfaces are left out. An interface
// that is down, new, or whose counter went down (reset, device replaced)
// starts again from its counters, with no deltas or with deltas of zero.
class NetThroughput {
  public:
    QHash<QString, InterfaceEntry> update(const std::vector<InterfaceCounters>& interfaces, double interval);

  private:
    QHash<QString, InterfaceEntry> last_;
};

// /proc/net/route: the interface of the IPv4 default route with the lowest
// metric; empty when there is none.
QString primaryInterfaceFromRoutes(QByteArrayView procNetRoute);
