#include "Plugin/JSEngine/Handler/ClipboardWriteBound.h"

ClipboardWriteBound::ClipboardWriteBound(std::function<Clock::time_point()> now) : now_(std::move(now)) {}

ClipboardWriteBound::Answer ClipboardWriteBound::charge(qsizetype characters) {
    const Clock::time_point now = now_();
    while (!writes_.empty() && now - writes_.front().at >= kWindow) {
        characters_ -= writes_.front().characters;
        writes_.pop_front();
    }
    if (int(writes_.size()) < kMaxWrites && characters <= kMaxCharacters - characters_) {
        writes_.push_back({now, characters});
        characters_ += characters;
        return Answer::accepted;
    }
    // A plugin writing in a loop is refused many times a second: its log hears of it
    // once, and again only when it went past the bound anew after a quiet window.
    const bool first = !lastRefusal_ || now - *lastRefusal_ >= kWindow;
    lastRefusal_ = now;
    return first ? Answer::firstRefusal : Answer::refused;
}
