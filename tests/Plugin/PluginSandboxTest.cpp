/*
 * Checks how PluginSandbox::resolve maps a path given by a plugin to a real path inside the
 * plugin's folder, or refuses it with nullopt. The fixture builds a real tree with links leading
 * in, out and nowhere, since the rules depend on where links end and not just on the spelling of a
 * path. Expected results are full paths below the folder's canonical path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Plugin/PluginSandbox.h"

namespace {

// root/plugin is the plugin folder; root/outside holds what a plugin must not reach.
class PluginSandboxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The temporary folder may itself be reached through a link. Results are compared as
        // canonical paths, so the root has to be canonical too.
        root_ = QDir(dir_.path()).canonicalPath();
        folder_ = root_ + "/plugin";
        QDir().mkpath(folder_ + "/sub");
        QDir().mkpath(root_ + "/outside");
        // Its path begins with the same characters as the plugin folder's, so a plain prefix
        // comparison would wrongly take it for a path inside.
        QDir().mkpath(root_ + "/plugin-sibling");
        touch(folder_ + "/sub/file.txt");
        touch(root_ + "/outside/secret.txt");
        QFile::link(root_ + "/outside", folder_ + "/link-out");
        QFile::link(folder_ + "/sub", folder_ + "/link-in");
        QFile::link(root_ + "/outside/secret.txt", folder_ + "/sub/file-link");
        QFile::link(root_ + "/nowhere", folder_ + "/dangling");
        QFile::link(folder_, root_ + "/plugin-alias");
    }

    // Returns void because ASSERT_TRUE leaves the function with a bare return.
    static void touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir_;
    QString root_;
    QString folder_;
};

TEST_F(PluginSandboxTest, ResolvesInsideAndRefusesEverythingThatLeavesTheFolder) {
    struct Case {
        QString path;
        std::optional<QString> expected;  // relative to the plugin folder; nullopt: refused
    };
    const QString none;
    // Targets need not exist: "a/../b" gives "/b" though neither is there. "~" and "..." are
    // ordinary names, and an absolute path is accepted if it ends inside, even by way of
    // plugin-alias. A link is judged by its target, so link-in resolves to sub, while link-out and
    // dangling are refused. An embedded null character is refused as well.
    const std::vector<Case> cases{
        {"a/b.txt", "/a/b.txt"},
        {"./a", "/a"},
        {"a/../b", "/b"},
        {"sub//file.txt", "/sub/file.txt"},
        {"", ""},
        {"...", "/..."},
        {"x/...", "/x/..."},
        {"~/x", "/~/x"},
        {folder_, ""},
        {folder_ + "/sub/file.txt", "/sub/file.txt"},
        {root_ + "/plugin-alias/sub/file.txt", "/sub/file.txt"},
        {"link-in/file.txt", "/sub/file.txt"},
        {"../x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"/etc/hosts", std::nullopt},
        {root_ + "/plugin-sibling/x", std::nullopt},
        {root_ + "/plugin/../outside/secret.txt", std::nullopt},
        {"link-out", std::nullopt},
        {"link-out/secret.txt", std::nullopt},
        {"sub/file-link", std::nullopt},
        {"dangling", std::nullopt},
        {"missing/../link-out/secret.txt", std::nullopt},
        {QString("sub/file.txt") + QChar(u'\0') + "x", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QString> resolved = PluginSandbox::resolve(c.path, folder_);
        const std::optional<QString> expected =
            c.expected ? std::optional<QString>(folder_ + *c.expected) : std::nullopt;
        EXPECT_EQ(resolved, expected) << c.path.toStdString();
    }
}

TEST_F(PluginSandboxTest, FolderReachedThroughALinkStillConfines) {
    const QString alias = root_ + "/plugin-alias";
    // The result lies under the real folder, not under the alias that was passed in.
    EXPECT_EQ(PluginSandbox::resolve("sub/file.txt", alias), folder_ + "/sub/file.txt");
    EXPECT_EQ(PluginSandbox::resolve("../outside/secret.txt", alias), std::nullopt);
}

TEST_F(PluginSandboxTest, MissingOrEmptyFolderRefusesEveryPath) {
    EXPECT_EQ(PluginSandbox::resolve("a.txt", QString()), std::nullopt);
    EXPECT_EQ(PluginSandbox::resolve("a.txt", root_ + "/gone"), std::nullopt);
    // A regular file in place of the folder is refused like a missing one.
    EXPECT_EQ(PluginSandbox::resolve("a.txt", folder_ + "/sub/file.txt"), std::nullopt);
}

}  // namespace
