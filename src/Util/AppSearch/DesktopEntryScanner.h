#pragma once
// Finding the installed applications: every desktop entry of the XDG
// "applications" folders, where an entry of an earlier folder hides one with
// the same id in a later folder (so a user's copy overrides the system's).
#include <QDateTime>
#include <QStringList>
#include <vector>

#include "Util/AppSearch/DesktopEntry.h"

struct ScannedDesktopEntry {
    DesktopEntry entry;
    QDateTime changedDate;
};

// $XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS with /applications, with the usual defaults.
QStringList applicationFolders();

// The folders that exist with all their subfolders: what to watch for changes.
QStringList existingApplicationFolders(const QStringList& folders);

std::vector<ScannedDesktopEntry> scanDesktopEntries(const QStringList& folders, const QStringList& localeKeys);
