#pragma once
// The plugin console's store: every plugin-tagged log line, oldest first, kept
// in memory for the console window. While the console is not on screen the
// store is trimmed to its newest lines; ceilings on lines and on bytes bound it
// even while shown.
// Readers follow `revision` and read only what they have not seen yet.
#include <QString>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

#include "Util/Log.h"
#include "Util/Rx/Relay.h"

struct PluginLog {
    QString identifier;
    QString msg;  // the complete visible line, ending with a line feed
    LogLevel level = LogLevel::info;

    bool operator==(const PluginLog&) const = default;
};

// Where the store stands: `generation` changes whenever entries go (Clear, trims),
// `count` is the number of entries held. Within one generation entries are only appended.
struct PluginConsoleRevision {
    quint64 generation = 0;
    qsizetype count = 0;

    bool operator==(const PluginConsoleRevision&) const = default;
};

// Entries read from the store. `fromStart` says they are the whole store rather
// than the ones after the revision the reader gave.
struct PluginConsoleRead {
    PluginConsoleRevision revision;
    bool fromStart = false;
    std::vector<PluginLog> entries;
};

class PluginConsoleData {
  public:
    static constexpr qsizetype kKeptEntries = 50000;
    // Held even while the console is on screen, so a flooding plugin cannot exhaust memory.
    static constexpr qsizetype kCeilingEntries = 200000;
    // Reaching the ceiling drops this many of the oldest at once, so readers rebuild rarely.
    static constexpr qsizetype kCeilingDrop = 20000;
    // Longer lines are cut: a single huge line stalls the text layout.
    static constexpr qsizetype kMaxLineLength = 10000;
    // The memory the text holds (UTF-16 allocations, not just the characters kept),
    // whatever the number of lines: a plugin logging long lines reaches it long
    // before the line ceiling.
    static constexpr qsizetype kCeilingBytes = qsizetype(64) << 20;
    // Reaching it drops the oldest entries down to this, so readers rebuild rarely.
    static constexpr qsizetype kBytesAfterDrop = kCeilingBytes - kCeilingBytes / 8;

    PluginConsoleData() = default;
    static PluginConsoleData& shared();

    // Appends one entry; with autoClear on, a store of more than kKeptEntries first
    // drops its oldest entries. Safe to call from any thread.
    void add(PluginLog entry);
    // Empties the store; an addition running at the same time never brings old entries back.
    void clear();

    PluginConsoleRead snapshot() const;
    // The entries added after `seen`, or the whole store when entries went since.
    PluginConsoleRead entries(const PluginConsoleRevision& seen) const;
    qsizetype count() const;

    // Published after every change, on the thread that made it.
    rx::Relay<PluginConsoleRevision> revision;
    // Switched off while the console is on screen, so nothing vanishes under the reader.
    std::atomic<bool> autoClear{true};

  private:
    void dropOldest(qsizetype count);
    // How many of the oldest entries must go for the rest to hold at most `bytes`.
    qsizetype oldestBeyond(qsizetype bytes) const;
    PluginConsoleRevision currentRevision() const;

    // Recursive: a subscriber of revision may itself log a plugin line.
    mutable std::recursive_mutex mutex_;
    std::deque<PluginLog> logs_;
    qsizetype bytes_ = 0;  // the text of logs_
    quint64 generation_ = 0;
};
