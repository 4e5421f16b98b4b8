/*
 * Tests the window that shows which input features work on this session. The model is checked
 * against made-up sets of X server abilities, the check box by a real mouse click, and the colours
 * through several appearance switches. FakeInputCapabilities stands in for the display's
 * abilities, so the results do not hang on the machine. Sent events and the appearance relay are
 * shared between tests, so the tests count differences and put the relay back.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "AX/AXAuthWindowController.h"
#include "Service/AppAppearance.h"
#include "UI/VxAlert.h"
#include "support/FakeInputCapabilities.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"

namespace {

QColor textColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// The ink with its alpha replaced: white at 0.8 is white at 80 % opacity, not a light grey.
QColor faded(Qt::GlobalColor ink, double opacity) {
    QColor color(ink);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// Passed as a function, because the controllers take something to ask for the appearance and not a
// fixed value.
Appearance light() { return Appearance::light; }

}  // namespace

// Each case lists the abilities and the status expected for each feature, in the order the model
// gives them.
TEST(AXAuthViewModel, EachFeatureSaysWhatItLacks) {
    const QString available = QStringLiteral("Available");
    const QString noX11 = QStringLiteral("Needs an X11 session; this one has none.");
    const QString xwayland = QStringLiteral("Under Wayland, X11 keys only reach X11 windows.");
    const QString noXTest = QStringLiteral("The X server lacks the XTEST extension.");
    const QString noXInput = QStringLiteral("The X server lacks XInput 2.1.");
    struct Case {
        InputSupport support;
        std::vector<QString> statuses;  // hot keys, double taps, paste
    };
    // Each row pins one rule. Xwayland outweighs the rest: its row has key input and raw events,
    // yet all three features name Wayland. Lacking XTEST costs only the paste, and lacking raw key
    // events only the double taps.
    const Case cases[] = {
        {{}, {noX11, noX11, noX11}},
        {{.onX11 = true, .xwayland = true, .fakeKeyInput = true, .rawKeyEvents = true}, {xwayland, xwayland, xwayland}},
        {FakeInputCapabilities::kWithoutXTest, {available, available, noXTest}},
        {{.onX11 = true, .fakeKeyInput = true}, {available, noXInput, available}},
        {FakeInputCapabilities::kComplete, {available, available, available}},
    };
    for (const Case& c : cases) {
        FakeInputCapabilities capabilities(c.support);
        const AXAuthViewModel model(capabilities);
        std::vector<QString> statuses;
        for (const AXFeatureState& feature : model.features()) {
            statuses.push_back(feature.status);
            // `available` and the text must agree, so a feature cannot claim to work while naming
            // something it lacks.
            EXPECT_EQ(feature.available, feature.status == available);
        }
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(model.isTrusted(), c.support.trusted());
    }
}

// The box shows whether the support is trusted, and a click must not change that. It is still
// counted as an event and opens a sheet whose one button reads Close.
TEST(AXAuthViewController, ExampleCheckBoxCannotBeChanged) {
    for (const InputSupport support : {FakeInputCapabilities::kWithoutXTest, FakeInputCapabilities::kComplete}) {
        SCOPED_TRACE(support.trusted());
        FakeInputCapabilities capabilities(support);
        AXAuthWindowController controller(capabilities, light);
        controller.showWindow();
        QCheckBox* box = controller.authViewController()->checkBox();
        EXPECT_EQ(box->isChecked(), support.trusted());
        // Taken before the click, since events sent earlier also count; only the difference is
        // tested.
        const qsizetype clicks = sentEventCount(QStringLiteral("AXClickedExampleCheckBox"));

        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(box->isChecked(), support.trusted());
        EXPECT_EQ(sentEventCount(QStringLiteral("AXClickedExampleCheckBox")), clicks + 1);
        auto* sheet = controller.window()->findChild<VxAlert*>();
        // Ends the test here if there is no sheet, as the lines below dereference it.
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isVisible());
        const QList<QPushButton*> buttons = sheet->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.first()->text(), QStringLiteral("Close"));
        // Dismissed before the controller is destroyed at the end of this pass.
        sheet->reject();
    }
}

// The controller is used on its own, with no window controller to put its view in a window, so the
// click has nowhere to show a sheet and must log an error instead.
TEST(AXAuthViewController, ClickWithoutWindowOnlyLogs) {
    FakeInputCapabilities capabilities;
    AXAuthViewController content(capabilities, light);
    content.view();
    // Starts after the view is made, so the capture covers the click alone.
    LogCapture log;
    content.onCheckBoxCilcked();
    EXPECT_TRUE(log.errors().contains(QStringLiteral("no view.window found.")));
}

// Coloured for the appearance handed in, not the application's flag, which only
// tells of a switch: the two disagree at every step.
TEST(AXAuthViewController, ColouredForTheHandedInAppearanceAtOpeningAndAtEverySwitch) {
    FakeInputCapabilities capabilities;
    Appearance handedIn = Appearance::dark;
    // Captures by reference: assigning `handedIn` below changes the controller's next answer.
    AXAuthWindowController controller(capabilities, [&handedIn] { return handedIn; });
    AXAuthViewController* content = controller.authViewController();
    rx::Relay<bool>& switched = AppAppearance::shared().isDarkMode;
    for (const bool isDark : {true, false, true}) {
        SCOPED_TRACE(isDark);
        // The first pass skips this, as `handedIn` is already dark, and so tests the colours at
        // opening. The second sets light and sends true, the third sets dark and sends false.
        if ((handedIn == Appearance::dark) != isDark) {
            // Set before the relay fires, so that whoever reacts to it reads the new appearance.
            handedIn = isDark ? Appearance::dark : Appearance::light;
            switched.accept(!isDark);
        }
        const Qt::GlobalColor ink = isDark ? Qt::white : Qt::black;
        EXPECT_EQ(textColor(content->titleLabel()), faded(ink, 0.8));
        for (const QLabel* label :
             {content->needsPermissionLabel(), content->howLookLabel(), content->ifDisabledLabel()}) {
            EXPECT_EQ(textColor(label), faded(ink, 0.6));
        }
        const QColor panel = content->bgView()->backgroundColor()->current();
        // The panel is black at 10 % opacity in dark and solid white in light.
        EXPECT_EQ(panel, isDark ? faded(Qt::black, 0.1) : QColor(Qt::white));
    }
    // The relay belongs to a shared object and outlives this test, so it is left at false.
    switched.accept(false);
}
