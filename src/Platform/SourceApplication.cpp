/*
 * Turns a process id into an executable path, and that path into a name, identifier and icon. The
 * first lookup that finds an executable indexes the desktop entries twice, by resolved program
 * path and by program file name; the path is tried first. Answers are kept per executable, so
 * processes running the same program share one.
 */
#include "Platform/SourceApplication.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QStandardPaths>

#include "Util/AppSearch/DesktopEntryScanner.h"
#include "Util/AppSearch/DesktopExec.h"

namespace {

constexpr int kIconSize = 256;

// Links are resolved here for running programs and desktop entries alike, so that both sides
// compare equal. A bare name is searched for in PATH; a program that does not exist gives an empty
// string.
QString canonicalProgram(const QString& program) {
    const QString found = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    return found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
}

QString executableOf(qint64 pid) {
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    const QString exe = QFileInfo(proc + QStringLiteral("exe")).canonicalFilePath();
    if (!exe.isEmpty()) return exe;
    // Another user's process hides its exe link; its command line stays readable.
    QFile cmdline(proc + QStringLiteral("cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly)) return {};
    // Arguments are separated by null bytes: "vlc\0a.mp4\0" gives "vlc". An empty command line
    // ends as an empty path.
    const QByteArray first = cmdline.read(4096).split('\0').value(0);
    return canonicalProgram(QString::fromLocal8Bit(first));
}

QImage iconNamed(const QString& icon) {
    if (icon.isEmpty()) return {};
    if (QFileInfo(icon).isAbsolute()) return QImage(icon);
    return QIcon::fromTheme(icon).pixmap(kIconSize, kIconSize).toImage();
}

}  // namespace

ProcessApplications::ProcessApplications(QStringList applicationFolders) : folders_(std::move(applicationFolders)) {}

std::optional<SourceApplication> ProcessApplications::applicationOf(qint64 pid) {
    const QString executable = executableOf(pid);
    if (executable.isEmpty()) return std::nullopt;
    auto known = known_.find(executable);
    // An executable without a desktop entry is remembered too; a process that could not be read is
    // not, so it is tried again.
    if (known == known_.end()) known = known_.emplace(executable, applicationOfExecutable(executable)).first;
    return known->second;
}

void ProcessApplications::indexEntries() {
    // Set even when the scan finds nothing; entries installed later are not seen by this object.
    indexed_ = true;
    for (const ScannedDesktopEntry& scanned :
         scanDesktopEntries(folders_, desktopLocaleKeys(QLocale::system().name()))) {
        const std::optional<QStringList> arguments = execArguments(scanned.entry);
        if (!arguments) continue;
        const QString program = arguments->first();
        const QString canonical = canonicalProgram(program);
        // emplace keeps what is there: of several entries for one program, the first scanned wins.
        if (!canonical.isEmpty()) entryByExecutable_.emplace(canonical, scanned.entry);
        // The name is taken before links are resolved: /usr/bin/foo linking to /opt/foo/run is
        // indexed under "foo" here and under /opt/foo/run above.
        entryByProgramName_.emplace(QFileInfo(program).fileName(), scanned.entry);
    }
}

SourceApplication ProcessApplications::applicationOfExecutable(const QString& executable) {
    if (!indexed_) indexEntries();
    const QString programName = QFileInfo(executable).fileName();
    const DesktopEntry* entry = nullptr;
    if (auto found = entryByExecutable_.find(executable); found != entryByExecutable_.end()) {
        entry = &found->second;
    } else if (auto named = entryByProgramName_.find(programName); named != entryByProgramName_.end()) {
        entry = &named->second;
    }
    if (entry == nullptr) return {programName, programName, {}};
    return {entry->name.isEmpty() ? entry->id : entry->name, entry->id, iconNamed(entry->icon)};
}
