/*
 * Checks how a menu entry is turned into the properties that a panel reads over D-Bus: its label,
 * its shortcut and its states, with defaults left out. No bus is involved; entries and key
 * sequences go in, and the resulting values are compared. Shortcuts are tested from both sides,
 * because two helpers read the key names back the way GTK's and Qt's menus do, which also proves
 * the expected names in the tables.
 */
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include "Platform/DBusMenuProperties.h"

namespace {

constexpr PanelKeyNames X = PanelKeyNames::x;

// The keys as menus drawn with Qt read a shortcut: per press, "Control" and "Super"
// become Qt's modifier names and "plus" and "minus" the keys, the names are joined
// with "+", the presses with ", ", and Qt parses the whole.
QKeySequence readByQtMenus(const dbusmenu::Shortcut& shortcut) {
    const std::pair<QString, QString> qtNames[] = {
        {"Super", "Meta"}, {"Control", "Ctrl"}, {"plus", "+"}, {"minus", "-"}};
    QStringList presses;
    // Each press is copied because the replacement changes it in place. For example, "Control" and
    // "plus" become "Ctrl" and "+", are joined to "Ctrl++", and are parsed as Ctrl with the plus
    // key.
    for (QStringList press : shortcut) {
        for (const auto& [name, qtName] : qtNames) press.replaceInStrings(name, qtName);
        presses << press.join(QLatin1Char('+'));
    }
    // The portable format uses fixed English names, so the result does not depend on the system's
    // language.
    return QKeySequence::fromString(presses.join(QStringLiteral(", ")), QKeySequence::PortableText);
}

// A shortcut as text, one press after another: "Control+comma".
std::string spelled(const dbusmenu::Shortcut& shortcut) {
    QStringList presses;
    for (const QStringList& press : shortcut) presses << press.join(QLatin1Char('+'));
    return presses.join(QStringLiteral(", ")).toStdString();
}

// Whether menus drawn with GTK read `name` as the key: GTK names keys by their X keysyms.
bool readByGtkMenusAs(const QString& name, Qt::Key key) {
    // Without flags the lookup is case-sensitive, so "space" has to be spelled exactly as X does.
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.toLatin1().constData(), XKB_KEYSYM_NO_FLAGS);
    // Function keys stand for no character and are compared by their distance from F1 instead: F12
    // must be 11 keysyms after it.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return keysym == xkb_keysym_t(XKB_KEY_F1 + (key - Qt::Key_F1));
    // Qt numbers these keys by their uppercase character, hence the upper-casing: "comma" gives
    // U+002C, the value of Qt::Key_Comma. A name unknown to X gives no symbol and fails.
    return keysym != XKB_KEY_NoSymbol && QChar(char32_t(xkb_keysym_to_utf32(keysym))).toUpper().unicode() == key;
}

TEST(DBusMenuPropertiesTest, LabelsUseTheProtocolsAccessKeyMarks) {
    // "&" marks the access key in Qt and "_" does in the protocol. So a doubled "&&" becomes a
    // plain "&", a real underscore is doubled, and a mark with no character after it is dropped.
    const std::vector<std::pair<QString, QString>> cases{
        {"Options", "Options"},          {"&Options", "_Options"},
        {"Save && Quit", "Save & Quit"}, {"my_plugin 1.0", "my__plugin 1.0"},
        {"trailing&", "trailing"},       {"", ""},
    };
    for (const auto& [text, label] : cases) EXPECT_EQ(dbusMenuLabel(text), label) << text.toStdString();
}

TEST(DBusMenuPropertiesTest, ShortcutsNameModifiersAndXKeys) {
    // The modifiers come in a fixed order, whatever order they were combined in: Meta with Shift
    // gives Shift, then Super. A sequence of two presses gives two lists. A modifier alone names
    // no key to press, so it gives no shortcut, just like an empty sequence.
    const std::vector<std::pair<QKeySequence, dbusmenu::Shortcut>> cases{
        {QKeySequence(Qt::CTRL | Qt::Key_Q), {{"Control", "Q"}}},
        {QKeySequence(Qt::CTRL | Qt::Key_Comma), {{"Control", "comma"}}},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J), {{"Control", "Alt", "J"}}},
        {QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_V), {{"Shift", "Super", "V"}}},
        {QKeySequence(Qt::ALT | Qt::Key_Space), {{"Alt", "space"}}},
        {QKeySequence(QKeyCombination(Qt::CTRL | Qt::Key_K), QKeyCombination(Qt::Key_F1)), {{"Control", "K"}, {"F1"}}},
        {QKeySequence(Qt::Key_Control), {}},
        {QKeySequence(), {}},
    };
    for (const auto& [keys, shortcut] : cases) {
        EXPECT_EQ(dbusMenuShortcut(keys, X), shortcut) << keys.toString().toStdString();
    }
}

