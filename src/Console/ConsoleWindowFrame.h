#pragma once
// Where the console window was left, kept in the settings under the window's
// frame name, and brought back only where a screen can show it.
#include <QList>
#include <QRect>
#include <optional>

class QWidget;
class UserDefaults;

class ConsoleWindowFrame {
  public:
    static constexpr const char* kFrameName = "postition";

    explicit ConsoleWindowFrame(UserDefaults& defaults);

    void save(const QRect& frame);
    // The stored frame when enough of it lies on one of `screens` to grab and move it back.
    std::optional<QRect> stored(const QList<QRect>& screens) const;
    // The stored frame on the screens attached now; nothing when it is missing or off screen.
    std::optional<QRect> storedOnAttachedScreens() const;

  private:
    UserDefaults& defaults_;
};
