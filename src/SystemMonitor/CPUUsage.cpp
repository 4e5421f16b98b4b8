#include "SystemMonitor/CPUUsage.h"

#include <QJsonArray>
#include <QList>
#include <algorithm>

namespace {

// A counter that went down restarted; what it counted before is unknown.
quint64 elapsed(quint64 before, quint64 after) { return after >= before ? after - before : 0; }

std::optional<CPUTicks> ticksFromLine(const QByteArray& line) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    // cpuN user nice system idle [iowait irq softirq steal ...]
    if (fields.size() < 5 || !fields[0].startsWith("cpu") || fields[0].size() == 3) return std::nullopt;
    bool ok = false;
    CPUTicks ticks;
    ticks.cpu = fields[0].sliced(3).toInt(&ok);
    if (!ok) return std::nullopt;
    quint64 values[8] = {};
    for (qsizetype i = 1; i < std::min<qsizetype>(fields.size(), 9); ++i) {
        values[i - 1] = fields[i].toULongLong(&ok);
        if (!ok) return std::nullopt;
    }
    const auto& [user, nice, system, idle, iowait, irq, softirq, steal] = values;
    ticks.user = user;
    ticks.nice = nice;
    ticks.system = system + irq + softirq + steal;
    ticks.idle = idle + iowait;
    return ticks;
}

void add(CPUInfo& sum, const CPUInfo& part) {
    sum.user += part.user;
    sum.system += part.system;
    sum.nice += part.nice;
    sum.idle += part.idle;
    sum.inUse += part.inUse;
    sum.total += part.total;
}

}  // namespace

std::optional<CPUSample> parseCPUTicks(QByteArrayView procStat) {
    CPUSample sample;
    for (const QByteArray& line : procStat.toByteArray().split('\n')) {
        if (!line.startsWith("cpu")) continue;
        if (const auto ticks = ticksFromLine(line)) sample.push_back(*ticks);
    }
    if (sample.empty()) return std::nullopt;
    return sample;
}

QJsonObject CPUInfo::toJson() const {
    return {{"user", double(user)},   {"system", double(system)}, {"nice", double(nice)},
            {"idle", double(idle)},   {"inUse", double(inUse)},   {"total", double(total)}};
}

QJsonObject CPUUsage::toJson() const {
    QJsonArray list;
    for (const CPUInfo& cpu : cpus) list.append(cpu.toJson());
    return {{"overAll", overAll.toJson()}, {"cpus", list}};
}

CPUUsage cpuUsageBetween(const CPUSample& earlier, const CPUSample& later) {
    CPUUsage usage;
    usage.cpus.reserve(later.size());
    for (const CPUTicks& now : later) {
        const auto before = std::find_if(earlier.begin(), earlier.end(),
                                         [&](const CPUTicks& ticks) { return ticks.cpu == now.cpu; });
        CPUInfo delta;
        if (before != earlier.end()) {
            delta.user = elapsed(before->user, now.user);
            delta.system = elapsed(before->system, now.system);
            delta.nice = elapsed(before->nice, now.nice);
            delta.idle = elapsed(before->idle, now.idle);
        }
        delta.inUse = delta.user + delta.system + delta.nice;
        delta.total = delta.inUse + delta.idle;
        add(usage.overAll, delta);
        usage.cpus.push_back(delta);
    }
    return usage;
}
