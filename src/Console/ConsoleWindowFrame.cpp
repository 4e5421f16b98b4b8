/*
 * Writes a window rectangle to the settings as a list of x, y, width and height, and gives it back
 * only when it is well formed and enough of its top lies on one screen. A list of another length,
 * a value that does not convert to an integer, or a width or height of zero or less counts as
 * nothing stored.
 */
#include "Console/ConsoleWindowFrame.h"

#include "Util/Log.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantList>

#include "Util/UserDefaults.h"

namespace {
// How much of the frame's top must lie on a screen for the user to grab it.
constexpr int kMinimumVisibleWidth = 100;
constexpr int kMinimumVisibleHeight = 30;
}  // namespace

ConsoleWindowFrame::ConsoleWindowFrame(UserDefaults& defaults) : defaults_(defaults) {}

void ConsoleWindowFrame::save(const QRect& frame) {
    if (!defaults_.set(QString::fromLatin1(kFrameName),
                       QVariantList{frame.x(), frame.y(), frame.width(), frame.height()})) {
        logWarning(QStringLiteral("The console opens at its previous place next time."));
    }
}

std::optional<QRect> ConsoleWindowFrame::stored(const QList<QRect>& screens) const {
    const QVariantList values = defaults_.object(QString::fromLatin1(kFrameName)).toList();
    if (values.size() != 4) return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = values[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    const QRect frame(numbers[0], numbers[1], numbers[2], numbers[3]);
    if (frame.width() <= 0 || frame.height() <= 0) return std::nullopt;
    const QRect top(frame.topLeft(), QSize(frame.width(), kMinimumVisibleHeight));
    for (const QRect& screen : screens) {
        const QRect visible = screen.intersected(top);
        // On a screen from 0 to 1920, a frame 900 wide at x 1850 shows 70 pixels, under 100, and
        // is refused. A frame only 60 wide needs all 60 in view.
        if (visible.width() >= std::min(kMinimumVisibleWidth, frame.width()) &&
            visible.height() >= kMinimumVisibleHeight) {
            return frame;
        }
    }
    return std::nullopt;
}

std::optional<QRect> ConsoleWindowFrame::storedOnAttachedScreens() const {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    return stored(screens);
}
