/*
 * Exercises a settings store kept in a JSON file: stored values lie over defaults registered at
 * run time, and observers are told of changes by key. Other programs may replace the file, so a
 * write first takes in what the file holds now, and followOutsideEdits picks up edits between
 * writes. A file that cannot be read whole is set aside with the suffix .broken and reported to
 * the listener given to tellBrokenFiles. Tests open a second UserDefaults on the same path to see
 * what really reached the disk, and each works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "Util/PreferKey.h"
#include "Util/UserDefaults.h"

TEST(UserDefaults, StoredValuesOverRegisteredDefaultsAndSurviveReopening) {
    QTemporaryDir folder;
    // The conf folder does not exist yet; the first write has to create it.
    const QString file = folder.path() + "/conf/settings.json";
    {
        UserDefaults defaults(file);
        defaults.registerDefaults({{"toggleApp", 3}, {"pinMini", false}});
        EXPECT_EQ(defaults.object("toggleApp").toInt(), 3);
        // A key with neither a stored value nor a registered default gives an invalid QVariant.
        EXPECT_FALSE(defaults.object("logLevel").isValid());
        ASSERT_TRUE(defaults.set("toggleApp", 1));
        ASSERT_TRUE(defaults.set("logLevel", "debug"));
        EXPECT_EQ(defaults.object("toggleApp").toInt(), 1);
    }
    // In Qt's permission flags these bits stand for group and others, so the settings and their
    // folder are open to the owner alone.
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
    // Subscribing tells the registered default first. Removing the key tells false again because
    // the default shows through, while the change of another key and the one after the disposal
    // are not told.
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

// A file that cannot be opened reads as empty, so a comparison with the expected text fails
// instead of crashing.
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
    // News of the edit comes through the event loop, so the test has to wait for it. The first of
    // the two values is the invalid one told on subscribing, when the key was not set.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 5000));
    EXPECT_EQ(seen, (std::vector<QVariant>{QVariant(), "DuckDuckGo"}));

    ASSERT_TRUE(defaults.set("toggleApp", 2));
    // Reads the file afresh, since the first object's memory would not show whether its write had
    // wiped out the outside edit.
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

    // Observers hear of the edit during the call that sets another key, before set returns.
    EXPECT_EQ(seen, (std::vector<QVariant>{QVariant(), 2}));
    // The file's newer value wins over the true held in memory; writing that back would have
    // undone the other program's change.
    EXPECT_EQ(defaults.object("pinMini"), false);
    const UserDefaults reread(file);
    EXPECT_EQ(reread.object("checkUpdateForStage"), 2);
    EXPECT_EQ(reread.object("pinMini"), false);
    EXPECT_EQ(reread.object("logLevel"), "debug");
    subscription.dispose();
}

namespace {

QByteArray randomBytes(qsizetype size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 generator(73);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) byte = char(generator() & 0xff);
    return bytes;
}

}  // namespace

// A settings file that cannot be read whole: kept aside as it was, what can be read of it
// kept and written back, and told once, first when a listener is named (the first read
// comes before any log is open), never again at later writes or launches.
TEST(UserDefaults, ABrokenFileIsKeptAsideWithItsReadableSettingsAndToldOnce) {
    // The order of the members matters: reading stops where the text breaks. The 118 bytes cut at
    // 59 end inside "Bing", so the two members before searchEngine are kept and it and all after
    // it are lost.
    const QByteArray members = R"({"launchAtLogin": false, "toggleApp": 1, "searchEngine": "Bing", )"
                               R"("hotKeys": {"mini": [2048, 49]}, "release": "stable"})";
    // Well-formed JSON whose one string alone takes 5 MiB. Reading ends within that string, so the
    // small member after it is lost too.
    const QByteArray tooLarge =
        R"({"launchAtLogin": false, "toggleApp": 1, "big": ")" + QByteArray(5 * 1024 * 1024, 'x') + R"(", "after": 2})";
    const struct {
        const char* name;
        QByteArray content;
        QStringList kept;
        QStringList lost;
        bool broken;
    } cases[] = {
        {"valid", members, {"launchAtLogin", "toggleApp", "searchEngine", "hotKeys", "release"}, {}, false},
        {"cut in half",
         members.left(members.size() / 2),
         {"launchAtLogin", "toggleApp"},
         {"searchEngine", "hotKeys", "release"},
         true},
        {"random bytes", randomBytes(64 * 1024), {}, {"launchAtLogin"}, true},
        {"too large", tooLarge, {"launchAtLogin", "toggleApp"}, {"big", "after"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString file = folder.path() + "/settings.json";
        QSaveFile writer(file);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.write(c.content);
        ASSERT_TRUE(writer.commit());

        UserDefaults defaults(file);
        // The default is the opposite of the stored false, so reading false proves that the value
        // came from the file, and a lost launchAtLogin shows as true.
        defaults.registerDefaults({{"launchAtLogin", true}});
        for (const QString& key : c.kept) EXPECT_TRUE(defaults.contains(key)) << key.toStdString();
        for (const QString& key : c.lost) EXPECT_NE(defaults.object(key), QVariant(false)) << key.toStdString();
        if (c.kept.contains("launchAtLogin")) {
            EXPECT_EQ(defaults.object("launchAtLogin"), false);
        }
        if (c.kept.contains("hotKeys")) {
            EXPECT_EQ(defaults.object("hotKeys").toMap().value("mini").toList().size(), 2);
        }

        QList<UserDefaults::BrokenFile> told;
        // The broken file was found in the constructor, before there was a listener, so the report
        // has to be held until now. The write that follows must not add a second one.
        defaults.tellBrokenFiles([&told](const UserDefaults::BrokenFile& broken) { told.append(broken); });
        ASSERT_TRUE(defaults.set("pinMini", true));
        // Has to stop the test on a wrong count, as told[0] is read below.
        ASSERT_EQ(told.size(), c.broken ? 1 : 0);
        EXPECT_EQ(QFile::exists(file + ".broken"), c.broken);
        if (c.broken) {
            EXPECT_EQ(fileContent(file + ".broken"), c.content);  // kept as it was
            EXPECT_EQ(told[0].keptAs, file + ".broken");
            // Counts the members rescued from the file, without registered defaults: 2 for the
            // file cut in half, 0 for the random bytes.
            EXPECT_EQ(told[0].settingsRead, c.kept.size());
            EXPECT_TRUE(told[0].atStart);
            const QString line = told[0].description();
            EXPECT_TRUE(line.contains(file + ".broken")) << line.toStdString();
            EXPECT_TRUE(line.contains("every other setting is at its default")) << line.toStdString();
        }

        // The next launch reads what was kept, and has nothing to tell.
        UserDefaults next(file);
        int toldAgain = 0;
        // If the file had not been rewritten whole, opening it again would find it broken and
        // report it a second time.
        next.tellBrokenFiles([&toldAgain](const UserDefaults::BrokenFile&) { ++toldAgain; });
        for (const QString& key : c.kept) EXPECT_TRUE(next.contains(key)) << key.toStdString();
        EXPECT_EQ(next.object("pinMini"), true);
        EXPECT_EQ(toldAgain, 0);
    }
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

    QList<UserDefaults::BrokenFile> told;
    defaults.tellBrokenFiles([&told](const UserDefaults::BrokenFile& broken) { told.append(broken); });

    // Breaks off before the value. Unlike a broken file at launch, there are good values in
    // memory, and these are kept rather than whatever could be read from the edit.
    editFromOutside(file, "{\"searchEngine\": ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file + ".broken"); }, 5000));
    EXPECT_EQ(fileContent(file + ".broken"), "{\"searchEngine\": ");
    EXPECT_EQ(defaults.object("searchEngine"), "Google");
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(told.size(), 1);
    // Tells a file broken while the program runs from one found broken at launch; the description
    // is worded differently for the two.
    EXPECT_FALSE(told[0].atStart);
    EXPECT_TRUE(told[0].description().contains("keeps the value in use")) << told[0].description().toStdString();
    // The values in use are back in the file for the next launch.
    EXPECT_EQ(UserDefaults(file).object("searchEngine"), "Google");
    subscription.dispose();
}

// The comparison is case-sensitive. "unknown" is a key of its own, so text that matches no key
// gives no value rather than PreferKey::unknown.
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
