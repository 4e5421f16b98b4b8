#pragma once
// Recognises a modifier key tapped twice: press, release and press again of
// the same modifier, with no other key in between, the second press at most
// kMaxInterval milliseconds after the first. It fires on the second press, so
// the response does not wait for the key to come up.
#include <QtGlobal>
#include <optional>

class HotKeyDoubleTapDetector {
  public:
    static constexpr quint32 kMaxInterval = 300;

    // `modifier` is the KeyModifier flag of a modifier key, 0 for any other key;
    // `time` is the X server's time in milliseconds (it wraps around).
    // Returns the modifier when this press completes its double tap.
    std::optional<int> keyPressed(int modifier, quint32 time);
    void keyReleased(int modifier);

  private:
    enum class Stage { idle, firstDown, firstUp };
    Stage stage_ = Stage::idle;
    int modifier_ = 0;
    quint32 firstPress_ = 0;
};
