#include <gtest/gtest.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include "Util/PreferKey.h"
#include "Util/UserDefaults.h"

TEST(UserDefaults, StoredValuesOverRegisteredDefaultsAndSurviveReopening) {
    QTemporaryDir folder;
    const QString file = folder.path() + "/conf/settings.json";
    {
        UserDefaults defaults(file);
        defaults.registerDefaults({{"toggleApp", 3}, {"pinMini", false}});
        EXPECT_EQ(defaults.object("toggleApp").toInt(), 3);
        EXPECT_FALSE(defaults.object("logLevel").isValid());
        ASSERT_TRUE(defaults.set("toggleApp", 1));
        ASSERT_TRUE(defaults.set("logLevel", "debug"));
        EXPECT_EQ(defaults.object("toggleApp").toInt(), 1);
    }
    EXPECT_EQ(QFile::permissions(file) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(folder.path() + "/conf") & 0x0077, 0);

    UserDefaults reopened(file);
    EXPECT_EQ(reopened.object("toggleApp").toInt(), 1);
    EXPECT_FALSE(reopened.object("pinMini").isValid());  // defaults are registered per launch

    reopened.registerDefaults({{"toggleApp", 3}});
    EXPECT_TRUE(reopened.set("toggleApp", QVariant()));  // no value removes the key: the default shows again
    EXPECT_EQ(reopened.object("toggleApp").toInt(), 3);
    EXPECT_TRUE(reopened.remove({"logLevel"}));
    EXPECT_FALSE(reopened.contains("logLevel"));
}

TEST(UserDefaults, BrokenFileStartsFromDefaultsAndIsKeptAside) {
    QTemporaryDir folder;
    const QString file = folder.path() + "/settings.json";
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{not json");
    broken.close();

    UserDefaults defaults(file);
    EXPECT_FALSE(defaults.contains("toggleApp"));
    EXPECT_TRUE(QFile::exists(file + ".broken"));
}

TEST(UserDefaults, ObserversSeeTheCurrentValueThenEveryChangeOfTheirKey) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.path() + "/settings.json");
    defaults.registerDefaults({{"pinMini", false}});
    std::vector<QVariant> seen;
    rx::Disposable subscription =
        defaults.observe("pinMini").subscribe([&seen](const QVariant& v) { seen.push_back(v); });
    EXPECT_TRUE(defaults.set("pinMini", true));
    EXPECT_TRUE(defaults.set("showMenuBar", false));
    EXPECT_TRUE(defaults.remove({"pinMini"}));
    subscription.dispose();
    EXPECT_TRUE(defaults.set("pinMini", true));
    EXPECT_EQ(seen, (std::vector<QVariant>{false, true, false}));
}

namespace {

// Another program's edit: written beside the file and renamed over it, as editors do.
void editFromOutside(const QString& file, const QByteArray& content) {
    QSaveFile edit(file);
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly));
    edit.write(content);
    ASSERT_TRUE(edit.commit());
}

QByteArray fileContent(const QString& file) {
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

}  // namespace

TEST(UserDefaults, OutsideEditIsSeenByObserversAndSurvivesTheNextWrite) {
    QTemporaryDir folder;
    const QString file = folder.path() + "/settings.json";
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.set("pinMini", true));
    defaults.followOutsideEdits();
    std::vector<QVariant> seen;
    rx::Disposable subscription =
        defaults.observe("searchEngine").subscribe([&seen](const QVariant& value) { seen.push_back(value); });

    editFromOutside(file, R"({"pinMini": true, "searchEngine": "DuckDuckGo"})");
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 5000));
    EXPECT_EQ(seen, (std::vector<QVariant>{QVariant(), "DuckDuckGo"}));

    ASSERT_TRUE(defaults.set("toggleApp", 2));
    EXPECT_EQ(UserDefaults(file).object("searchEngine"), "DuckDuckGo");
    EXPECT_EQ(UserDefaults(file).object("toggleApp"), 2);
    subscription.dispose();
}

TEST(UserDefaults, AWriteTakesInAnEditItHasNotHeardOfYet) {
    QTemporaryDir folder;
    const QString file = folder.path() + "/settings.json";
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.set("pinMini", true));
    std::vector<QVariant> seen;
    rx::Disposable subscription =
        defaults.observe("checkUpdateForStage").subscribe([&seen](const QVariant& value) { seen.push_back(value); });

    // No watch, no event loop: the write itself reads the newer file first.
    editFromOutside(file, R"({"pinMini": false, "checkUpdateForStage": 2})");
    ASSERT_TRUE(defaults.set("logLevel", "debug"));

    EXPECT_EQ(seen, (std::vector<QVariant>{QVariant(), 2}));
    EXPECT_EQ(defaults.object("pinMini"), false);
    const UserDefaults reread(file);
    EXPECT_EQ(reread.object("checkUpdateForStage"), 2);
    EXPECT_EQ(reread.object("pinMini"), false);
    EXPECT_EQ(reread.object("logLevel"), "debug");
    subscription.dispose();
}

TEST(UserDefaults, BrokenOutsideEditIsKeptAsideAndChangesNothing) {
    QTemporaryDir folder;
    const QString file = folder.path() + "/settings.json";
    UserDefaults defaults(file);
    ASSERT_TRUE(defaults.set("searchEngine", "Google"));
    defaults.followOutsideEdits();
    int changes = 0;
    rx::Disposable subscription =
        defaults.observe("searchEngine").skip(1).subscribe([&](const QVariant&) { ++changes; });

    editFromOutside(file, "{\"searchEngine\": ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file + ".broken"); }, 5000));
    EXPECT_EQ(fileContent(file + ".broken"), "{\"searchEngine\": ");
    EXPECT_EQ(defaults.object("searchEngine"), "Google");
    EXPECT_EQ(changes, 0);
    // The values in use are back in the file for the next launch.
    EXPECT_EQ(UserDefaults(file).object("searchEngine"), "Google");
    subscription.dispose();
}

TEST(PreferKey, RawValuesMatchExactly) {
    const struct {
        const char* raw;
        std::optional<PreferKey> key;
    } cases[] = {
        {"toggleApp", PreferKey::toggleApp},
        {"unknown", PreferKey::unknown},
        {"debug_mdStylePath", PreferKey::debug_mdStylePath},
        {"ToggleApp", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(preferKeyFromRaw(QString::fromLatin1(c.raw)), c.key) << c.raw;
}
