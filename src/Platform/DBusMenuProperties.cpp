/*
 * Turns one menu entry into the property map of the menu interface. The shortcut comes from the
 * entry's key sequence or, failing that, from the text behind a tab in its label; each key press
 * is split into modifiers and a key name in the panel's spelling. The label's access-key marks are
 * converted as well. Entries that are enabled and visible carry no property saying so.
 */
#include "Platform/DBusMenuProperties.h"

#include <QHash>

namespace {

// Qt's portable key names that both kinds of menus read by another name: Qt's
// menus take these X names back to the keys.
const QHash<QString, QString>& sharedKeyNames() {
    static const QHash<QString, QString> names{
        {QStringLiteral("+"), QStringLiteral("plus")},
        {QStringLiteral("-"), QStringLiteral("minus")},
    };
    return names;
}

// Qt's portable key names where the X key name differs; the others (letters,
// digits, F1, Return, Tab, Home, Left…) are the same in both.
const QHash<QString, QString>& xKeyNames() {
    static const QHash<QString, QString> names{
        {QStringLiteral("Space"), QStringLiteral("space")},
        {QStringLiteral("Esc"), QStringLiteral("Escape")},
        {QStringLiteral("Enter"), QStringLiteral("KP_Enter")},
        {QStringLiteral("Backspace"), QStringLiteral("BackSpace")},
        {QStringLiteral("Del"), QStringLiteral("Delete")},
        {QStringLiteral("Ins"), QStringLiteral("Insert")},
        {QStringLiteral("PgUp"), QStringLiteral("Page_Up")},
        {QStringLiteral("PgDown"), QStringLiteral("Page_Down")},
        {QStringLiteral(","), QStringLiteral("comma")},
        {QStringLiteral("."), QStringLiteral("period")},
        {QStringLiteral("/"), QStringLiteral("slash")},
        {QStringLiteral(";"), QStringLiteral("semicolon")},
        {QStringLiteral("'"), QStringLiteral("apostrophe")},
        {QStringLiteral("["), QStringLiteral("bracketleft")},
        {QStringLiteral("]"), QStringLiteral("bracketright")},
        {QStringLiteral("\\"), QStringLiteral("backslash")},
        {QStringLiteral("="), QStringLiteral("equal")},
        {QStringLiteral("`"), QStringLiteral("grave")},
    };
    return names;
}

// Key_unknown counts too, so keyPress() drops an unrecognised key just as it drops a lone
// modifier.
bool isModifierKey(Qt::Key key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_unknown: return true;
        default: return false;
    }
}

// With X names "PgUp" becomes "Page_Up", while "F1", found in neither table, stays as it is. With
// the other kind only "+" and "-" are renamed.
QString keyName(const QString& portable, PanelKeyNames names) {
    if (const auto shared = sharedKeyNames().constFind(portable); shared != sharedKeyNames().cend()) return *shared;
    return names == PanelKeyNames::x ? xKeyNames().value(portable, portable) : portable;
}

// One key press: its modifiers, then the key; empty when the key has no name.
QStringList keyPress(QKeyCombination combination, PanelKeyNames names) {
    if (isModifierKey(combination.key())) return {};
    // Only the key is turned into text, without its modifiers, so a "+" key needs no telling apart
    // from the "+" that joins the parts of a written shortcut.
    const QString portable = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    if (portable.isEmpty()) return {};
    QStringList press;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // Ctrl+Shift+PgUp with X names gives Control, Shift, Page_Up.
    if (modifiers & Qt::ControlModifier) press << QStringLiteral("Control");
    if (modifiers & Qt::AltModifier) press << QStringLiteral("Alt");
    if (modifiers & Qt::ShiftModifier) press << QStringLiteral("Shift");
    if (modifiers & Qt::MetaModifier) press << QStringLiteral("Super");
    press << keyName(portable, names);
    return press;
}

