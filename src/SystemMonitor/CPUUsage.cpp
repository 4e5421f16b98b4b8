/*
 * Parses processor tick counters and turns two readings into the ticks spent between them.
 * parseCPUTicks() makes a sample from each reading, and cpuUsageBetween() pairs the samples by
 * processor number, keeping one delta per processor and adding it to the overall sum. The results
 * are tick counts, not percentages, and no state is kept here: the caller holds on to the earlier
 * sample.
 */
#include "SystemMonitor/CPUUsage.h"

#include <QJsonArray>
#include <algorithm>

#include "SystemMonitor/KernelText.h"

namespace {

// A counter that went down restarted; what it counted before is unknown.
quint64 elapsed(quint64 before, quint64 after) { return after >= before ? after - before : 0; }

std::optional<CPUTicks> ticksFromLine(QByteArrayView line) {
    // cpuN user nice system idle [iowait irq softirq steal ...]
    kerneltext::Fields fields(line);
    const QByteArrayView name = fields.next();
    // Cutting off "cpu" needs a name of at least three characters, which the check in
    // parseCPUTicks() ensures. "cpu12" gives 12; a name with anything but digits after the prefix
    // rejects the line.
    const auto cpu = kerneltext::number(name.sliced(3));
    if (!cpu) return std::nullopt;
    // Columns the line does not have stay 0 and add nothing to the sums below.
    quint64 values[8] = {};
    int count = 0;
    // Stops after steal. The guest columns that may follow are already counted by Linux in user
    // and nice, so adding them would count that time twice.
    for (QByteArrayView field = fields.next(); !field.isEmpty() && count < 8; field = fields.next()) {
        const auto value = kerneltext::number(field);
        if (!value) return std::nullopt;
        values[count++] = *value;
    }
    if (count < 4) return std::nullopt;
    const auto& [user, nice, system, idle, iowait, irq, softirq, steal] = values;
    // For "cpu1 100 5 30 800 20 2 3 1" this gives user 100, nice 5, system 30 + 2 + 3 + 1 = 36 and
    // idle 800 + 20 = 820.
    return CPUTicks{static_cast<int>(*cpu), user, nice, system + irq + softirq + steal, idle + iowait};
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
    kerneltext::forEachLine(procStat, [&](QByteArrayView line) {
        // "cpu " is the sum of all; "cpuN " one processor.
        if (line.size() < 4 || !line.startsWith("cpu") || line[3] == ' ') return;
        // An unreadable line costs only its own processor; the others are kept.
        if (const auto ticks = ticksFromLine(line)) sample.push_back(*ticks);
    });
    if (sample.empty()) return std::nullopt;
    return sample;
}

QJsonObject CPUInfo::toJson() const {
    return {{"user", double(user)}, {"system", double(system)}, {"nice", double(nice)},
            {"idle", double(idle)}, {"inUse", double(inUse)},   {"total", double(total)}};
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
        const auto before =
            std::find_if(earlier.begin(), earlier.end(), [&](const CPUTicks& ticks) { return ticks.cpu == now.cpu; });
        CPUInfo delta;
        // Without an earlier reading the delta stays all zero, but it is still appended so that
        // the list matches the later sample.
        if (before != earlier.end()) {
            delta.user = elapsed(before->user, now.user);
            delta.system = elapsed(before->system, now.system);
            delta.nice = elapsed(before->nice, now.nice);
            delta.idle = elapsed(before->idle, now.idle);
        }
        delta.inUse = delta.user + delta.system + delta.nice;
        // If user grows by 60, system by 20, nice by 0 and idle by 120, inUse is 80 and total 200,
        // a load of 40%. The total can be 0, so check it before dividing.
        delta.total = delta.inUse + delta.idle;
        add(usage.overAll, delta);
        usage.cpus.push_back(delta);
    }
    return usage;
}
