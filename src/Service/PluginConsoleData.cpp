#include "Service/PluginConsoleData.h"

PluginConsoleData& PluginConsoleData::shared() {
    static PluginConsoleData* store = new PluginConsoleData();  // lives for the whole process
    return *store;
}

void PluginConsoleData::add(PluginLog entry) {
    std::lock_guard lock(mutex_);
    QList<PluginLog> list = logs.value();
    if (autoClear && list.size() > kKeptEntries) list.remove(0, list.size() - kKeptEntries);
    list.append(std::move(entry));
    logs.accept(std::move(list));
}

void PluginConsoleData::clear() {
    std::lock_guard lock(mutex_);
    logs.accept({});
}
