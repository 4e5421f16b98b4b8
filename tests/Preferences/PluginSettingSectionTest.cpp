/*
 * Exercises a form that makes one row of controls for each setting and turns the rows back into
 * settings on request. A test loads a list with reloadData(), works the row's own widget with
 * simulated keys, clicks or signals, and then reads currentPrefs() or the widgets. While it is
 * used, the form reports changes and finished edits to the notification centre it was given.
 * Values travel as strings whatever the control, so much of the testing is about how text maps to
 * a control's state and back.
 */
#include "Preferences/PluginSettingSection.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Preferences/PluginSettingRow.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/LogCapture.h"

namespace {

// Each setting gets the same title and key, so the tests find rows by position. A missing value is
// kept apart from an empty one, since only a missing one has to give way to the default.
PrefItem item(PrefType type, std::optional<QString> value, std::optional<QString> defaultValue = std::nullopt,
              QStringList options = {}) {
    PrefItem pref;
    pref.title = QStringLiteral("Setting");
    pref.key = QStringLiteral("key");
    pref.type = type;
    pref.value = std::move(value);
    pref.defaultValue = std::move(defaultValue);
    pref.options = std::move(options);
    return pref;
}

struct FormValueCase {
    const char* name;
    PrefItem pref;
    std::function<void(PluginSettingRow&)> edit;  // what the user does; none: nothing
    std::optional<QString> expected;
};

// The centre a form is handed, counting what its rows tell it.
struct PostedNotifications {
    // The members declared below are already built when this body runs, so the centre can take
    // observers here. The callbacks capture this, so the object must not be moved or copied.
    PostedNotifications() {
        center.addObserver(VxAppNotification::pluginSettingsRowChanged, [this](const Notification&) { ++changed; });
        center.addObserver(VxAppNotification::pluginSettingsRowEndEditing,
                           [this](const Notification& n) { ended.append(n.userInfo); });
    }
    NotificationCenter center;
    int changed = 0;
    QList<QVariantMap> ended;
};

}  // namespace

TEST(PluginSettingSection, ReturnsTheValueEachControlShows) {
    const QStringList abc{"A", "B", "C"};
    // A pop-up stores the index of its option counted from 0, so picking C from A, B, C gives "2".
    // A check box holding "2" is off although its default is "1", because a number counts as a
    // value. The text "x" does not, so there the default decides.
    const std::vector<FormValueCase> cases{
        {"text without value or default", item(PrefType::text, std::nullopt), nullptr, QString("")},
        {"text default", item(PrefType::text, std::nullopt, "Oslo"), nullptr, QString("Oslo")},
        {"text typed", item(PrefType::text, "a"),
         [](PluginSettingRow& row) { QTest::keyClicks(row.textInput(), "bc"); }, QString("abc")},
        {"check box 2 is off", item(PrefType::checkbox, "2", "1"), nullptr, QString("0")},
        {"check box 1 is on", item(PrefType::checkbox, "1"), nullptr, QString("1")},
        {"check box x falls back to the default", item(PrefType::checkbox, "x", "1"), nullptr, QString("1")},
        {"check box without either is off", item(PrefType::checkbox, std::nullopt), nullptr, QString("0")},
        {"pop-up 1 of A B C, then C", item(PrefType::popup, "1", std::nullopt, abc),
         [](PluginSettingRow& row) { row.selectionButton()->setCurrentIndex(2); }, QString("2")},
        {"pop-up without usable value takes the default", item(PrefType::popup, "x", "2", abc), nullptr, QString("2")},
        {"pop-up keeps repeated options", item(PrefType::popup, "2", std::nullopt, {"A", "A", "B"}), nullptr,
         QString("2")},
        {"number 3.50 is saved as 3.5", item(PrefType::number, "1"),
         [](PluginSettingRow& row) {
             // Typing adds to the text already there; without clearing, the field would hold
             // "13.50".
             row.textInput()->clear();
             QTest::keyClicks(row.textInput(), "3.50");
         },
         QString("3.5")},
        {"number abc is refused, the stored value stays", item(PrefType::number, "7"),
         [](PluginSettingRow& row) {
             row.textInput()->clear();
             QTest::keyClicks(row.textInput(), "abc");
         },
         QString("7")},
        {"number inf is refused", item(PrefType::number, "7"),
         [](PluginSettingRow& row) {
             // Qt's own conversion to double accepts "inf", so this case needs more than a check
             // that the text parses.
             row.textInput()->clear();
             QTest::keyClicks(row.textInput(), "inf");
         },
         QString("7")},
    };
    for (const FormValueCase& c : cases) {
        NotificationCenter notifications;
        PluginSettingSection form(notifications);
        form.resize(400, 100);
        form.reloadData({c.pref});
        // Stops here if no row was made, because first() on an empty list below is not allowed.
        ASSERT_EQ(form.rows().size(), 1) << c.name;
        // Cases given nullptr hold an empty function, which tests false, so they check the row
        // just as it was built.
        if (c.edit) c.edit(*form.rows().first());
        const QList<PrefItem> current = form.currentPrefs();
        EXPECT_EQ(current.first().value, c.expected) << c.name;
    }
}

