/*
 * Checks the application's name and version texts and the description of the operating system. The
 * system text is built from an os-release file and a kernel release, both passed in, so the cases
 * do not depend on the machine. The remaining tests compare the composed texts with the values
 * they are made from.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Util/BundleInfo.h"

TEST(BundleInfo, BuildTimeValuesAreFilledIn) {
    EXPECT_TRUE(QRegularExpression("^\\d+(\\.\\d+)*$").match(appShortVersion()).hasMatch())
        << appShortVersion().toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d+$").match(appBuildNumber()).hasMatch()) << appBuildNumber().toStdString();
    EXPECT_EQ(appName(), "Tavo");
}

TEST(BundleInfo, SystemVersionFromOsRelease) {
    // NAME, VERSION_ID and the kernel release make up the text; PRETTY_NAME is not used. A missing
    // NAME falls back to Linux, but without a version or a kernel release the result is empty.
    const struct {
        const char* name;
        QByteArray osRelease;  // empty: no file
        QString kernel;
        QString expected;
    } cases[] = {
        {"debian",
         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
         "VERSION_ID=\"12\"\nVERSION_CODENAME=bookworm\n",
         "6.1.0-13-amd64", "User Platform: Debian GNU/Linux 12 build (6.1.0-13-amd64)"},
        {"comments, blanks, unquoted and single-quoted values",
         "# vendor file\n\n  NAME='Fedora Linux'  \nVERSION_ID=39\n", "6.5.6",
         "User Platform: Fedora Linux 39 build (6.5.6)"},
        {"escapes in double quotes", "NAME=\"A \\\"B\\\" \\\\ \\$x\"\nVERSION_ID=1\n", "k",
         "User Platform: A \"B\" \\ $x 1 build (k)"},
        {"no name means Linux", "VERSION_ID=\"3.19\"\n", "k", "User Platform: Linux 3.19 build (k)"},
        {"rolling release without VERSION_ID", "NAME=\"Arch Linux\"\nBUILD_ID=rolling\n", "k", ""},
        {"empty VERSION_ID", "NAME=X\nVERSION_ID=\"\"\n", "k", ""},
        {"unknown kernel release", "NAME=X\nVERSION_ID=1\n", "", ""},
        {"missing file", "", "k", ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("os-release");
        if (!c.osRelease.isEmpty()) {
            // The file object ends with this block, which closes the file and writes out its
            // buffer before the path is read below.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.osRelease);
        }
        EXPECT_EQ(systemVersionString(path, c.kernel), c.expected) << c.name;
    }
}

TEST(BundleInfo, VersionStringKeepsItsLeadingSpace) {
    EXPECT_EQ(appVersionString("1.2", "34"), " v1.2 (34)");
    // An empty version leaves its place blank; the text is still built.
    EXPECT_EQ(appVersionString("", "34"), " v (34)");
    EXPECT_EQ(appVersionString(), appVersionString(appShortVersion(), appBuildNumber()));
}

TEST(BundleInfo, AppInfoDictionaryHoldsTheSevenFacts) {
    const QMap<QString, QString> facts = appInfoDictionary();
    // QMap returns its keys in sorted order, so the expected list is alphabetical and a new key
    // has to be added at its sorted place.
    EXPECT_EQ(facts.keys(), (QStringList{"appName", "buildNumber", "bundleID", "shortVersion", "stage", "systemVersion",
                                         "versionString"}));
    EXPECT_EQ(facts.value("bundleID"), "app.tavo.Tavo");
    EXPECT_EQ(facts.value("versionString"), appVersionString());
    EXPECT_EQ(facts.value("stage"), "Beta 16");
}
