#pragma once
// One application or settings panel as the search field sees it: its words to
// match typed text against and how recently it was used.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "Util/AppSearch/DesktopEntry.h"

struct MDSearchItem {
    QString displayName;              // "Error" when the entry has no name
    std::optional<QString> bundleID;  // the desktop file id; an item without one never matches
    QString path;
    // Lower-cased words of the name and of the id's last component: "Visual Notes" with
    // the id "org.example.VNotes2" gives "visual notes v notes".
    QString searchTerm;
    std::optional<QDateTime> changedDate;
    std::optional<QDateTime> lastUsedDate;
    // Seconds since the last use, at most 30 days; smaller sorts first.
    double priority = 0;
    DesktopEntry item;

    // searchTerm without its spaces, and where they stood; made once so each keystroke only compares.
    QString compactTerm;
    QList<qsizetype> spacePositions;
};

inline constexpr double kMaxSearchPriority = 86400.0 * 30;

MDSearchItem searchItem(const DesktopEntry& entry, std::optional<QDateTime> changedDate,
                        std::optional<QDateTime> lastUsedDate, const QDateTime& now);
