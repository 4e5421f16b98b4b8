#pragma once
// A menu handed to the desktop, which draws it itself: how each entry looks and
// what choosing it does. Texts follow Qt's menu conventions: "&" marks the
// access key, "&&" is a literal "&", and text after a tab belongs in the key column.
#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

struct MenuEntry {
    enum class Toggle { none, checkmark, radio };

    QString text;
    bool separator = false;
    bool enabled = true;
    bool visible = true;
    Toggle toggle = Toggle::none;
    bool checked = false;
    QKeySequence shortcut;
    // An entry that opens a submenu, which may be empty.
    bool hasSubmenu = false;
    std::vector<MenuEntry> submenu;
    // Runs when the entry is chosen; may be empty.
    std::function<void()> activate;
};

using MenuEntries = std::vector<MenuEntry>;
// Builds the menu afresh, as it should look at this moment.
using MenuSource = std::function<MenuEntries()>;
