/*
 * Checks how the onboarding configuration is read, how it sets the first state of a new plugin
 * row, and whether the resources that ship agree with each other. The first two tests run tables
 * of cases against inputs they build themselves. The last one installs the real archive into a
 * temporary folder and compares it with the source tree, so a change to the resources alone can
 * make it fail.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Plugin/PluginConfig.h"
#include "Plugin/PreloadedPlugins.h"
#include "Service/PluginService.h"
#include "Service/VxApp.h"
#include "support/LogCapture.h"
#include "support/PluginRow.h"

namespace {

// The path is usable only while the caller's QTemporaryDir lives. The QFile closes, and so
// flushes, when it leaves scope on return.
QString writeFile(const QTemporaryDir& folder, const QByteArray& content) {
    const QString path = folder.path() + "/oobeConfig.json";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

}  // namespace

TEST(PluginServiceOnboarding, aConfigurationThatCannotBeUsedIsLoggedAndGivesNothing) {
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QString path;
        QString line;
    };
    // The folder's path exists, so it gets past a check for a missing file and fails at reading
    // instead. The last text is well-formed JSON with both top-level keys, so what fails is the
    // decoding of its values and not the parsing.
    const Case cases[] = {
        {"missing", folder.path() + "/none.json", "No oobeConfig.json found!"},
        {"a folder", folder.path(), "Can't read oobeConfig.json"},
        {"language en", writeFile(folder, R"({"plugins": [{"lang": "en", "lists": []}], "menuBarPreEnabledList": []})"),
         "Failed to decode oobeConfig.json. Error: "},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count below to that case's own errors.
        LogCapture log;
        EXPECT_FALSE(PluginService::setupOOBEConfig(c.path)) << c.name;
        // Fatal, because the next line takes the first element of this list.
        ASSERT_EQ(log.errors().size(), 1) << c.name;
        EXPECT_TRUE(log.errors().first().startsWith(c.line)) << c.name;
    }
}

TEST(PluginServiceOnboarding, newRowsOfPreloadedPluginsFollowTheListsOfTheLanguage) {
    // The language entries decide what is enabled, while the second list decides what is
    // pre-selected for the menu bar whatever the language. "both" stands under two categories and
    // is not pre-selected.
    const OOBEConfig config{{{OOBELang::zh, {{"fav", {"zh.listed"}}}},
                             {OOBELang::defaultLang, {{"fav", {"listed", "both"}}, {"news", {"both"}}}}},
                            {"listed", "preselected.only", "zh.listed"}};
    struct Case {
        const char* name;
        QString identifier;
        OOBELang lang;
        bool preloaded;
        bool offersMenuBar;
        bool enabled;
        bool inMenuBar;
    };
    // For a default user "listed" is in fav, so it is enabled, and being pre-selected it is shown
    // where the row offers the menu bar. For a zh user the zh entry names only "zh.listed", so
    // "listed" stays disabled yet is still selected for the menu bar.
    const Case cases[] = {
        {"listed and pre-selected", "listed", OOBELang::defaultLang, true, true, true, true},
        {"pre-selected, menu bar not offered", "listed", OOBELang::defaultLang, true, false, true, false},
        {"pre-selected only: stays disabled", "preselected.only", OOBELang::defaultLang, true, true, false, true},
        {"listed under two categories", "both", OOBELang::defaultLang, true, true, true, false},
        {"listed for zh only, default user", "zh.listed", OOBELang::defaultLang, true, true, false, true},
        {"listed for zh, zh user", "zh.listed", OOBELang::zh, true, true, true, true},
        {"zh user does not get the default lists beside a zh entry", "listed", OOBELang::zh, true, true, false, true},
        {"not preloaded: enabled and shown", "user.own", OOBELang::defaultLang, false, true, true, true},
    };
    for (const Case& c : cases) {
        // A plugin that is not preloaded gets a list naming another one, not an empty list, so the
        // policy has to look for the identifier itself.
        const QStringList upgraded = c.preloaded ? QStringList{c.identifier} : QStringList{"someone.else"};
        PluginRow made(c.identifier);
        if (c.offersMenuBar) made.displayOn(Surface::menubar);
        WPlugin row = made.row();
        PluginService::firstInstallPolicy(upgraded, config, c.lang).apply(row);
        EXPECT_EQ(row.enabled, c.enabled) << c.name;
        EXPECT_EQ(hasSurface(row.selectedOn, Surface::menubar), c.inMenuBar) << c.name;
    }
}

// What ships: every plugin folder of resources/preloaded is in the archive
// with a manifest that loads, and the onboarding lists name only those.
TEST(PluginServiceOnboarding, theShippedPluginsAndListsBelongTogether) {
    const QString source = QStringLiteral(TAVO_SOURCE_DIR) + "/resources/preloaded";
    QStringList expected;
    // Sorted by name because the comparison with the installed identifiers below also compares
    // their order.
    for (const QString& folder : QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        expected.append("app.tavo." + folder);

    QTemporaryDir plugins;
    const auto installed = PreloadedPlugins::install({VxApp::kPreloadedPluginsArchive, plugins.path()});
    ASSERT_TRUE(installed);
    EXPECT_EQ(*installed, expected);
    for (const QString& folder : QDir(plugins.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile manifest(plugins.path() + '/' + folder + "/config.json");
        ASSERT_TRUE(manifest.open(QIODevice::ReadOnly)) << folder.toStdString();
        const auto config = PluginConfig::fromJSONText(manifest.readAll());
        ASSERT_TRUE(config) << folder.toStdString();
        EXPECT_EQ(config->createdBy, "Tavo") << folder.toStdString();
        EXPECT_TRUE(QFile::exists(plugins.path() + '/' + folder + '/' + config->script)) << folder.toStdString();
    }

    const auto config = PluginService::setupOOBEConfig();
    ASSERT_TRUE(config);
    // Gathers the identifiers of the menu bar list and of each language's lists, so that one loop
    // can check them against the shipped folders.
    QStringList named = config->menuBarPreEnabledList;
    for (const OOBEPlugin& entry : config->plugins) {
        for (const OOBEList& list : entry.lists) named.append(list.identifiers);
    }
    for (const QString& identifier : named) EXPECT_TRUE(expected.contains(identifier)) << identifier.toStdString();
    EXPECT_TRUE(config->lists(OOBELang::defaultLang));
}
