#pragma once
// Desktop entries named like real ones ("Office Writer 17", ids
// "org.vendor17.OfficeWriter17"), each with one of 16 icon names, written into
// an "applications" folder of a temporary folder.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

inline const QStringList& generatedEntryWords() {
    static const QStringList words{"Office",   "Writer",  "Photo",   "Editor",   "Music",    "Player",
                                   "Terminal", "Files",   "Network", "Settings", "Calendar", "Notes",
                                   "Mail",     "Browser", "Code",    "Viewer"};
    return words;
}

// The folder the entries are in.
inline QString generateDesktopEntries(const QTemporaryDir& folder, int count) {
    const QStringList& words = generatedEntryWords();
    const QString applications = folder.filePath("applications");
    QDir().mkpath(applications);
    for (int i = 0; i < count; ++i) {
        const QString first = words[i % words.size()];
        const QString second = words[(i / words.size() + i) % words.size()];
        const QString name = first + " " + second + " " + QString::number(i);
        const QString id = "org.vendor" + QString::number(i) + "." + first + second + QString::number(i);
        QFile file(applications + "/" + id + ".desktop");
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        file.write(("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + first.toLower() +
                    " %U\nIcon=" + first.toLower() + "\nCategories=Utility;\n")
                       .toUtf8());
    }
    return applications;
}
