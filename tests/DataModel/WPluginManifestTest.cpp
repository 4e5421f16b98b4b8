/*
 * Checks how a plugin folder's config.json becomes a row in the plugin table. The tests write
 * folders with a manifest, pass them to WPlugin::loadConfig or createOrUpdate, and read the row
 * back by identifier. Early tests cover single decisions: icons, display bits, interpreter,
 * first-install choices. Later ones cover updating an existing row without losing the user's
 * settings, and refusing bad manifests with the expected log lines and events and no change to the
 * table.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTemporaryDir>
#include <functional>
#include <nlohmann/json.hpp>

#include "DataModel/StoreEvents.h"
#include "DataModel/WPlugin.h"
#include "support/LogCapture.h"
#include "support/PluginFolders.h"
#include "support/TempDatabase.h"

using nlohmann::json;

namespace {

// Builds the smallest manifest the loader accepts. Members in extra replace those of the same
// name, so {"version", "2.0"} overrides "1.0". The default is an object because update() throws on
// a null value.
json manifest(const char* identifier, json extra = json::object()) {
    json object{{"name", "Plugin"}, {"version", "1.0"}, {"identifier", identifier}};
    object.update(extra);
    return object;
}

// GoogleTest builds a new fixture for each test, so each starts with its own database and plugin
// directory; the row counts of 0 and 1 below rely on that.
class WPluginManifest : public ::testing::Test {
  protected:
    // The identifier names only the folder. The manifest carries its own, which may differ, as in
    // foldersSharingAnIdentifierShareOneRow.
    QString folder(const char* identifier, const json& manifestObject, const QStringList& files = {}) {
        return makePluginFolder(plugins_.path(), identifier, QByteArray::fromStdString(manifestObject.dump()), files);
    }

    // Empty when no row has the identifier, so a test that dereferences the result at once expects
    // the row to exist.
    static std::optional<WPlugin> stored(const char* identifier) {
        return WPlugin::findOne({.where = WPlugin::col(u"identifier") == QString::fromLatin1(identifier)});
    }

    TempDatabase db_;
    QTemporaryDir plugins_;
};

}  // namespace

// With both icon.jpg and icon.png present, the PNG is chosen. A name in the manifest is kept even
// when no such file exists, and the icon.png beside it does not take its place.
TEST_F(WPluginManifest, iconsComeFromTheFolderWhenTheManifestNamesNone) {
    const auto both = WPlugin::loadConfig(folder("a", manifest("a"), {"icon.jpg", "icon.png", "menuBarIcon.jpeg"}));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->icon, "icon.png");
    EXPECT_EQ(both->menuBarIcon, "menuBarIcon.jpeg");

    const auto none = WPlugin::loadConfig(folder("b", manifest("b")));
    EXPECT_FALSE(none->icon);
    EXPECT_FALSE(none->menuBarIcon);

    const auto named = WPlugin::loadConfig(folder("c", manifest("c", {{"icon", "missing.png"}}), {"icon.png"}));
    EXPECT_EQ(named->icon, "missing.png");
}

// The bits are dock 1, menubar 2, mini 4 and popover 8. Case does not matter, unknown words add
// nothing, and a repeated word counts once: popover with mini twice is 8 + 4 = 12.
TEST_F(WPluginManifest, displayOnWordsBecomeSurfaceBits) {
    const std::pair<QStringList, qint64> cases[] = {
        {{"Menubar", "dock", "other"}, 3},
        {{}, 0},
        {{"POPOVER", "mini", "mini"}, 12},
        {{"menu bar", ""}, 0},
    };
    for (const auto& [words, bits] : cases)
        EXPECT_EQ(WPlugin::displayOnMask(words), bits) << words.join(',').toStdString();
}

// A known interpreter name wins over the script's ending. "Python" with a capital is not known, so
// index.js decides and gives JavaScript. Without either member the result is JavaScript too, but a
// script with no ending or an unfamiliar one gives none.
TEST_F(WPluginManifest, interpreterIsNamedOrFollowsTheScript) {
    const std::tuple<json, std::optional<Interpreter>> cases[] = {
        {{{"interpreter", "python"}, {"script", "index.js"}}, Interpreter::python},
        {{{"interpreter", "Python"}, {"script", "index.js"}}, Interpreter::javascript},
        {{{"interpreter", "bin"}, {"script", "tool"}}, Interpreter::bin},
        {{{"script", "run.sh"}}, Interpreter::shell},
        {json::object(), Interpreter::javascript},
        {{{"script", "tool"}}, std::nullopt},
        {{{"script", "index.pl"}}, std::nullopt},
    };
    for (const auto& [members, interpreter] : cases) {
        const auto config = PluginConfig::fromJSON(manifest("x", members));
        EXPECT_EQ(WPlugin::loadInterpreter(*config), interpreter) << members.dump();
    }
}

// Also covers members that are left out or have the wrong type: some become empty text, others
// stay absent.
TEST_F(WPluginManifest, storesEveryManifestField) {
    const QString path = folder("com.example.full",
                                manifest("com.example.full",
                                         {
                                             {"description", "About"},
                                             {"downloadUrl", "https://d.example/p"},
                                             {"configURL", "https://c.example/c"},
                                             {"defaultCategory", "news"},
                                             {"autoRun", "yes"},
                                             {"keepAlive", false},
                                             {"script", "main.py"},
                                             {"displayOn", {"popover"}},
                                             {"queryKeywords", {"w", "x"}},
                                         }),
                                {"icon.png"});
    const auto plugin = WPlugin::createOrUpdate(path);
    ASSERT_TRUE(plugin);
    // The returned plugin has no database key; only the row read back has one, so callers that
    // need the key must query for it.
    EXPECT_FALSE(plugin->dbID);

    const auto row = stored("com.example.full");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->dbID);
    EXPECT_EQ(row->name, "Plugin");
    EXPECT_EQ(row->version, "1.0");
    // A missing author or website is stored as empty text, unlike a missing description, which
    // stays absent in the bare plugin below.
    EXPECT_EQ(row->createdBy, "");
    EXPECT_EQ(row->website, "");
    EXPECT_EQ(row->pluginDescription, "About");
    EXPECT_EQ(row->downloadURL, "https://d.example/p");
    EXPECT_EQ(row->configURL, "https://c.example/c");
    EXPECT_EQ(row->icon, "icon.png");
    EXPECT_FALSE(row->menuBarIcon);
    // The manifest says "yes", a text and not a boolean, which does not switch autoRun on.
    EXPECT_FALSE(row->autoRun);
    EXPECT_EQ(row->defaultCategory, "news");
    // The manifest's defaultCategory is not copied into category, the column that the update test
    // treats as the user's choice.
    EXPECT_FALSE(row->category);
    EXPECT_EQ(row->displayOn, 8);
    EXPECT_FALSE(row->keepAlive);
    EXPECT_EQ(row->queryKeywords, (QStringList{"w", "x"}));
    EXPECT_EQ(row->script, "main.py");
    // The manifest names no interpreter; this one follows from main.py.
    EXPECT_EQ(row->interpreter, "python");
    EXPECT_EQ(row->prefsJSON, "[]");
    EXPECT_EQ(row->folder, path);

    const auto bare = WPlugin::createOrUpdate(folder("com.example.bare", manifest("com.example.bare")));
    ASSERT_TRUE(bare);
    EXPECT_EQ(stored("com.example.bare")->createdBy, "");
    EXPECT_FALSE(stored("com.example.bare")->pluginDescription);
}

// A plugin outside the upgraded list starts enabled, and on the menu bar if it offers that. One on
// the list is enabled only if it is also in the onboarding list, and is put on the menu bar only
// if it is pre-enabled there and offers it. The two results are independent: "preselected" is
// disabled yet has selectedOn 2.
TEST_F(WPluginManifest, firstInstallPolicyDecidesEnabledAndMenuBar) {
    FirstInstallPolicy policy;
    policy.upgradedAtLaunchPluginList = {"listed", "preselected", "both", "neither"};
    policy.onboardingListIdentifiers = {"listed", "both", "user"};
    // "user-nomenu" is in this list but offers only mini, so its selectedOn must stay 0.
    policy.menuBarPreEnabledList = {"preselected", "both", "user-nomenu"};

    const json offersMenuBar{{"displayOn", {"menubar", "mini"}}};
    const std::tuple<const char*, json, bool, qint64> cases[] = {
        {"user", offersMenuBar, true, 2},
        {"user-nomenu", {{"displayOn", {"mini"}}}, true, 0},
        {"listed", offersMenuBar, true, 0},
        {"preselected", offersMenuBar, false, 2},
        {"both", {{"displayOn", {"dock"}}}, true, 0},
        {"neither", offersMenuBar, false, 0},
    };
    for (const auto& [identifier, members, enabled, selectedOn] : cases) {
        SCOPED_TRACE(identifier);
        ASSERT_TRUE(WPlugin::createOrUpdate(folder(identifier, manifest(identifier, members)), policy));
        const auto row = stored(identifier);
        EXPECT_EQ(row->enabled, enabled);
        EXPECT_EQ(row->selectedOn, selectedOn);
    }
}

// Settings are matched by key, not by title or position. "city" keeps the user's "Zurich" under
// its new title and despite the new default "Basel". "unit" became "units", a new key, so it takes
// the manifest's "0" and not the stored "1". "old" is gone from the manifest and is dropped, which
// leaves two settings.
TEST_F(WPluginManifest, anUpdateKeepsTheUsersChoicesAndSettingValues) {
    const json firstPrefs = json::array({
        {{"title", "City"}, {"type", "text"}, {"key", "city"}, {"value", "Bern"}},
        {{"title", "Unit"}, {"type", "popup"}, {"key", "unit"}, {"options", {"C", "F"}}},
        {{"title", "Old"}, {"type", "checkbox"}, {"key", "old"}},
    });
    const QString path = folder("p", manifest("p", {{"displayOn", {"menubar"}}, {"preferences", firstPrefs}}));
    ASSERT_TRUE(WPlugin::createOrUpdate(path));
    auto row = *stored("p");
    // Kept to prove that the update changes the row in place instead of deleting it and inserting
    // another.
    const qint64 key = *row.dbID;

    // The user's choices and values, as the plugin service writes them.
    row.enabled = false;
    row.category = "news";
    row.selectedOn = 0;
    auto settings = *prefItemsFromJSONText(*row.prefsJSON);
    settings[0].value = "Zurich";
    settings[1].value = "1";
    row.prefsJSON = prefItemsJSONText(settings);
    // Names the columns to write, so the manifest's own fields in the row stay as they were.
    ASSERT_TRUE(WPlugin::update(row, {"enabled", "category", "selectedOn", "prefsJSON"},
                                {.where = WPlugin::col(u"dbID") == key}));

    const json newPrefs = json::array({
        {{"title", "Town"}, {"type", "text"}, {"key", "city"}, {"value", "Basel"}},
        {{"title", "Units"}, {"type", "popup"}, {"key", "units"}, {"value", "0"}},
    });
    // Writes a new manifest into the same folder. Menubar is replaced by dock, so displayOn must
    // become 1 while the user's selectedOn stays 0.
    makePluginFolder(
        plugins_.path(), "p",
        QByteArray::fromStdString(
            manifest("p", {{"version", "2.0"}, {"displayOn", {"dock"}}, {"preferences", newPrefs}}).dump()));
    ASSERT_TRUE(WPlugin::createOrUpdate(path));

    row = *stored("p");
    EXPECT_EQ(row.dbID, key);
    EXPECT_FALSE(row.enabled);
    EXPECT_EQ(row.category, "news");
    EXPECT_EQ(row.selectedOn, 0);
    EXPECT_EQ(row.version, "2.0");
    EXPECT_EQ(row.displayOn, 1);
    const auto merged = *prefItemsFromJSONText(*row.prefsJSON);
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].title, "Town");
    EXPECT_EQ(merged[0].value, "Zurich");
    EXPECT_EQ(merged[1].key, "units");
    EXPECT_EQ(merged[1].value, "0");
    EXPECT_EQ(WPlugin::count(), 1);
}

// Text that does not parse offers no values to carry over, so the next update writes the
// manifest's settings with their defaults, and does not fail.
TEST_F(WPluginManifest, storedSettingsThatAreNoListAreReplaced) {
    const json prefs = json::array({{{"title", "City"}, {"type", "text"}, {"key", "city"}, {"value", "Bern"}}});
    const QString path = folder("p", manifest("p", {{"preferences", prefs}}));
    ASSERT_TRUE(WPlugin::createOrUpdate(path));
    WPlugin broken = *stored("p");
    broken.prefsJSON = "{not json";
    ASSERT_TRUE(WPlugin::update(broken, {"prefsJSON"}));

    ASSERT_TRUE(WPlugin::createOrUpdate(path));
    EXPECT_EQ(prefItemsFromJSONText(*stored("p")->prefsJSON)->first().value, "Bern");
}

// Three of the broken manifests use the identifier "good", and one points at it through "../good",
// so a write that slipped through would show in the existing row.
TEST_F(WPluginManifest, badFoldersWriteNoRowAndLeaveOthersAlone) {
    ASSERT_TRUE(WPlugin::createOrUpdate(folder("good", manifest("good"))));
    const auto before = stored("good");

    struct Case {
        const char* name;
        QByteArray config;  // empty: no config.json at all
        // The expected error lines in order; %1 stands for the folder's path.
        QStringList logged;
        // False only for the missing interpreter: there the manifest itself loads and the failure
        // comes afterwards, so neither the event nor the "Can't load config" line appears.
        bool sendsEvent;
    };
    const Case cases[] = {
        {"missing", {}, {"Can't read config file: %1/config.json", "Can't load config from path: %1"}, true},
        {"noversion",
         R"({"name": "N", "identifier": "good"})",
         {"version is required.", "Invalid config.", "Can't load config from path: %1"},
         true},
        {"wrongtype",
         R"({"name": "N", "version": 2, "identifier": "good"})",
         {"version must be a text.", "Invalid config.", "Can't load config from path: %1"},
         true},
        {"unsafe",
         R"({"name": "N", "version": "2", "identifier": "../good"})",
         {"identifier must be a plain name of letters, digits, \".\", \"_\" and \"-\", of at most 248 characters.",
          "Invalid config.", "Can't load config from path: %1"},
         true},
        {"nointerpreter",
         R"({"name": "N", "version": "2", "identifier": "good", "script": "tool"})",
         {"Can't find default interpreter for , please specify one in the config file.",
          "Can't find interpreter for config:  scriptPath: tool"},
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = plugins_.path() + '/' + test.name;
        if (test.config.isEmpty())
            QDir().mkpath(path);
        else
            makePluginFolder(plugins_.path(), test.name, test.config);
        QList<StoreEvent> events;
        // The sink holds a reference to events, so it has to be removed before that list goes out
        // of scope at the end of the round.
        setStoreEventSink([&](StoreEvent event) { events.append(event); });
        // Started after the folder is set up, so that only what createOrUpdate logs is compared.
        LogCapture log;

        EXPECT_FALSE(WPlugin::createOrUpdate(path));

        setStoreEventSink({});
        QStringList expected;
        // arg() on a text without a place marker makes Qt print a warning, so it is called only
        // where %1 occurs.
        for (const QString& line : test.logged) expected.append(line.contains("%1") ? line.arg(path) : line);
        EXPECT_EQ(log.errors(), expected);
        EXPECT_EQ(events, test.sendsEvent ? QList{StoreEvent::pluginCantLoadConfig} : QList<StoreEvent>{});
        EXPECT_EQ(WPlugin::count(), 1);
        EXPECT_EQ(stored("good")->folder, before->folder);
        EXPECT_EQ(stored("good")->version, "1.0");
    }
}

// In the first three cases config.json is a link to something outside the plugin folder, in the
// last a regular file that is too large. None may create a row.
TEST_F(WPluginManifest, onlyARegularManifestInsideTheFolderIsRead) {
    QTemporaryDir outside;
    // A valid manifest, so only its location can be the reason for refusing it.
    const QString outsideManifest = outside.filePath("config.json");
    {
        // The block closes the file, which flushes it to disk before the loader follows the link.
        QFile file(outsideManifest);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(manifest("outside").dump()));
    }
    const QString fifo = outside.filePath("fifo");
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
    // opened it would hang here. Reading /dev/zero to its end would never finish.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    const std::pair<const char*, std::function<void(const QString&)>> cases[] = {
        {"fifo", [&](const QString& path) { QFile::link(fifo, path); }},
        {"zero", [](const QString& path) { QFile::link("/dev/zero", path); }},
        {"outside", [&](const QString& path) { QFile::link(outsideManifest, path); }},
        {"oversize",
         [](const QString& path) {
             QFile file(path);
             // A failed ASSERT leaves only this lambda; the test itself goes on to the checks
             // below.
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // The description alone is 1 << 20 = 1048576 bytes, exactly 1 MiB, so the JSON around
             // it takes the file over the limit.
             file.write(
                 QByteArray::fromStdString(manifest("oversize", {{"description", std::string(1 << 20, 'x')}}).dump()));
         }},
    };
    for (const auto& [name, makeManifest] : cases) {
        SCOPED_TRACE(name);
        const QString path = plugins_.path() + '/' + name;
        QDir().mkpath(path);
        makeManifest(path + "/config.json");
        LogCapture log;

        EXPECT_FALSE(WPlugin::createOrUpdate(path));

        QStringList expected{"Can't read config file: " + path + "/config.json",
                             "Can't load config from path: " + path};
        // A file there but too large is refused with the limit; links out are the sandbox's.
        if (QByteArray(name) == "oversize") {
            // Goes in front because the refusal is logged before the two general lines.
            expected.prepend("Refused the manifest " + path +
                             "/config.json: too large; a plugin's manifest must be a regular file of at most 1 MiB.");
        }
        EXPECT_EQ(log.errors(), expected);
        EXPECT_EQ(WPlugin::count(), 0);
    }
}

// The row belongs to the identifier, not to the folder: the folder loaded last takes it over,
// together with its name and path.
TEST_F(WPluginManifest, foldersSharingAnIdentifierShareOneRow) {
    ASSERT_TRUE(WPlugin::createOrUpdate(folder("one", manifest("shared"))));
    const QString second = folder("two", manifest("shared", {{"name", "Second"}}));
    ASSERT_TRUE(WPlugin::createOrUpdate(second));
    ASSERT_EQ(WPlugin::count(), 1);
    EXPECT_EQ(stored("shared")->folder, second);
    EXPECT_EQ(stored("shared")->name, "Second");
}

TEST_F(WPluginManifest, aManifestWithAByteOrderMarkIsRead) {
    // The bytes C3 A9 are the UTF-8 form of "é", a character outside ASCII that would come out
    // wrong if the encoding were misread.
    const QString text = QString::fromStdString(manifest("bom", {{"name", "Caf\xC3\xA9"}}).dump());
    // FF FE marks little-endian UTF-16. The text is appended in the machine's own byte order, so
    // the two agree only on a little-endian machine.
    QByteArray utf16("\xFF\xFE", 2);
    // size() counts 16-bit units, hence the factor 2 for the number of bytes.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const auto config = WPlugin::loadConfig(makePluginFolder(plugins_.path(), "bom", utf16));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->name, QString::fromUtf8("Caf\xC3\xA9"));
}
