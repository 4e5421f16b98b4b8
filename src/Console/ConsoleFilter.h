#pragma once
// What the console shows of the store: one plugin or all, lines containing a
// text (in any case), at or above a level; and the lines a filter lets through,
// joined a part at a time so a long console never has to be joined at once.
#include <QString>
#include <memory>
#include <vector>

#include "Service/PluginConsoleData.h"

struct ConsoleFilter {
    QString text;      // empty: no text filter
    QString pluginID;  // empty: every plugin
    LogLevel minimum = LogLevel::debug;

    bool operator==(const ConsoleFilter&) const = default;

    // The whole visible line is searched, so a level name matches its lines too.
    bool matches(const PluginLog& entry) const;
};

// Store entries seen through a filter, read from the front. Copies share the
// entries and read on their own.
class ConsoleLines {
  public:
    // Entries looked at per take(), so that a filter few lines pass returns in good time.
    static constexpr size_t kEntriesPerTake = 20000;

    ConsoleLines() = default;
    ConsoleLines(std::vector<PluginLog> entries, ConsoleFilter filter);

    // The next matching lines joined in store order, whole lines of about
    // `characters` in all (one longer line alone), from at most kEntriesPerTake
    // entries; empty when none of those matched.
    QString take(qsizetype characters);
    // Whether lines remain to be read (some of which may not match).
    bool hasMore() const { return entries_ != nullptr && next_ < entries_->size(); }
    // Everything still to read, joined, without reading it.
    QString text() const;

  private:
    std::shared_ptr<const std::vector<PluginLog>> entries_;
    ConsoleFilter filter_;
    size_t next_ = 0;
};
