#include "Platform/HotKeyDoubleTapDetector.h"

std::optional<int> HotKeyDoubleTapDetector::keyPressed(int modifier, quint32 time) {
    if (stage_ == Stage::firstDown && modifier == modifier_ && modifier != 0) return std::nullopt;  // repeat
    const bool completes = stage_ == Stage::firstUp && modifier == modifier_ && modifier != 0 &&
                           quint32(time - firstPress_) <= kMaxInterval;
    if (completes) {
        stage_ = Stage::idle;
        return modifier;
    }
    // Any other key ends the sequence; a modifier starts a new one, unless it
    // joins another held modifier (a chord, not a tap).
    const bool startsTap = modifier != 0 && stage_ != Stage::firstDown;
    stage_ = startsTap ? Stage::firstDown : Stage::idle;
    modifier_ = modifier;
    firstPress_ = time;
    return std::nullopt;
}

void HotKeyDoubleTapDetector::keyReleased(int modifier) {
    // Releases of other keys (held from before the tap) do not disturb it.
    if (stage_ == Stage::firstDown && modifier == modifier_) stage_ = Stage::firstUp;
}
