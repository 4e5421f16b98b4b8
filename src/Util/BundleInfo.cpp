/*
 * Supplies the application's identity and a one-line description of the system it runs on. The
 * application's values come from the BuildInfo constants, while the system line is read from an
 * os-release file on each call and joined with the kernel release. The systemVersionString()
 * without arguments only picks the file and kernel release; the one with arguments does the work
 * and returns an empty string when a needed part is missing. appInfoDictionary() gathers both
 * kinds of value, so calling it reads a file.
 */
#include "Util/BundleInfo.h"

#include <QFile>
#include <QHash>
#include <QSysInfo>

#include "BuildInfo.h"

QString appShortVersion() { return QString::fromUtf8(BuildInfo::kShortVersion); }
QString appBuildNumber() { return QString::fromUtf8(BuildInfo::kBuildNumber); }
QString appName() { return QString::fromUtf8(BuildInfo::kName); }
QString appBundleIdentifier() { return QString::fromUtf8(BuildInfo::kBundleIdentifier); }
QString appVersionString() { return appVersionString(appShortVersion(), appBuildNumber()); }
QString appVersionString(const QString& shortVersion, const QString& buildNumber) {
    // The leading space lets the text follow a name directly: 1.2 and 34 give " v1.2 (34)".
    // Passing both values in one arg() call keeps a "%2" inside the first from being replaced.
    return QStringLiteral(" v%1 (%2)").arg(shortVersion, buildNumber);
}

namespace {

// Larger than any real os-release file; a bigger one is not trusted.
constexpr qint64 kMaxOsReleaseSize = 64 * 1024;

// A value of os-release: unquoted, or in single quotes taken literally, or in
// double quotes where a backslash escapes one of \ " $ `.
QString unquotedValue(QStringView raw) {
    // The size check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (raw.size() >= 2 && raw.front() == u'\'' && raw.back() == u'\'') {
        return raw.sliced(1, raw.size() - 2).toString();
    }
    if (raw.size() >= 2 && raw.front() == u'"' && raw.back() == u'"') {
        const QStringView inner = raw.sliced(1, raw.size() - 2);
        QString value;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == u'\\' && i + 1 < inner.size() && QStringView(u"\\\"$`").contains(inner[i + 1])) {
                // Steps over the backslash so that the line below adds the escaped character;
                // before any other character the backslash itself is added.
                ++i;
            }
            value += inner[i];
        }
        return value;
    }
    return raw.toString();
}

QHash<QString, QString> parseOsRelease(const QString& content) {
    QHash<QString, QString> entries;
    for (QStringView line : QStringView(content).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        // insert() replaces an earlier value, so the last assignment of a key counts, as it would
        // in a shell.
        entries.insert(line.first(equals).toString(), unquotedValue(line.sliced(equals + 1)));
    }
    return entries;
}

}  // namespace

QString systemVersionString(const QString& osReleasePath, const QString& kernelRelease) {
    QFile file(osReleasePath);
    // The size can be asked only once the file is open, so the order of these tests matters.
    if (kernelRelease.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxOsReleaseSize) {
        return {};
    }
    // The read is bounded as well, because a file may grow after the size check or report a size
    // of 0.
    const auto entries = parseOsRelease(QString::fromUtf8(file.read(kMaxOsReleaseSize)));
    const QString version = entries.value(QStringLiteral("VERSION_ID"));
    // Some rolling distributions give no VERSION_ID; the whole line is then left out instead of
    // being shown with a gap.
    if (version.isEmpty()) return {};
    // os-release documents "Linux" as the name when the file gives none.
    const QString name = entries.value(QStringLiteral("NAME"), QStringLiteral("Linux"));
    // Linux, 12 and 6.1.0 give "User Platform: Linux 12 build (6.1.0)".
    return QStringLiteral("User Platform: %1 %2 build (%3)").arg(name, version, kernelRelease);
}

QString systemVersionString() {
    // The distribution's own copy is used only when the administrator's is absent.
    const QString etcPath = QStringLiteral("/etc/os-release");
    // exists() follows links, so a dangling link in /etc counts as absent and the other path is
    // used.
    const QString path = QFile::exists(etcPath) ? etcPath : QStringLiteral("/usr/lib/os-release");
    return systemVersionString(path, QSysInfo::kernelVersion());
}

// QMap sorts by key, so iterating starts at appName and ends at versionString, whatever the order
// written here. The systemVersion key is present even when its value is empty.
QMap<QString, QString> appInfoDictionary() {
    return {
        {QStringLiteral("bundleID"), appBundleIdentifier()},   {QStringLiteral("appName"), appName()},
        {QStringLiteral("shortVersion"), appShortVersion()},   {QStringLiteral("buildNumber"), appBuildNumber()},
        {QStringLiteral("versionString"), appVersionString()}, {QStringLiteral("systemVersion"), systemVersionString()},
        {QStringLiteral("stage"), QStringLiteral("Beta 16")},
    };
}
