/*
 * Tests a plugin package's way through the service: finding its manifest, unpacking, installing or
 * replacing the plugin folder, repairing an interrupted swap, and exporting a folder as a package
 * again. The fixture's helpers build archives, verify them and install them. Verifying yields a
 * VerifyInfo that owns the temporary unpack folder, and installing copies out of that folder, so
 * the VerifyInfo has to outlive the copy. Results are checked both on disk and in the stored and
 * published rows.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include "Plugin/PackageArchive.h"
#include "Plugin/PluginFolderSwap.h"
#include "support/LogCapture.h"
#include "support/PluginServiceFixture.h"
#include "support/ZipBuilder.h"

namespace {

// Every file below `folder` with its owner-execute bit, hidden ones included.
QMap<QString, bool> filesWithExecuteBits(const QString& folder) {
    // The map sorts by relative path, so comparisons don't depend on the order in which the
    // iterator visits the folders.
    QMap<QString, bool> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(QDir(folder).relativeFilePath(it.filePath()), it.fileInfo().permissions() & QFileDevice::ExeOwner);
    }
    return files;
}

// Hidden and system entries are listed too, so a leftover of the swap such as ".install-1" or
// ".old-p" makes a comparison fail.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Answers a save request within the call itself, from a choice set beforehand, and keeps what it
// was asked for later checks.
class SaveShell : public VxAppShell {
  public:
    SaveChoice answer;
    std::optional<QString> suggested;
    QString fileType;
    void chooseSaveLocation(const std::optional<QString>& suggestedName, const QString& type,
                            std::function<void(const SaveChoice&)> chosen) override {
        suggested = suggestedName;
        fileType = type;
        chosen(answer);
    }
};

class PluginServicePackagesTest : public PluginServiceFixture {
  protected:
    QString packagePath(const QString& name = "plugin.tavoplugin") const { return packages_.path() + '/' + name; }

    // A package of a shell plugin: "<prefix>config.json" and an executable "<prefix>index.sh".
    QString makePackage(const QString& identifier, const QString& version, const QString& prefix = {},
                        const QStringList& extraFiles = {}) const {
        // Identifier and version are both in the file name, so packages of two versions of one
        // plugin can lie side by side.
        const QString path = packagePath(identifier + '-' + version + ".tavoplugin");
        ZipBuilder zip(path);
        // With an empty prefix the manifest lies at the root of the archive. The mode 0755 gives
        // the script the execute bit that the install tests look for.
        zip.file(prefix + "config.json", manifest(identifier, {{"version", version.toStdString()}}))
            .file(prefix + "index.sh", "echo '{}'", 0755);
        for (const QString& file : extraFiles) zip.file(prefix + file, "x");
        return path;
    }

    RunResult<VerifyInfo> verify(const QString& package) {
        return RunResult<VerifyInfo>::of(service().verifyPluginArchive(QUrl::fromLocalFile(package)));
    }

    // Verifies and installs, as the application's installer chains the two.
    RunResult<QString> install(const QString& package) {
        // This local keeps the unpack folder alive until awaitEnd returns. Passing on only the two
        // strings and dropping the result earlier would delete the files before they are copied.
        const RunResult<VerifyInfo> verified = verify(package);
        // Only the error is filled in, so a caller sees a refused package as a result that has
        // neither a value nor completed.
        if (!verified.value) return {.error = verified.error};
        return awaitEnd(service().copyAndInstallPlugin(verified.value->pluginFolder, verified.value->identifier));
    }

    QTemporaryDir packages_;
};

TEST_F(PluginServicePackagesTest, InstallsAPackageAndRunsIt) {
    const QString package = makePackage("com.example.fresh", "1.0", "fresh/", {"lib/helper.txt"});
    QString unpackFolder;
    {
        const RunResult<VerifyInfo> verified = verify(package);
        ASSERT_TRUE(verified.value) << verified.error->message().toStdString();
        const VerifyInfo& info = *verified.value;
        EXPECT_FALSE(info.exsits);
        EXPECT_EQ(info.identifier, "com.example.fresh");
        EXPECT_EQ(info.name, "Plugin com.example.fresh");
        EXPECT_EQ(info.newVersion, "1.0");
        EXPECT_EQ(info.oldVersion, "");
        EXPECT_EQ(QFileInfo(info.pluginFolder).fileName(), "fresh");
        // The path is copied out so that the check after this scope can still name the folder once
        // its owner is gone.
        unpackFolder = info.unpackFolder->path();

        LogCapture log;
        const RunResult<QString> installed =
            awaitEnd(service().copyAndInstallPlugin(info.pluginFolder, info.identifier));
        EXPECT_EQ(installed.value, "com.example.fresh");
        EXPECT_TRUE(installed.completed);
        // Installing includes a first run, and its line is already in the log when awaitEnd
        // returns.
        EXPECT_FALSE(log.pluginLines("com.example.fresh", "run: com.example.fresh").empty());
    }
    EXPECT_FALSE(QFileInfo::exists(unpackFolder));  // gone with the last VerifyInfo

    const QString folder = pluginsFolder() + "/com.example.fresh";
    // The package's "fresh/" level is dropped: the installed folder is named by the identifier and
    // holds the files directly, with the script's execute bit kept.
    EXPECT_EQ(filesWithExecuteBits(folder),
              (QMap<QString, bool>{{"config.json", false}, {"index.sh", true}, {"lib/helper.txt", false}}));
    const auto row = service().plugin("com.example.fresh");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->folder, folder);
    EXPECT_EQ(identifiersOf(service().plugins.value()), QStringList({"com.example.fresh"}));
    // Published as stored: the surfaces show no row without its database id.
    EXPECT_EQ(service().plugins.value()[0].dbID, row->dbID);
    EXPECT_TRUE(row->dbID.has_value());
    EXPECT_EQ(posted_.last(), QStringList({"com.example.fresh"}));
}

TEST_F(PluginServicePackagesTest, VerifyFindsTheManifestBreadthFirstInNameOrder) {
    // A case with a folder must succeed. One without needs both error and readError, since the
    // loop dereferences them. The error is compared as a prefix, because some messages end in a
    // path that varies, while readError must match in full.
    struct Case {
        const char* what;
        std::function<void(ZipBuilder&)> build;
        std::optional<QString> folder;  // the plugin folder below the unpack folder
        std::optional<QString> error;
        std::optional<QString> readError = {};  // reading the manifest alone, before asking
    };
    const QByteArray config = manifest("com.example.p");
    // Depth decides first, then the name, not the order in the archive: a/config.json wins
    // although b/config.json was added before it, and z/config.json at depth one beats
    // a/deep/config.json at depth two. The overlong identifier has 12 + 288 = 300 characters,
    // above the 255 bytes that common file systems allow for a name.
    const std::vector<Case> cases{
        {"at the root", [&](ZipBuilder& z) { z.file("config.json", config); }, "", {}},
        {"nested", [&](ZipBuilder& z) { z.file("a/b/config.json", config); }, "/a/b", {}},
        {"two manifests",
         [&](ZipBuilder& z) { z.file("b/config.json", config).file("a/config.json", config); },
         "/a",
         {}},
        {"shallower wins",
         [&](ZipBuilder& z) { z.file("a/deep/config.json", config).file("z/config.json", config); },
         "/z",
         {}},
        {"myconfig.json with its config.json",
         [&](ZipBuilder& z) { z.file("p/myconfig.json").file("p/config.json", config); },
         "/p",
         {}},
        {"myconfig.json alone",
         [&](ZipBuilder& z) { z.file("p/myconfig.json", config); },
         {},
         "Can't load config file from plugin folder. Path: ",
         "Can't find config.yml"},
        {"no manifest",
         [](ZipBuilder& z) { z.file("p/index.sh"); },
         {},
         "Can't find config.yml",
         "Can't find config.yml"},
        {"broken manifest",
         [](ZipBuilder& z) { z.file("config.json", "{\"name\":"); },
         {},
         "Can't load config file from plugin folder. Path: ",
         "Can't load config file from the package."},
        // Refused before the user is asked: installing it would fail at its folder's name.
        {"identifier too long for a file name",
         [](ZipBuilder& z) { z.file("config.json", manifest("com.example." + QString(288, 'p'))); },
         {},
         "Can't load config file from plugin folder. Path: ",
         "Can't load config file from the package."},
        {"hostile entry",
         [&](ZipBuilder& z) { z.file("config.json", config).file("../evil"); },
         {},
         "The package cannot be installed: refused entry \"../evil\": \"..\" in name.",
         "The package cannot be installed: refused entry \"../evil\": \"..\" in name."},
        // Past a package bound, the refusal says which.
        {"over 10,000 entries",
         [&](ZipBuilder& z) {
             z.file("config.json", config);
             // Together with the manifest this makes 10,001 entries, one above the bound.
             for (int i = 0; i < 10'000; ++i) z.file(QString::number(i));
         },
         {},
         "The package cannot be installed: over 10,000 entries.",
         "The package cannot be installed: over 10,000 entries."},
        {"over 1 GiB",
         [&](ZipBuilder& z) {
             // The entry holds one byte but declares 1,073,741,825, one more than 1 GiB, so the
             // refusal has to come from the declared size.
             z.file("config.json", config).add({.name = "bomb", .data = "x", .declaredSize = (quint64(1) << 30) + 1});
         },
         {},
         "The package cannot be installed: over 1 GiB.",
         "The package cannot be installed: over 1 GiB."},
    };
    for (const Case& c : cases) {
        {
            // The inner scope ends the builder's life before the package is read.
            ZipBuilder zip(packagePath());
            c.build(zip);
        }
        // Reading the manifest alone finds the same one and unpacks nothing.
        const RunResult<VerifyInfo> read =
            RunResult<VerifyInfo>::of(service().readPluginArchive(QUrl::fromLocalFile(packagePath())));
        if (c.folder) {
            ASSERT_TRUE(read.value) << c.what;
            EXPECT_EQ(read.value->identifier, "com.example.p") << c.what;
            // Reading alone creates no unpack folder, so the pointer stays null, while verifying
            // the same package below sets it.
            EXPECT_FALSE(read.value->unpackFolder) << c.what;
        } else {
            ASSERT_TRUE(read.error) << c.what;
            EXPECT_EQ(read.error->message(), *c.readError) << c.what;
        }
        const RunResult<VerifyInfo> result = verify(packagePath());
        if (c.folder) {
            ASSERT_TRUE(result.value) << c.what;
            // For a manifest at the root the expected suffix is empty, and the plugin folder is
            // the unpack folder itself.
            EXPECT_EQ(result.value->pluginFolder, result.value->unpackFolder->path() + *c.folder) << c.what;
            EXPECT_EQ(result.value->identifier, "com.example.p") << c.what;
        } else {
            ASSERT_TRUE(result.error) << c.what;
            EXPECT_TRUE(result.error->message().startsWith(*c.error)) << c.what;
        }
        // Each case uses the same file name, so the package is removed before the next one is
        // built.
        QFile::remove(packagePath());
    }
}

TEST_F(PluginServicePackagesTest, ReplacingLeavesOneFolderWithOnlyTheNewFiles) {
    // The empty prefix puts the files at the root. The extra file marks version 1.0, and its
    // absence later shows that the folder was replaced and not merged.
    ASSERT_TRUE(install(makePackage("com.example.up", "1.0", {}, {"old-only.txt"})).completed);
    const auto verified = verify(makePackage("com.example.up", "2.0", {}, {"new-only.txt"}));
    ASSERT_TRUE(verified.value);
    EXPECT_TRUE(verified.value->exsits);
    EXPECT_EQ(verified.value->oldVersion, "1.0");
    const auto replaced = awaitEnd(service().copyAndInstallPlugin(verified.value->pluginFolder, "com.example.up"));
    ASSERT_TRUE(replaced.completed) << replaced.error->message().toStdString();

    EXPECT_EQ(entriesOf(pluginsFolder()), QStringList({"com.example.up"}));
    // The map's keys come out sorted, so the expected names have to be listed in alphabetical
    // order.
    EXPECT_EQ(filesWithExecuteBits(pluginsFolder() + "/com.example.up").keys(),
              QStringList({"config.json", "index.sh", "new-only.txt"}));
    EXPECT_EQ(service().plugin("com.example.up")->version, "2.0");
}

TEST_F(PluginServicePackagesTest, AnInstallCutShortIsRepairedBeforeTheNextScan) {
    // What the plugins folder holds when an install stops after each step of the swap.
    struct Case {
        const char* step;
        QStringList oldAt, newAt;  // where each copy lies; "" is the plugin's own folder
        QString expectedVersion;
    };
    // A copy in the plugin's own folder wins whichever version it is, and the other one is cleaned
    // away. In the third case that folder is missing: the set-aside 1.0 returns to its place and
    // the staged 2.0 is dropped.
    const std::vector<Case> cases{
        {"new copy staged", {""}, {".install-1"}, "1.0"},
        {"names swapped", {".install-1"}, {""}, "2.0"},
        {"old copy set aside", {".old-p"}, {".install-1"}, "1.0"},
        {"new copy in place", {".old-p"}, {""}, "2.0"},
    };
    for (const Case& c : cases) {
        // Only the folder is cleared between the cases; the loop itself does not touch the stored
        // rows.
        QDir(pluginsFolder()).removeRecursively();
        // The folder name varies while the identifier stays the same, so both copies claim to be
        // the same plugin.
        const auto place = [&](const QStringList& at, const char* version) {
            for (const QString& name : at)
                addPlugin(name.isEmpty() ? "p" : name, manifest("com.example.p", {{"version", version}}));
        };
        place(c.oldAt, "1.0");
        place(c.newAt, "2.0");
        ASSERT_TRUE(reloadAll().value) << c.step;
        // Exactly one folder under the plugin's own name may remain, with no hidden staging or
        // set-aside copy beside it.
        EXPECT_EQ(entriesOf(pluginsFolder()), QStringList({"p"})) << c.step;
        const auto row = service().plugin("com.example.p");
        ASSERT_TRUE(row) << c.step;
        EXPECT_EQ(row->version, c.expectedVersion) << c.step;
    }
}

TEST_F(PluginServicePackagesTest, InstallRefusesUnsafeIdentifiersAndFoldersOutside) {
    const auto verified = verify(makePackage("com.example.out", "1.0"));
    ASSERT_TRUE(verified.value);
    // Joined to the plugins folder, this identifier would name a path one level above it, so it is
    // refused by its form.
    EXPECT_EQ(service().copyPluginFiles(verified.value->pluginFolder, "../escape"),
              VxError::app("Invalid plugin identifier: ../escape"));

    // A row whose folder lies elsewhere is never replaced.
    QTemporaryDir elsewhere;
    WPlugin row;
    row.identifier = "com.example.out";
    row.name = row.identifier;
    row.version = "0.1";
    row.folder = elsewhere.path();
    // The row goes straight into the database, without a scan, which lets it point at a folder
    // that a scan of the plugins folder would not give.
    ASSERT_TRUE(WPlugin::insert(row));
    const auto error = service().copyPluginFiles(verified.value->pluginFolder, "com.example.out");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message().startsWith("Installed plugin folder is outside the plugins folder"));
    // The refusal must come before the first change on disk: the foreign folder still exists and
    // nothing was staged in the plugins folder.
    EXPECT_TRUE(QFileInfo(elsewhere.path()).isDir());
    EXPECT_TRUE(entriesOf(pluginsFolder()).isEmpty());
}

TEST_F(PluginServicePackagesTest, ExportedPackageInstallsAsTheSamePlugin) {
    // Folder name and identifier differ on purpose, as the exported file takes its name from the
    // folder while the lookup goes by identifier.
    const QString folder = addPlugin("folder-name", manifest("com.example.round", {{"version", "3.1"}}));
    writeFile(folder + "/.hidden", "left out");
    writeFile(folder + "/sub/tool", "#!/bin/sh\n");
    // Adds the owner's execute bit to the existing permissions, so the round trip has to carry it
    // for a file other than the script.
    QFile::setPermissions(folder + "/sub/tool", QFile::permissions(folder + "/sub/tool") | QFileDevice::ExeOwner);
    reloadAll();
    // Taken before the export as the state to compare with; only the hidden file is then struck
    // out.
    QMap<QString, bool> expected = filesWithExecuteBits(folder);
    expected.remove(".hidden");

    const RunResult<Path> exported = awaitEnd(service().exportPlugin("com.example.round"));
    ASSERT_TRUE(exported.value) << exported.error->message().toStdString();
    EXPECT_EQ(QFileInfo(exported.value->string()).fileName(), "folder-name.tavoplugin");
    const RunResult<Path> again = awaitEnd(service().exportPlugin("com.example.round"));
    ASSERT_TRUE(again.value);
    // Each export gets a folder of its own, so a second one keeps the file name without
    // overwriting the first.
    EXPECT_NE(QFileInfo(again.value->string()).path(), QFileInfo(exported.value->string()).path());

    const RunResult<VerifyInfo> verified = verify(exported.value->string());
    ASSERT_TRUE(verified.value);
    EXPECT_EQ(verified.value->identifier, "com.example.round");
    EXPECT_EQ(verified.value->newVersion, "3.1");
    // The exported files lie at the root of the archive, without the plugin's folder around them.
    EXPECT_EQ(verified.value->pluginFolder, verified.value->unpackFolder->path());
    EXPECT_EQ(filesWithExecuteBits(verified.value->pluginFolder), expected);

    const RunResult<Path> unknown = awaitEnd(service().exportPlugin("com.example.unknown"));
    EXPECT_EQ(unknown.error, VxError::app("No plugin found for id: com.example.unknown"));
}

// A FIFO in the folder is left out of the package; a folder a package cannot hold fails
// the export with what went wrong, never as a missing plugin, and leaves no package.
TEST_F(PluginServicePackagesTest, ExportLeavesOutAFifoAndSaysWhyItFails) {
    const QString folder = addPlugin("fifo-folder", manifest("com.example.fifo"));
    // Opening a FIFO for reading normally blocks until something writes to it, so an export that
    // tried to pack this one could hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pipe").constData(), 0600), 0);
    const QString large = addPlugin("large-folder", manifest("com.example.large"));
    QFile sparse(large + "/sparse");
    // Resizing sets the length to one byte above the limit without writing data, which takes next
    // to no disk space where the file system supports sparse files.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(PackageArchive::Limits{}.bytes + 1));
    sparse.close();
    reloadAll();

    const RunResult<Path> exported = awaitEnd(service().exportPlugin("com.example.fifo"));
    ASSERT_TRUE(exported.value) << exported.error->message().toStdString();
    const RunResult<VerifyInfo> verified = verify(exported.value->string());
    ASSERT_TRUE(verified.value);
    EXPECT_EQ(filesWithExecuteBits(verified.value->pluginFolder).keys(), (QStringList{"config.json", "index.sh"}));

    const RunResult<Path> failed = awaitEnd(service().exportPlugin("com.example.large"));
    EXPECT_FALSE(failed.value);
    EXPECT_EQ(failed.error, VxError::app("Could not pack the plugin com.example.large: over 1 GiB"));
}

TEST_F(PluginServicePackagesTest, SavePanelAnswersBecomeTheDestination) {
    struct Case {
        SaveChoice answer;
        std::optional<QString> path;
        std::optional<VxError> error;
    };
    // Cancelling is not an error: the result completes without a value. Confirming without a path
    // is one, and then the result does not complete.
    const std::vector<Case> cases{
        {{.confirmed = true, .path = "/tmp/x.tavoplugin"}, "/tmp/x.tavoplugin", {}},
        {{.confirmed = false}, {}, {}},
        {{.confirmed = true}, {}, VxError::app("No file selected.")},
    };
    SaveShell shell;
    // The application gets a pointer to a local object, so it has to be reset before the test
    // returns. The loop uses only non-fatal checks, which cannot leave the test before that reset.
    VxApp::shared().installShell(&shell);
    for (const Case& c : cases) {
        shell.answer = c.answer;
        const auto result = RunResult<Path>::of(service().chooseExportDestination("p.tavoplugin"));
        // Turns the Path into an optional string, so that a missing value can be compared with the
        // case's empty path.
        EXPECT_EQ(result.value ? std::optional(result.value->string()) : std::nullopt, c.path);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.completed, !c.error);
    }
    VxApp::shared().installShell(nullptr);
    EXPECT_EQ(shell.suggested, "p.tavoplugin");
    EXPECT_EQ(shell.fileType, "tavoplugin");
}

}  // namespace
