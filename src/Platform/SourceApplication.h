#pragma once
// The application behind a window, as the clipboard history names the source
// of a copy: its desktop entry's id and name, else its executable's name.
#include <QImage>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "Util/AppSearch/DesktopEntry.h"

struct SourceApplication {
    QString name;
    QString identifier;  // desktop id without ".desktop", or the executable's file name
    QImage icon;         // null when the application has none
};

// Finds the application of a running process from its executable
// (/proc/<pid>/exe, else the first word of /proc/<pid>/cmdline) among the
// desktop entries of `applicationFolders`, read once on first use.
class ProcessApplications {
  public:
    explicit ProcessApplications(QStringList applicationFolders);

    // None when the process is gone or its executable cannot be read.
    std::optional<SourceApplication> applicationOf(qint64 pid);

  private:
    void indexEntries();
    SourceApplication applicationOfExecutable(const QString& executable);

    QStringList folders_;
    bool indexed_ = false;
    std::map<QString, DesktopEntry> entryByExecutable_;   // by canonical program path
    std::map<QString, DesktopEntry> entryByProgramName_;  // by program file name
    std::map<QString, SourceApplication> known_;          // by executable
};