// GTK's menus (Xfce's, MATE's panel) read X key names, Qt's (LXQt's, Plasma's) Qt's own:
// each key is sent by a name both read where there is one, else by the reader's.
TEST(DBusMenuPropertiesTest, ShortcutKeysAreNamedAsTheMenusReadThem) {
    const struct {
        QKeySequence keys;
        QStringList x;
        QStringList qt;
    } cases[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Comma), {"Control", "comma"}, {"Control", ","}},
        {QKeySequence(Qt::CTRL | Qt::Key_Period), {"Control", "period"}, {"Control", "."}},
        {QKeySequence(Qt::CTRL | Qt::Key_Slash), {"Control", "slash"}, {"Control", "/"}},
        {QKeySequence(Qt::CTRL | Qt::Key_Semicolon), {"Control", "semicolon"}, {"Control", ";"}},
        {QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), {"Control", "bracketleft"}, {"Control", "["}},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), {"Control", "equal"}, {"Control", "="}},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Apostrophe),
         {"Control", "Shift", "apostrophe"},
         {"Control", "Shift", "'"}},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), {"Control", "plus"}, {"Control", "plus"}},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), {"Control", "minus"}, {"Control", "minus"}},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), {"Control", "Q"}, {"Control", "Q"}},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J), {"Control", "Alt", "J"}, {"Control", "Alt", "J"}},
        {QKeySequence(Qt::META | Qt::Key_V), {"Super", "V"}, {"Super", "V"}},
        {QKeySequence(Qt::CTRL | Qt::Key_1), {"Control", "1"}, {"Control", "1"}},
        {QKeySequence(Qt::Key_F1), {"F1"}, {"F1"}},
        {QKeySequence(Qt::SHIFT | Qt::Key_F12), {"Shift", "F12"}, {"Shift", "F12"}},
        {QKeySequence(Qt::ALT | Qt::Key_Space), {"Alt", "space"}, {"Alt", "Space"}},
    };
    // The first two checks compare what is sent. The last two test the table itself: each expected
    // name is read back as the menus would and must give the original key, so a row with a name
    // that the menu cannot read fails.
    for (const auto& [keys, x, qt] : cases) {
        const std::string shown = keys.toString().toStdString();
        EXPECT_EQ(spelled(dbusMenuShortcut(keys, PanelKeyNames::x)), spelled({x})) << shown;
        EXPECT_EQ(spelled(dbusMenuShortcut(keys, PanelKeyNames::qt)), spelled({qt})) << shown;
        EXPECT_TRUE(readByGtkMenusAs(x.last(), keys[0].key())) << shown;
        EXPECT_EQ(readByQtMenus({qt}).toString().toStdString(), shown);
    }
}

TEST(DBusMenuPropertiesTest, PropertiesLeaveOutTheDefaults) {
    MenuEntry plain{.text = "Refresh"};
    EXPECT_EQ(dbusMenuProperties(plain, X), QVariantMap({{"label", "Refresh"}}));

    // A separator sends its type alone, without an empty label.
    EXPECT_EQ(dbusMenuProperties(MenuEntry{.separator = true}, X), QVariantMap({{"type", "separator"}}));

    // Every state here differs from its default, so each one has to appear.
    MenuEntry marked{
        .text = "Fav", .enabled = false, .visible = false, .toggle = MenuEntry::Toggle::radio, .checked = true};
    EXPECT_EQ(
        dbusMenuProperties(marked, X),
        QVariantMap(
            {{"label", "Fav"}, {"enabled", false}, {"visible", false}, {"toggle-type", "radio"}, {"toggle-state", 1}}));

    // The flag decides, not the number of entries.
    MenuEntry parent{.text = "Plugin", .hasSubmenu = true};
    EXPECT_EQ(dbusMenuProperties(parent, X).value("children-display"), "submenu") << "even with no entries below";
}

// Text after a tab is the key column: keys it names become the shortcut, other text stays readable.
TEST(DBusMenuPropertiesTest, KeyColumnTextBecomesTheShortcutWhenItNamesKeys) {
    const QVariantMap named = dbusMenuProperties(MenuEntry{.text = "Show Tavo\tAlt+Space"}, X);
    EXPECT_EQ(named.value("label"), "Show Tavo");
    EXPECT_EQ(named.value("shortcut").value<dbusmenu::Shortcut>(), dbusmenu::Shortcut({{"Alt", "space"}}));

    // Two taps of a modifier name no key that a shortcut could carry, so the text stays in the
    // label, tab included, where the user can still read it.
    const QVariantMap doubleTap = dbusMenuProperties(MenuEntry{.text = "Show Tavo\tCtrl, Ctrl"}, X);
    EXPECT_EQ(doubleTap.value("label"), "Show Tavo\tCtrl, Ctrl");
    EXPECT_FALSE(doubleTap.contains("shortcut"));

    // The key column is cut from the label even though its Alt+F4 is not used; otherwise the panel
    // would show two different shortcuts.
    const QVariantMap own =
        dbusMenuProperties(MenuEntry{.text = "Quit\tAlt+F4", .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Q)}, X);
    EXPECT_EQ(own.value("label"), "Quit");
    EXPECT_EQ(own.value("shortcut").value<dbusmenu::Shortcut>(), dbusmenu::Shortcut({{"Control", "Q"}}))
        << "the entry's own shortcut comes first";
}

}  // namespace
