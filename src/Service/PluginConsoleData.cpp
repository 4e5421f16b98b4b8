#include "Service/PluginConsoleData.h"

#include <algorithm>

namespace {
// Cuts an overlong line, keeping its line feed and never splitting a surrogate pair.
// The kept part is copied out, so the long line's allocation goes with it.
void cutOverlongLine(QString& line) {
    if (line.size() <= PluginConsoleData::kMaxLineLength) return;
    qsizetype keep = PluginConsoleData::kMaxLineLength;
    if (line.at(keep - 1).isHighSurrogate()) --keep;
    QString cut;
    cut.reserve(keep + 2);
    cut.append(QStringView(line).first(keep)).append(QStringLiteral("\u2026\n"));
    line = std::move(cut);
}

// What a string holds in memory: its allocation, which may be larger than its text
// (a literal has none of its own, and counts its text).
qsizetype heldChars(const QString& text) { return std::max(text.size(), text.capacity()); }

qsizetype textBytes(const PluginLog& entry) {
    return (heldChars(entry.identifier) + heldChars(entry.msg)) * qsizetype(sizeof(QChar));
}
}  // namespace

PluginConsoleData& PluginConsoleData::shared() {
    static PluginConsoleData* store = new PluginConsoleData();  // lives for the whole process
    return *store;
}

void PluginConsoleData::add(PluginLog entry) {
    cutOverlongLine(entry.msg);
    // A message built by appending may carry spare room. (The identifier is shared between entries.)
    entry.msg.squeeze();
    std::lock_guard lock(mutex_);
    const auto size = static_cast<qsizetype>(logs_.size());
    if (autoClear && size > kKeptEntries) {
        dropOldest(size - kKeptEntries);
    } else if (size >= kCeilingEntries) {
        dropOldest(size - kCeilingEntries + kCeilingDrop);
    }
    const qsizetype entryBytes = textBytes(entry);
    if (bytes_ + entryBytes > kCeilingBytes) dropOldest(oldestBeyond(kBytesAfterDrop - entryBytes));
    bytes_ += entryBytes;
    logs_.push_back(std::move(entry));
    revision.accept(currentRevision());
}

void PluginConsoleData::clear() {
    std::lock_guard lock(mutex_);
    logs_.clear();
    bytes_ = 0;
    ++generation_;
    revision.accept(currentRevision());
}

PluginConsoleRead PluginConsoleData::snapshot() const {
    std::lock_guard lock(mutex_);
    return {currentRevision(), true, std::vector<PluginLog>(logs_.begin(), logs_.end())};
}

PluginConsoleRead PluginConsoleData::entries(const PluginConsoleRevision& seen) const {
    std::lock_guard lock(mutex_);
    const PluginConsoleRevision now = currentRevision();
    if (seen.generation != now.generation || seen.count > now.count) return snapshot();
    return {now, false, std::vector<PluginLog>(logs_.begin() + seen.count, logs_.end())};
}

qsizetype PluginConsoleData::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<qsizetype>(logs_.size());
}

void PluginConsoleData::dropOldest(qsizetype count) {
    for (auto entry = logs_.begin(); entry != logs_.begin() + count; ++entry) bytes_ -= textBytes(*entry);
    logs_.erase(logs_.begin(), logs_.begin() + count);
    ++generation_;
}

qsizetype PluginConsoleData::oldestBeyond(qsizetype bytes) const {
    qsizetype count = 0;
    for (qsizetype left = bytes_; left > bytes && count < qsizetype(logs_.size()); ++count) {
        left -= textBytes(logs_[count]);
    }
    return count;
}

PluginConsoleRevision PluginConsoleData::currentRevision() const {
    return {generation_, static_cast<qsizetype>(logs_.size())};
}
