/*
 * Runs PreloadedPlugins::install on temporary folders and compares the plugins folder, the
 * installed list, the log and the sent events with what is expected. The list file decides the
 * mode: without one the run is a first install, with one it is an upgrade that leaves removed
 * plugins alone. Two rules hold throughout: a folder already there is never overwritten, and a run
 * that cannot read its list or unpack its archive changes nothing.
 */
#include "Plugin/PreloadedPlugins.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/LogCapture.h"
#include "support/PreloadedArchive.h"
#include "support/SentEvents.h"

namespace {

// A throwaway plugins folder with the archive beside it. root must stay the first member, because
// the initialisers of the other two use its path and members are initialised in order of
// declaration.
struct Folders {
    QTemporaryDir root;
    QString plugins = root.path() + "/plugins";
    QString archive = root.path() + "/preloadedPlugins.zip";
    Folders() { QDir().mkpath(plugins); }

    QString listPath() const { return plugins + "/installedList.json"; }
    void writeList(const QByteArray& content) const {
        QFile file(listPath());
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    // Gives nullopt when there is no list file to open, which keeps "no list" apart from an empty
    // one.
    std::optional<QStringList> list() const {
        QFile file(listPath());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return PreloadedPlugins::decodeInstalledList(file.readAll());
    }
    // Gives an empty text for a missing folder or script, so callers can test the content without
    // checking for the file first.
    QByteArray script(const QString& folder) const {
        QFile file(plugins + '/' + folder + "/index.js");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::optional<QStringList> install() const { return PreloadedPlugins::install({archive, plugins}); }
};

QStringList failedUpgrades(const LogCapture& log) {
    QStringList identifiers;
    for (const QString& line : log.errors()) {
        // 26 is the length of the prefix, its trailing space included; what remains is the
        // identifier.
        if (line.startsWith("Failed to upgrade plugin: ")) identifiers.append(line.mid(26));
    }
    return identifiers;
}

}  // namespace

TEST(PreloadedPlugins, installsWhatIsDueAndNeverReplacesAFolderThatIsThere) {
    struct Case {
        const char* name;
        QList<PreloadedFolder> archive;
        std::optional<QStringList> lastList;  // none: first install
        QList<PreloadedFolder> installedNow;
        QStringList installed;  // what the run reports as installed
        QStringList list;       // the list file afterwards
        QStringList failed;     // "Failed to upgrade plugin: " lines
        QStringList shipped;    // folders that hold the archive's copy afterwards
    };
    const PreloadedFolder a{"a", "A"}, b{"b", "B"}, c{"c", "C"}, x{"x", "X"};
    // In the upgrade case A is still installed, so it is tried, fails because its folder is there,
    // and is reported all the same. B is on the list but has no folder, so the user removed it and
    // it stays away. C is new and is moved in. X, the user's own, joins the list on a first
    // install but not on an upgrade.
    const Case cases[] = {
        {"first install", {a, b}, std::nullopt, {}, {"A", "B"}, {"A", "B"}, {}, {"a", "b"}},
        {"first install beside the user's folders: listed, never replaced",
         {a, b},
         std::nullopt,
         {a, x},
         {"A", "B"},
         {"A", "B", "X"},
         {"A"},
         {"b"}},
        {"upgrade: still installed, then new to the list; a removed one stays removed",
         {a, b, c},
         QStringList{"A", "B"},
         {a, x},
         {"A", "C"},
         {"A", "B", "C"},
         {"A"},
         {"c"}},
        {"installed now and new to the list: tried once", {a, c}, QStringList{"A"}, {c}, {"C"}, {"A", "C"}, {"C"}, {}},
        {"two archive folders with one identifier: the later one",
         {{"c1", "C"}, {"c2", "C"}},
         std::nullopt,
         {},
         {"C"},
         {"C"},
         {},
         {"c2"}},
        {"a folder without a readable manifest is neither moved in nor listed",
         {a, {"bad", ""}},
         std::nullopt,
         {},
         {"A"},
         {"A"},
         {},
         {"a"}},
        {"empty list: every preloaded plugin is new", {a, b}, QStringList{}, {a}, {"A", "B"}, {"A", "B"}, {"A"}, {"b"}},
    };
    for (const Case& c : cases) {
        Folders folders;
        writePreloadedArchive(folders.archive, c.archive);
        for (const PreloadedFolder& folder : c.installedNow) writeUserPlugin(folders.plugins, folder);
        // Without a last list no file is written, and that absence is what makes the run a first
        // install.
        if (c.lastList) PreloadedPlugins::saveToInstalledList(*c.lastList, folders.plugins);
        LogCapture log;

        EXPECT_EQ(folders.install(), c.installed) << c.name;
        EXPECT_EQ(folders.list(), c.list) << c.name;
        EXPECT_EQ(failedUpgrades(log), c.failed) << c.name;
        for (const PreloadedFolder& folder : c.archive) {
            const bool shipped = folders.script(folder.name).startsWith("// shipped");
            // Checked in both directions: the archive's copy must be where it is expected and must
            // not be anywhere else.
            EXPECT_EQ(shipped, c.shipped.contains(folder.name)) << c.name << " " << folder.name.toStdString();
        }
        // Every folder that was there before the run must still hold the user's own script,
        // whether or not the archive had one of that name.
        for (const PreloadedFolder& folder : c.installedNow)
            EXPECT_EQ(folders.script(folder.name), "// the user's own " + folder.name.toUtf8()) << c.name;
        // No staging folder or archive copy is left behind.
        for (const QString& name : entryNames(folders.plugins)) EXPECT_FALSE(name.startsWith('.')) << c.name;
    }
}

TEST(PreloadedPlugins, aListThatCannotBeReadOrAnArchiveThatCannotBeUnpackedChangesNothing) {
    struct Case {
        const char* name;
        std::optional<QByteArray> list;
        QByteArray archive;  // empty: a valid one
        const char* event;
    };
    // A broken archive sends a different event by mode: failedToUnzipPreloadedPlugins on a first
    // install, but on an upgrade the same event as an unreadable list.
    const Case cases[] = {
        {"list without its key", QByteArray(R"({"installed": ["A"]})"), {}, "failedToReadInstalledListFile"},
        {"list of numbers", QByteArray(R"({"installedList": [1]})"), {}, "failedToReadInstalledListFile"},
        {"list that is no JSON", QByteArray("[A"), {}, "failedToReadInstalledListFile"},
        {"first install, archive broken", std::nullopt, "not a zip", "failedToUnzipPreloadedPlugins"},
        {"upgrade, archive broken", QByteArray(R"({"installedList": []})"), "not a zip",
         "failedToReadInstalledListFile"},
    };
    for (const Case& c : cases) {
        Folders folders;
        // A valid archive is written first and overwritten only if the case asks for it, so in the
        // list cases the list alone can be the cause of the failure.
        writePreloadedArchive(folders.archive, {{"a", "A"}});
        if (!c.archive.isEmpty()) {
            QFile archive(folders.archive);
            archive.open(QIODevice::WriteOnly);
            archive.write(c.archive);
        }
        if (c.list) folders.writeList(*c.list);
        // Taken after the list is written, so the comparison also shows that a faulty list file is
        // left as it was.
        const auto before = folderSnapshot(folders.plugins);
        // The count is read before the run and compared as a difference, so events from earlier
        // cases do not matter.
        const qsizetype events = sentEventCount(c.event);
        LogCapture log;

        EXPECT_EQ(folders.install(), std::nullopt) << c.name;
        EXPECT_EQ(folderSnapshot(folders.plugins), before) << c.name;
        EXPECT_EQ(sentEventCount(c.event), events + 1) << c.name;
        // The log line is the same for each of these failures, also when the list was at fault,
        // and appears exactly once.
        EXPECT_EQ(log.errors().filter("Failed to unzip preloaded plugins. Error: ").size(), 1) << c.name;
    }
}
