/*
 * Checks which locale file the `i18n` module picks for a user's languages, and what a plugin sees
 * when no table can be used. Each case builds a temporary plugin, runs it with a language list
 * handed in through the module services, and then asks the module for the key "which" and for the
 * current language. As each locale file answers "which" with its own name, the value tells which
 * file was read. Links to a table outside the plugin cover the refusals.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "i18n.handler.plugin";

// `i18n` becomes a global of the plugin, so the expressions evaluated after the run can reach it.
const QString kScript = QStringLiteral("var i18n = require('i18n');\n");

// A plugin whose locale files each answer "which" with their own name (no files, no
// folder), run for a user of the given languages.
struct LocalePlugin {
    LocalePlugin(const QStringList& files, QStringList languages) : languages(std::move(languages)) {
        if (!files.isEmpty()) QDir(plugin.folder()).mkdir(QStringLiteral("locales"));
        for (const QString& file : files) {
            plugin.write(QStringLiteral("locales/") + file, QStringLiteral(R"({"which": "%1"})").arg(file));
        }
    }
    // The chosen file, "undefined" when none was read, and the language.
    std::pair<QString, QString> run() {
        // The language source refers to this object, so the plugin is stopped before `run` returns
        // and the object can go.
        auto engine = runPlugin(modulesWith({.uiLanguages = [this] { return languages; }}), kPlugin, plugin.folder());
        // A failed run gives two empty texts. No case expects an empty file name, so it cannot
        // pass for a plugin that found no table.
        if (!engine) return {};
        // `String(...)` turns a missing value into the text "undefined", which the cases compare
        // with.
        const std::pair<QString, QString> result{eval(*engine, "String(i18n.getValueFor('which'))"),
                                                 eval(*engine, "i18n.currentLanguage()")};
        stopPlugin(kPlugin);
        return result;
    }

    TempPlugin plugin{kScript};
    QStringList languages;
};

// A readable table in a folder of its own, outside every plugin.
QString outsideFile(const QString& name) {
    // Static, so the folder stays until the process ends and links to it do not dangle while a
    // plugin runs.
    static QTemporaryDir outside;
    QFile file(outside.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Were a link followed, the key would read "outside" and not "undefined".
    file.write(R"({"which": "outside"})");
    return file.fileName();
}

}  // namespace

TEST(i18nHandler, ChoosesTheFileOfTheUsersLanguage) {
    // An `en-US` user gets `en.json` even beside `en-GB.json`, and `en-GB.json` only when the
    // plain one is absent. Chinese goes by script: `zh-HK` is traditional, so it passes over
    // `zh_CN.json` for `zh.json`, and `zh-CN` takes nothing from `zh_XX.json` and `zh_Hant.json`.
    // The language "C" counts as English, while an empty list chooses no file and leaves the
    // language empty.
    const struct {
        QStringList languages;
        QStringList files;
        QString chosen;
        QString language;
    } cases[] = {
        {{"en-US", "en"}, {"en-GB.json", "en.json"}, "en.json", "en"},
        {{"en-US", "en"}, {"en-GB.json"}, "en-GB.json", "en"},
        {{"pt-BR", "pt"}, {"pt-BR.json"}, "pt-BR.json", "pt"},
        {{"pt-BR", "pt"}, {"br.json"}, "undefined", "pt"},
        {{"zh-TW", "zh-Hant-TW"}, {"zh-Hans.json", "zh-Hant.json"}, "zh-Hant.json", "zh-Hant"},
        {{"zh-CN"}, {"zh-Hant.json", "zh-Hans.json"}, "zh-Hans.json", "zh-Hans"},
        {{"zh-HK"}, {"zh.json", "en.json"}, "zh.json", "zh-Hant"},
        // A region's file is the one for its script, before the plain language's.
        {{"zh-CN"}, {"en.json", "zh.json", "zh_CN.json"}, "zh_CN.json", "zh-Hans"},
        {{"zh-SG"}, {"zh-CN.json", "zh_TW.json"}, "zh-CN.json", "zh-Hans"},
        {{"zh-TW"}, {"zh_CN.json", "zh_TW.json"}, "zh_TW.json", "zh-Hant"},
        {{"zh-HK"}, {"zh_CN.json", "zh.json"}, "zh.json", "zh-Hant"},
        {{"zh-CN"}, {"zh_XX.json", "zh_Hant.json"}, "undefined", "zh-Hans"},
        {{"C"}, {"de.json", "en.json"}, "en.json", "en"},
        {{"de", "de-DE"}, {"de.json", "en.json"}, "de.json", "de"},
        {{"de-AT"}, {"de-DE.json", "de-CH.json"}, "de-CH.json", "de"},  // sorted, whatever the listing says
        {{}, {"en.json"}, "undefined", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages.join(",").toStdString() + " / " + c.files.join(",").toStdString());
        LocalePlugin plugin(c.files, c.languages);
        const auto [chosen, language] = plugin.run();
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(language, c.language);
    }
}

TEST(i18nHandler, UnreadableTablesLeaveEveryKeyUndefined) {
    const struct {
        const char* name;
        // Shapes the plugin's folder before the run; the constructor, given no files, leaves
        // `locales` unmade.
        std::function<void(const TempPlugin&)> prepare;
        QString logLine;
    } cases[] = {
        {"a value that is no text",
         [](const TempPlugin& plugin) {
             // One number among the values rejects the whole table, so even the proper text under
             // "which" is lost.
             QDir(plugin.folder()).mkdir("locales");
             plugin.write("locales/en.json", R"({"which": "en.json", "count": 3})");
         },
         "Failed to parse json from file."},
        {"no JSON",
         [](const TempPlugin& plugin) {
             QDir(plugin.folder()).mkdir("locales");
             plugin.write("locales/en.json", "which = en");
         },
         "Failed to parse json from file."},
        {"no folder", [](const TempPlugin&) {}, "No json file found for current locale. lang:en path:"},
        {"locales linked outside the plugin",
         [](const TempPlugin& plugin) {
             // Here `locales` itself is the link, leading to the folder that holds the outside
             // table.
             ASSERT_TRUE(QFile::link(QFileInfo(outsideFile("en.json")).path(), plugin.folder() + "/locales"));
         },
         "Invalid locales path."},
        {"a file linked outside the plugin",
         [](const TempPlugin& plugin) {
             // Here the folder is real and only the file in it is a link, so checking the folder
             // alone would not catch it.
             QDir(plugin.folder()).mkdir("locales");
             ASSERT_TRUE(QFile::link(outsideFile("secret.json"), plugin.folder() + "/locales/en.json"));
         },
         "en.json: it leads out of the plugin's folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalePlugin plugin({}, {"en-US"});
        c.prepare(plugin.plugin);
        LogCapture log;
        EXPECT_EQ(plugin.run().first, "undefined");
        // Exactly one line is expected, so a reason that is logged twice fails as well as one that
        // is missing.
        EXPECT_EQ(log.pluginLines(kPlugin, c.logLine).size(), 1u) << log.messages().join("\n").toStdString();
    }
}