TEST(PluginSettingSection, PopUpShowsTheOptionOfItsValueAndRepeatsStayApart) {
    NotificationCenter notifications;
    PluginSettingSection form(notifications);
    form.reloadData({item(PrefType::popup, "1", std::nullopt, {"A", "B", "C"}),
                     item(PrefType::popup, "1", std::nullopt, {"A", "A"})});
    EXPECT_EQ(form.rows()[0]->selectionButton()->currentText(), "B");
    // Both equal options must remain. Merging them would shift the indexes after them, and the
    // stored "1" would then point past the end.
    EXPECT_EQ(form.rows()[1]->selectionButton()->count(), 2);
}

TEST(PluginSettingSection, CheckBoxWithoutValueLogsAndInvalidNumberIsMarked) {
    // Must exist before reloadData(), because the message is logged while the row is being set up.
    LogCapture log;
    NotificationCenter notifications;
    PluginSettingSection form(notifications);
    form.reloadData({item(PrefType::checkbox, std::nullopt), item(PrefType::number, "x")});
    EXPECT_TRUE(log.contains("No value or default value found."));
    // The mark on a bad number is a style sheet on the field, so an empty style sheet means
    // unmarked.
    EXPECT_FALSE(form.rows()[1]->textInput()->styleSheet().isEmpty());
    form.rows()[1]->textInput()->setText("12");
    // Typing is a real edit, while setText() does not emit textEdited. The field then holds "120",
    // a valid number, so the mark has to go.
    QTest::keyClicks(form.rows()[1]->textInput(), "0");
    EXPECT_TRUE(form.rows()[1]->textInput()->styleSheet().isEmpty());
}

TEST(PluginSettingSection, TabGoesRoundTheTextAndNumberFields) {
    QWidget window;
    NotificationCenter notifications;
    // The window is its parent and deletes it, so the test does not.
    auto* form = new PluginSettingSection(notifications, &window);
    form->resize(400, 200);
    form->reloadData({item(PrefType::text, "a"), item(PrefType::popup, "0", std::nullopt, {"A"}),
                      item(PrefType::number, "1"), item(PrefType::checkbox, "1")});
    window.show();
    // Keyboard focus needs a shown window, so the test waits before it sets the focus and sends
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QLineEdit* first = form->rows()[0]->textInput();
    QLineEdit* number = form->rows()[2]->textInput();
    first->setFocus();
    // Row 1, a pop-up, lies between the two fields and must be skipped.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), number);
    // The number field is the last one that takes text, so Tab passes over the check box in row 3
    // and returns to the start.
    QTest::keyClick(number, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // The ring works backwards too, from the first field to the last.
    QTest::keyClick(first, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), number);
}

TEST(PluginSettingSection, ReportsKeystrokesAndEndsOfEdits) {
    // Declared before the form so that the centre outlives it.
    PostedNotifications posted;
    PluginSettingSection form(posted.center);
    form.reloadData({item(PrefType::text, ""), item(PrefType::checkbox, "0"),
                     item(PrefType::popup, "0", std::nullopt, {"A", "B"})});
    QTest::keyClicks(form.rows()[0]->textInput(), "ab");
    // Two keys, two reports: a change is posted for each keystroke and not once for the whole
    // edit.
    EXPECT_EQ(posted.changed, 2);
    QTest::keyClick(form.rows()[0]->textInput(), Qt::Key_Return);
    ASSERT_EQ(posted.ended.size(), 1);
    // Return asks for showHud, while the click on the check box below reports the end of an edit
    // with no details.
    EXPECT_EQ(posted.ended[0].value("showHud"), QVariant(true));
    form.rows()[1]->checkBoxButton()->click();
    ASSERT_EQ(posted.ended.size(), 2);
    EXPECT_TRUE(posted.ended[1].isEmpty());
    // Emitted by hand because there is no user choice here; it counts as the third finished edit.
    emit form.rows()[2]->selectionButton()->activated(1);
    EXPECT_EQ(posted.ended.size(), 3);
}

TEST(PluginSettingSection, EmptyListGivesNoRows) {
    NotificationCenter notifications;
    PluginSettingSection form(notifications);
    // A row is loaded first so that the empty list has something to remove.
    form.reloadData({item(PrefType::text, "a")});
    form.reloadData({});
    EXPECT_TRUE(form.rows().isEmpty());
    EXPECT_TRUE(form.currentPrefs().isEmpty());
    EXPECT_EQ(form.contentHeight(), 0);
}
