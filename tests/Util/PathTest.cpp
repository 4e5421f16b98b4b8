#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Util/Path.h"
#include "Util/VxError.h"

namespace {

void writeFile(const QString& path, const QByteArray& content = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class PathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    }
    void TearDown() override {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CACHE_HOME");
    }
    QTemporaryDir home;
};

}  // namespace

TEST_F(PathTest, AppendsComponentsUnchanged) {
    const Path base("/a");
    EXPECT_EQ((base + "b/c").string(), "/a/b/c");
    EXPECT_EQ((base + "/d").string(), "/a//d");
}

TEST_F(PathTest, ApplicationFoldersAreMadeOwnerOnlyAndRemadeAfterDeletion) {
    const Path plugins = Path::plugins();
    EXPECT_EQ(plugins.string(), home.path() + "/share/app.tavo.Tavo/plugins");
    EXPECT_TRUE(QFileInfo(Path::logs().string()).isDir());
    EXPECT_EQ(QFile::permissions(Path::root().string()) & 0x0077, 0);  // no group or other bits

    ASSERT_TRUE(Path::remove(Path::root()));
    EXPECT_TRUE(QFileInfo(Path::data().string()).isDir());
    EXPECT_EQ(Path::cacheRoot().string(), home.path() + "/cache/app.tavo.Tavo");
}

TEST_F(PathTest, MkdirKeepsAFileAndThrowsWhenImpossible) {
    const QString file = home.path() + "/plain";
    writeFile(file);
    EXPECT_NO_THROW(Path(file).mkdir());
    EXPECT_TRUE(QFileInfo(file).isFile());

    EXPECT_NO_THROW(Path(home.path() + "/x/y/z").mkdir());
    EXPECT_TRUE(QFileInfo(home.path() + "/x/y/z").isDir());
    EXPECT_THROW(Path(file + "/below").mkdir(), VxError);
}

TEST_F(PathTest, CreateFolderIfNotExistMakesNoParents) {
    EXPECT_FALSE(createFolderIfNotExist(home.path() + "/p/q"));
    EXPECT_TRUE(createFolderIfNotExist(home.path() + "/p"));
    EXPECT_TRUE(createFolderIfNotExist(home.path() + "/p"));
}

TEST_F(PathTest, ChildrenSkipHiddenEntriesAndFilesHaveNone) {
    const QString folder = home.path() + "/list";
    QDir().mkdir(folder);
    writeFile(folder + "/a");
    writeFile(folder + "/.hidden");
    QDir().mkdir(folder + "/sub");
    QStringList names;
    for (const Path& child : Path(folder).children()) names << QFileInfo(child.string()).fileName();
    names.sort();
    EXPECT_EQ(names, (QStringList{"a", "sub"}));
    EXPECT_EQ(fileURLList(folder, false).size(), 3);
    EXPECT_TRUE(Path(folder + "/a").children().isEmpty());
    EXPECT_TRUE(Path(folder + "/missing").children().isEmpty());
}

TEST_F(PathTest, CopyAndMoveRespectOverwrite) {
    const QString source = home.path() + "/src";
    QDir().mkpath(source + "/inner");
    writeFile(source + "/inner/file", "new");
    const QString target = home.path() + "/dst";
    QDir().mkdir(target);
    writeFile(target + "/old", "old");

    EXPECT_FALSE(Path::copy(Path(source), Path(target), false));
    EXPECT_TRUE(QFile::exists(target + "/old"));

    ASSERT_TRUE(Path::copy(Path(source), Path(target), true));
    EXPECT_FALSE(QFile::exists(target + "/old"));
    EXPECT_TRUE(QFile::exists(target + "/inner/file"));

    const QString moved = home.path() + "/moved";
    ASSERT_TRUE(Path::move(Path(source), Path(moved), false));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_TRUE(QFile::exists(moved + "/inner/file"));
}

TEST_F(PathTest, ReplacePutsACompleteCopyOverTheFile) {
    QDir().mkpath(home.path() + "/work");
    QDir().mkpath(home.path() + "/chosen");
    const QString package = home.path() + "/work/p.tavoplugin";
    writeFile(package, "new package");
    QFile::setPermissions(package, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString chosen = home.path() + "/chosen/p.tavoplugin";
    writeFile(chosen, "old");

    ASSERT_TRUE(Path::replace(Path(package), Path(chosen)));
    QFile placed(chosen);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), "new package");
    EXPECT_FALSE(QFile::exists(package));
    EXPECT_EQ(QDir(home.path() + "/chosen").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"p.tavoplugin"}));

    EXPECT_FALSE(Path::replace(Path(package), Path(chosen)));  // nothing to place: the old file stays
    EXPECT_TRUE(QFile::exists(chosen));
}

TEST_F(PathTest, AppInfoFilePathIsAbsentWhenTheDataFolderCannotBeMade) {
    EXPECT_EQ(appInfoFilePath().value_or(""), home.path() + "/share/app.tavo.Tavo/data/appInfo.dat");
    EXPECT_FALSE(QFile::exists(*appInfoFilePath()));

    qputenv("XDG_DATA_HOME", (home.path() + "/blocked").toUtf8());
    writeFile(home.path() + "/blocked");
    EXPECT_FALSE(appInfoFilePath().has_value());
}
