#pragma once
// An installed application as its desktop entry describes it (a `.desktop`
// file in an XDG "applications" folder). Settings panels are applications
// whose categories include "Settings".
#include <QString>
#include <QStringList>
#include <optional>

struct DesktopEntry {
    QString id;    // the desktop file id without ".desktop": "org.gnome.Nautilus"
    QString path;  // the file itself
    QString name;  // in the user's language where the entry has it; empty when missing
    QString exec;  // the command line, string escapes resolved, quoting and field codes not
    QString icon;
    QString workingDirectory;
    QStringList categories;

    bool isSettingsPanel() const { return categories.contains(QStringLiteral("Settings")); }
};

// The keys a localized value is looked up under, most specific first:
// "de_DE.UTF-8@euro" gives de_DE@euro, de_DE, de@euro, de.
QStringList desktopLocaleKeys(QStringView localeName);

// The "Desktop Entry" group of an entry file; none unless it is an application
// meant to be shown (not Hidden, not NoDisplay) with a command to run.
std::optional<DesktopEntry> parseDesktopEntry(QStringView content, const QString& id, const QString& path,
                                              const QStringList& localeKeys);
