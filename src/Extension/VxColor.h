#pragma once
// Colours that follow the application's light or dark appearance, and the named
// colours of the application's colour set.
#include <QColor>
#include <QStringView>
#include <optional>

enum class Appearance { light, dark };

// The appearance the application shows now (VxApp's dark-mode flag).
Appearance currentAppearance();

class VxColor {
  public:
    // A fixed colour, the same in both appearances.
    VxColor(QColor color) : light_(color), dark_(color) {}  // NOLINT: implicit on purpose
    VxColor(QColor light, QColor dark) : light_(light), dark_(dark) {}

    // A colour of the application's colour set ("BG_1", "FG_2", "HL", ...); nothing for an unknown name.
    static std::optional<VxColor> named(QStringView name);

    QColor resolved(Appearance appearance) const { return appearance == Appearance::dark ? dark_ : light_; }
    QColor current() const { return resolved(currentAppearance()); }

    bool operator==(const VxColor&) const = default;

  private:
    QColor light_;
    QColor dark_;
};
