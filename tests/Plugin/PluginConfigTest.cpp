/*
 * Feeds hand-built manifests to PluginConfig::fromJSON and checks both what is read and what is
 * logged. Most tests start from the smallest valid manifest and change one member, so a refusal or
 * a default can be traced to that member. Required keys and the identifier are strict and make the
 * whole manifest fail, while optional members of a wrong type fall back to their defaults. The
 * last test goes through fromJSONText, which takes raw bytes instead of a parsed value.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Plugin/PluginConfig.h"
#include "Plugin/PluginIdentifier.h"
#include "support/LogCapture.h"

using nlohmann::json;

namespace {

json minimal() { return {{"name", "Weather"}, {"version", "1.0"}, {"identifier", "com.example.weather"}}; }

// Takes the object by value, so each call edits its own copy and calls can be nested, as in
// with(with(minimal(), ...), ...), without one case leaking into the next.
json with(json object, const char* key, json value) {
    object[key] = std::move(value);
    return object;
}

}  // namespace

TEST(PluginConfig, aMinimalManifestTakesEveryDefault) {
    const auto config = PluginConfig::fromJSON(minimal());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->name, "Weather");
    EXPECT_EQ(config->identifier, "com.example.weather");
    EXPECT_TRUE(config->keepAlive);
    EXPECT_EQ(config->script, "index.js");
    EXPECT_TRUE(config->downloadURL.isEmpty());
    EXPECT_TRUE(config->configURL.isEmpty());
    // One combined check for the optional members: it fails as soon as one of them is set, but
    // does not say which.
    EXPECT_FALSE(config->createdBy || config->website || config->description || config->icon || config->menuBarIcon ||
                 config->autoRun || config->defaultCategory || config->interpreter);
    EXPECT_TRUE(config->displayOn.isEmpty() && config->preferences.isEmpty() && config->queryKeywords.isEmpty());
}

// The manifest with only a version lacks both name and identifier, yet just the name is reported,
// so the name is checked before the identifier and reading stops there.
TEST(PluginConfig, reportsOnlyTheFirstMissingRequiredKey) {
    struct Case {
        json manifest;
        QString logged;
    };
    const Case cases[] = {
        {json{{"name", "A"}, {"identifier", "a"}}, "version is required."},
        {json{{"version", "1"}}, "name is required."},
        {json{{"name", "A"}, {"version", "1"}}, "identifier is required."},
        {json::array(), "A plugin manifest must be a JSON object."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.manifest.dump());
        // Created anew for each case; the comparison below demands exactly one error line, so a
        // line left from an earlier case would break it.
        LogCapture log;
        EXPECT_FALSE(PluginConfig::fromJSON(test.manifest));
        EXPECT_EQ(log.errors(), QStringList{test.logged});
    }
}

TEST(PluginConfig, refusesRequiredKeysThatAreNotTexts) {
    for (const char* key : {"name", "version", "identifier"}) {
        LogCapture log;
        // 42 is present but is no text, so the message differs from the "is required." one for an
        // absent key.
        EXPECT_FALSE(PluginConfig::fromJSON(with(minimal(), key, 42)));
        EXPECT_EQ(log.errors(), QStringList{QString::fromLatin1(key) + " must be a text."});
    }
    // A null member counts as present.
    const auto config = PluginConfig::fromJSON(with(minimal(), "name", nullptr));
    // A null name passes the presence check and is read as an empty text, which is allowed for a
    // name.
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->name.isEmpty());
}

// The refused list covers path separators of both kinds, a leading dot or dash, two dots in a row,
// white space, non-ASCII letters and the empty text. A leading digit is fine, as "9lives" shows.
TEST(PluginConfig, refusesIdentifiersThatAreNotPlainNames) {
    for (const char* identifier : {"", "../evil", "a/b", "a\\b", ".hidden", "-dash", "a..b", "with space", "/abs",
                                   "tab\tname", "com.example.\xC3\xA9t\xC3\xA9"}) {
        SCOPED_TRACE(identifier);
        // The check on its own and the parser are both asked, so the two cannot drift apart
        // unnoticed.
        EXPECT_FALSE(isSafePluginIdentifier(QString::fromUtf8(identifier)));
        EXPECT_FALSE(PluginConfig::fromJSON(with(minimal(), "identifier", identifier)));
    }
    // Null is no way round the rule: unlike the name, an identifier may not end up empty.
    EXPECT_FALSE(PluginConfig::fromJSON(with(minimal(), "identifier", nullptr)));
    for (const char* identifier : {"a", "com.example.my-plugin_2", "9lives", "v1.2.3"}) {
        SCOPED_TRACE(identifier);
        EXPECT_TRUE(PluginConfig::fromJSON(with(minimal(), "identifier", identifier)));
    }
    // It names files, so it must leave room in a file name for what is added to it.
    const std::string longest = "com." + std::string(kMaxPluginIdentifierLength - 4, 'x');
    // The text is exactly kMaxPluginIdentifierLength long, 4 characters for "com." plus the rest
    // in x. That length is accepted and one character more is refused.
    EXPECT_TRUE(PluginConfig::fromJSON(with(minimal(), "identifier", longest)));
    EXPECT_FALSE(PluginConfig::fromJSON(with(minimal(), "identifier", longest + "x")));
    EXPECT_FALSE(PluginConfig::fromJSON(with(minimal(), "identifier", std::string(300, 'x'))));
}

// A wrong type in an optional member must not cost the user the plugin. The text "false" does not
// switch keepAlive off, and a list keeps its valid elements: of "kept", 3 and null only "kept"
// remains.
TEST(PluginConfig, membersOfAnotherTypeKeepTheirDefaults) {
    json manifest = minimal();
    manifest["keepAlive"] = "false";
    manifest["script"] = 7;
    manifest["displayOn"] = "menubar";
    manifest["queryKeywords"] = json::array({"kept", 3, nullptr});
    manifest["preferences"] = json::object();
    manifest["description"] = json::array();
    LogCapture log;

    const auto config = PluginConfig::fromJSON(manifest);

    ASSERT_TRUE(config);
    EXPECT_TRUE(config->keepAlive);
    EXPECT_EQ(config->script, "index.js");
    EXPECT_TRUE(config->displayOn.isEmpty());
    EXPECT_EQ(config->queryKeywords, QStringList{"kept"});
    EXPECT_TRUE(config->preferences.isEmpty());
    EXPECT_FALSE(config->description);
    // Mistyped optional members are reported as warnings; errors stay reserved for what makes a
    // manifest fail.
    EXPECT_TRUE(log.errors().isEmpty());
    EXPECT_FALSE(log.texts(spdlog::level::warn).isEmpty());
}

// The URL spelling wins over the Url spelling, but only if it holds something: an empty
// downloadURL gives way to downloadUrl just as an absent one does.
TEST(PluginConfig, readsBothSpellingsOfTheUpdateAddresses) {
    struct Case {
        json first;
        json second;
        QString expected;
    };
    const Case cases[] = {
        {nullptr, "https://b.example/", "https://b.example/"},
        {"", "https://b.example/", "https://b.example/"},
        {"https://a.example/", "https://b.example/", "https://a.example/"},
    };
    for (const Case& test : cases) {
        json manifest = minimal();
        // A null in the table means that the key is left out of the manifest, not that it is
        // written as null.
        if (!test.first.is_null()) {
            manifest["downloadURL"] = test.first;
            manifest["configURL"] = test.first;
        }
        manifest["downloadUrl"] = test.second;
        manifest["configUrl"] = test.second;
        const auto config = PluginConfig::fromJSON(manifest);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->downloadURL, test.expected);
        EXPECT_EQ(config->configURL, test.expected);
    }
}

TEST(PluginConfig, readsTheRemainingMembers) {
    json manifest = minimal();
    manifest["keepAlive"] = false;
    // An empty script counts as none given, so the default index.js is expected below.
    manifest["script"] = "";
    manifest["interpreter"] = "Python";
    // Words are kept as written, capitals included; nothing is lowered or filtered while reading.
    manifest["displayOn"] = {"Menubar", "mini"};
    manifest["defaultCategory"] = "news";
    manifest["unknownMember"] = {{"ignored", true}};
    const auto config = PluginConfig::fromJSON(manifest);
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->keepAlive);
    EXPECT_EQ(config->script, "index.js");
    EXPECT_EQ(config->interpreter, "Python");
    EXPECT_EQ(config->displayOn, (QStringList{"Menubar", "mini"}));
    EXPECT_EQ(config->defaultCategory, "news");
}

// A manifest within its 1 MiB bound may hold texts of hundreds of kilobytes; what the
// Plugins pane shows is cut as the manifest is read, each at its own bound.
TEST(PluginConfig, shownTextsAreCutWithAnEllipsisAsTheManifestIsRead) {
    const std::string large(300'000, 'n');
    json manifest = minimal();
    manifest["name"] = large;
    manifest["description"] = large;
    manifest["createdBy"] = std::string(100'000, 'a');
    manifest["preferences"] = json::array({{{"title", std::string(100'000, 't')}, {"type", "text"}, {"key", "k"}}});
    const auto config = PluginConfig::fromJSON(manifest);
    ASSERT_TRUE(config);
    struct Case {
        const char* text;
        QString read;
        qsizetype bound;
    };
    // value_or and value(0) turn a missing text into an empty one, so a lost member fails the size
    // check instead of crashing the test.
    const Case cases[] = {
        {"name", config->name, PluginConfig::kMaxNameLength},
        {"description", config->description.value_or(""), PluginConfig::kMaxDescriptionLength},
        {"createdBy", config->createdBy.value_or(""), PluginConfig::kMaxAuthorLength},
        {"setting title", config->preferences.value(0).title, PrefItem::kMaxTitleLength},
    };
    for (const Case& c : cases) {
        // The bound counts the kept characters without the ellipsis, so a cut text is one longer
        // than its bound.
        EXPECT_EQ(c.read.size(), c.bound + 1) << c.text;
        EXPECT_TRUE(c.read.endsWith(QChar(0x2026))) << c.text;
    }
    // Texts within their bounds stay whole.
    const auto shortOnes = PluginConfig::fromJSON(with(with(minimal(), "createdBy", "Lab 9"), "description", "Rain."));
    ASSERT_TRUE(shortOnes);
    EXPECT_EQ(shortOnes->name, "Weather");
    EXPECT_EQ(shortOnes->createdBy, "Lab 9");
    EXPECT_EQ(shortOnes->description, "Rain.");
}

// Covers empty input, plain words, a truncated object, and valid JSON whose top level is a list or
// a text. The minimal manifest at the end shows that the same route does accept a proper object.
TEST(PluginConfig, textThatIsNoJSONObjectGivesNothing) {
    for (const char* text : {"", "not json", "[1, 2]", "{\"name\": \"A\",", "\"text\""}) {
        EXPECT_FALSE(PluginConfig::fromJSONText(text)) << text;
    }
    EXPECT_TRUE(PluginConfig::fromJSONText(QByteArray::fromStdString(minimal().dump())));
}
