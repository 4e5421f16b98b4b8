#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
    rx::Disposable subscription = defaults.observe("pinMini").subscribe([&seen](const QVariant& v) {
        seen.push_back(v);
    });
    EXPECT_TRUE(defaults.set("pinMini", true));
    EXPECT_TRUE(defaults.set("showMenuBar", false));
    EXPECT_TRUE(defaults.remove({"pinMini"}));
    subscription.dispose();
    EXPECT_TRUE(defaults.set("pinMini", true));
    EXPECT_EQ(seen, (std::vector<QVariant>{false, true, false}));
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
