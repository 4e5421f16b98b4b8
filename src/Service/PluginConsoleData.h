#pragma once
// The plugin console's store: every plugin-tagged log line, oldest first, kept
// in memory for the console window. While the console is not on screen the
// store is trimmed to its newest lines.
#include <QList>
#include <QString>
#include <atomic>
#include <mutex>

#include "Util/Log.h"
#include "Util/Rx/Relay.h"

struct PluginLog {
    QString identifier;
    QString msg;  // the complete visible line, ending with a line feed
    LogLevel level = LogLevel::info;

    bool operator==(const PluginLog&) const = default;
};

class PluginConsoleData {
public:
    static constexpr qsizetype kKeptEntries = 50000;

    PluginConsoleData() = default;
    static PluginConsoleData& shared();

    // Appends one entry; with autoClear on, a list of more than kKeptEntries first
    // drops its oldest entries. Safe to call from any thread.
    void add(PluginLog entry);
    // Publishes the empty list; an addition running at the same time never brings old entries back.
    void clear();

    rx::Relay<QList<PluginLog>> logs;
    // Switched off while the console is on screen, so nothing vanishes under the reader.
    std::atomic<bool> autoClear{true};

private:
    // Recursive: a subscriber of logs may itself log a plugin line.
    std::recursive_mutex mutex_;
};
