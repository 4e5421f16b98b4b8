#pragma once
// The memory figures given to scripts, from the kernel's memory statistics.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <optional>

// /proc/meminfo as field name to bytes ("MemTotal" -> 16 GiB); fields without
// a number are left out.
using MemInfo = QHash<QByteArray, quint64>;
MemInfo parseMemInfo(QByteArrayView procMeminfo);

// Every value is bytes, most with a readable text beside it under "<key>_string":
// "mem_size", "app_memory" (anonymous pages), "wired" (kernel stacks, page tables,
// unreclaimable slab), "compressed" (zswap), "used" (the three before), "cached"
// (buffers, page cache and reclaimable slab, less shared memory), "free_count",
// "inactive_count", "active_count", "available", "free" (mem_size - used) and
// "swap_used". Nothing when the statistics lack the memory size.
std::optional<QJsonObject> memoryReport(const MemInfo& memInfo);