QString toggleType(MenuEntry::Toggle toggle) {
    switch (toggle) {
        case MenuEntry::Toggle::checkmark: return QStringLiteral("checkmark");
        case MenuEntry::Toggle::radio: return QStringLiteral("radio");
        case MenuEntry::Toggle::none: break;
    }
    return {};
}

}  // namespace

// Moves access-key marks from Qt's "&" to the menu interface's "_": "Save &As" becomes "Save _As",
// "R&&D" becomes "R&D" and "my_file" becomes "my__file".
QString dbusMenuLabel(const QString& text) {
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('_')) {
            // A single underscore would be read as an access-key mark, so a literal one is
            // doubled.
            label += QStringLiteral("__");
        } else if (c != QLatin1Char('&')) {
            label += c;
        } else if (i + 1 < text.size()) {
            // "&&" is a literal "&"; "&x" makes x the access key. A trailing "&" marks nothing.
            label += text.at(i + 1) == QLatin1Char('&') ? QLatin1Char('&') : QLatin1Char('_');
            // Skips the second "&", which would otherwise be read as a mark of its own and turn
            // "R&&D" into "R&_D".
            if (text.at(i + 1) == QLatin1Char('&')) ++i;
        }
    }
    return label;
}

// Each press becomes a list of its own: Ctrl+K, Ctrl+S gives [Control, K] and [Control, S].
dbusmenu::Shortcut dbusMenuShortcut(const QKeySequence& keys, PanelKeyNames names) {
    dbusmenu::Shortcut shortcut;
    for (int i = 0; i < keys.count(); ++i) {
        QStringList press = keyPress(keys[i], names);
        // One press without a name drops the whole shortcut, since the remaining presses would
        // show the user a different one.
        if (press.isEmpty()) return {};
        shortcut << press;
    }
    return shortcut;
}

QVariantMap dbusMenuProperties(const MenuEntry& entry, PanelKeyNames names) {
    QVariantMap properties;
    // A separator leaves early with its type and, if hidden, its visibility; label, shortcut and
    // toggle do not apply to it.
    if (entry.separator) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        if (!entry.visible) properties.insert(QStringLiteral("visible"), false);
        return properties;
    }
    // The key column's text becomes the shortcut when it names keys; otherwise it stays in the label.
    QString text = entry.text;
    dbusmenu::Shortcut shortcut = dbusMenuShortcut(entry.shortcut, names);
    // The entry's own key sequence wins: the text behind the tab is parsed only when that gave no
    // shortcut.
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0 && shortcut.isEmpty()) {
        // Read as native text, the form in which shortcuts are shown to users. "Copy\tCtrl+C" ends
        // up with the label "Copy" and the shortcut [Control, C].
        shortcut = dbusMenuShortcut(QKeySequence::fromString(text.mid(tab + 1), QKeySequence::NativeText), names);
        if (!shortcut.isEmpty()) text.truncate(tab);
    } else if (tab >= 0) {
        // The shortcut is already known here, so the key column is cut off; otherwise the keys
        // would appear twice.
        text.truncate(tab);
    }
    properties.insert(QStringLiteral("label"), dbusMenuLabel(text));
    if (!entry.enabled) properties.insert(QStringLiteral("enabled"), false);
    if (!entry.visible) properties.insert(QStringLiteral("visible"), false);
    if (!shortcut.isEmpty()) properties.insert(QStringLiteral("shortcut"), QVariant::fromValue(shortcut));
    if (entry.toggle != MenuEntry::Toggle::none) {
        properties.insert(QStringLiteral("toggle-type"), toggleType(entry.toggle));
        // The state goes out only together with a toggle type; `checked` on a plain entry has no
        // effect.
        properties.insert(QStringLiteral("toggle-state"), entry.checked ? 1 : 0);
    }
    // Follows the flag, not the number of children, so an empty submenu is still announced as one.
    if (entry.hasSubmenu) properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    return properties;
}
