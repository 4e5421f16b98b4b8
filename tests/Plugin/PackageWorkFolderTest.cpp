#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "Plugin/PackageWorkFolder.h"
#include "Util/Path.h"

namespace {

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// What a run killed in the middle of installs leaves is gone at the next start,
// and only the application's own work folder is touched.
TEST(PackageWorkFolder, FoldersAreTheUsersOnlyAndLeftoversGoAtStart) {
    const QString work = Path::data().string() + "/work";
    const QString outside = Path::data().string() + "/beside-work";
    ASSERT_TRUE(QDir().mkpath(outside));

    auto kept = PackageWorkFolder::make();
    ASSERT_TRUE(kept);
    EXPECT_EQ(QFileInfo(kept->path()).path(), work);
    EXPECT_EQ(QFile::permissions(work) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(kept->path()) & 0x0077, 0);
    {
        auto released = PackageWorkFolder::make();
        ASSERT_TRUE(released);
        EXPECT_NE(released->path(), kept->path());
    }
    EXPECT_EQ(entriesOf(work).size(), 1) << "a folder goes with its last holder";

    // As after kill -9: an unpacked tree, a download, and a link leading out.
    kept->setAutoRemove(false);
    ASSERT_TRUE(QDir().mkpath(kept->path() + "/plugin/lib"));
    QFile file(kept->path() + "/plugin/lib/big.bin");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1 << 20, 'x'));
    file.close();
    QFile(work + "/download.tmp").open(QIODevice::WriteOnly);
    QFile(outside + "/keep").open(QIODevice::WriteOnly);
    QFile::link(outside, work + "/link-out");

    PackageWorkFolder::clearLeftovers();
    EXPECT_EQ(entriesOf(work), QStringList());
    EXPECT_TRUE(QFile::exists(outside + "/keep")) << "a link is removed, never followed";
    QDir(outside).removeRecursively();
}

}  // namespace
