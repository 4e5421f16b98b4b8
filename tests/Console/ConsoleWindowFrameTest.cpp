/*
 * Saves window rectangles through a ConsoleWindowFrame and checks which of them it gives back for
 * a list of screens. Each case overwrites the one stored frame. Malformed values are then written
 * straight under its settings key, past save, so reading itself has to reject them.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Console/ConsoleWindowFrame.h"
#include "Util/UserDefaults.h"

namespace {

TEST(ConsoleWindowFrame, ComesBackOnlyWhereAScreenShowsItsTop) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("settings.json"));
    ConsoleWindowFrame frame(defaults);
    const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080)};
    EXPECT_EQ(frame.stored(screens), std::nullopt) << "nothing stored yet";

    struct Case {
        const char* what;
        QRect saved;
        bool restored;
    };
    // The sliver spans x -690 to 9, so 10 of its 700 pixels are on screen. The frame at y -300
    // ends at y 99: its body shows, its top does not.
    const Case cases[] = {
        {"inside the first screen", QRect(100, 100, 700, 400), true},
        {"on the second screen", QRect(1500, 600, 700, 400), true},
        {"hanging off the bottom, top visible", QRect(100, 700, 700, 400), true},
        {"on a screen that is gone", QRect(3400, 100, 700, 400), false},
        {"only a sliver of the top on screen", QRect(-690, 100, 700, 400), false},
        {"title bar above every screen", QRect(100, -300, 700, 400), false},
    };
    for (const Case& c : cases) {
        frame.save(c.saved);
        EXPECT_EQ(frame.stored(screens), c.restored ? std::optional<QRect>(c.saved) : std::nullopt) << c.what;
    }

    // A string, too few numbers, a non-number and a zero in the third place.
    for (const QVariant& bad : {QVariant(QStringLiteral("100 100 700 400")), QVariant(QVariantList{1, 2, 3}),
                                QVariant(QVariantList{1, 2, "x", 4}), QVariant(QVariantList{1, 2, 0, 4})}) {
        ASSERT_TRUE(defaults.set(ConsoleWindowFrame::kFrameName, bad));
        EXPECT_EQ(frame.stored(screens), std::nullopt) << bad.toString().toStdString();
    }
}

}  // namespace
