/*
 * Checks the onboarding configuration in three steps: decoding its JSON, choosing the lists for a
 * language, and choosing the language from the locale. Decoding yields a variant with either the
 * configuration or an error text. Without an entry of its own zh uses the default lists, but the
 * default never borrows those of zh. The last test changes the process environment and puts it
 * back for the tests that follow.
 */
#include "Plugin/OOBEConfig.h"

#include <gtest/gtest.h>

namespace {

QStringList categories(const QList<OOBEList>& lists) {
    QStringList names;
    for (const OOBEList& list : lists) names.append(list.category);
    return names;
}

}  // namespace

TEST(OOBEConfig, decodesStrictly) {
    // The unknown key `other` is accepted; strictness concerns missing keys, wrong types and
    // unknown languages.
    const QByteArray valid = R"({"plugins": [{"lang": "zh", "lists": [{"category": "fav", "identifiers": ["a", "b"]}]}],
                                 "menuBarPreEnabledList": ["a"], "other": 1})";
    const auto decoded = OOBEConfig::decode(valid);
    // Asserted first, because std::get throws when the variant holds the error text.
    ASSERT_TRUE(std::holds_alternative<OOBEConfig>(decoded));
    const OOBEConfig& config = std::get<OOBEConfig>(decoded);
    ASSERT_EQ(config.plugins.size(), 1);
    EXPECT_EQ(config.plugins[0].lang, OOBELang::zh);
    EXPECT_EQ(config.plugins[0].lists[0].identifiers, QStringList({"a", "b"}));
    EXPECT_EQ(config.menuBarPreEnabledList, QStringList({"a"}));

    const char* refused[] = {
        R"({"plugins": []})",                                                          // missing key
        R"({"plugins": [{"lang": "en", "lists": []}], "menuBarPreEnabledList": []})",  // unknown language
        R"({"plugins": [{"lists": []}], "menuBarPreEnabledList": []})",
        R"({"plugins": [{"lang": "zh", "lists": [{"category": "fav"}]}], "menuBarPreEnabledList": []})",
        R"({"plugins": [{"lang": "zh", "lists": [{"category": 1, "identifiers": []}]}], "menuBarPreEnabledList": []})",
        R"({"plugins": [], "menuBarPreEnabledList": [1]})",
        R"({"plugins": {}, "menuBarPreEnabledList": []})",
        R"([])",
        R"({"plugins": [], )",
    };
    for (const char* text : refused) EXPECT_TRUE(std::holds_alternative<QString>(OOBEConfig::decode(text))) << text;
}

TEST(OOBEConfig, theFirstEntryOfALanguageCountsAndZhFallsBackToDefault) {
    // Both entries carry the same language, so `fav` has to win and `news` must be neither chosen
    // nor merged in.
    const OOBEConfig twoDefaults{
        {{OOBELang::defaultLang, {{"fav", {"a"}}}}, {OOBELang::defaultLang, {{"news", {"b"}}}}}, {}};
    const OOBEConfig withZh{{{OOBELang::zh, {{"quick", {"c"}}}}, {OOBELang::defaultLang, {{"fav", {"a"}}}}}, {}};
    const OOBEConfig zhOnly{{{OOBELang::zh, {{"quick", {"c"}}}}}, {}};
    struct Case {
        const char* name;
        // A reference works even for the temporary `OOBEConfig()` below: brace initialisation of
        // the aggregate extends its life to that of `cases`.
        const OOBEConfig& config;
        OOBELang lang;
        QStringList inForce;
    };
    const Case cases[] = {
        {"two default entries: the first", twoDefaults, OOBELang::defaultLang, {"fav"}},
        {"zh without a zh entry: default", twoDefaults, OOBELang::zh, {"fav"}},
        {"zh entry", withZh, OOBELang::zh, {"quick"}},
        {"default beside a zh entry", withZh, OOBELang::defaultLang, {"fav"}},
        {"no default entry", zhOnly, OOBELang::defaultLang, {}},
        {"empty configuration", OOBEConfig(), OOBELang::zh, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(categories(c.config.listsInForce(c.lang)), c.inForce) << c.name;
    // `lists` returns nothing for a missing entry, whereas `listsInForce` and `defaultLists` give
    // an empty list.
    EXPECT_FALSE(zhOnly.lists(OOBELang::defaultLang));
    EXPECT_TRUE(zhOnly.defaultLists().isEmpty());
}

TEST(OOBEConfig, onboardingLanguageIsZhOnlyForChinese) {
    // The language code is compared whole: `zh@Hans` counts, while `zhx_YY` does not although it
    // begins with zh.
    const std::pair<const char*, OOBELang> cases[] = {
        {"zh_CN.UTF-8", OOBELang::zh},
        {"zh_TW", OOBELang::zh},
        {"zh", OOBELang::zh},
        {"zh@Hans", OOBELang::zh},
        {"en_US.UTF-8", OOBELang::defaultLang},
        {"fr_FR", OOBELang::defaultLang},
        {"C", OOBELang::defaultLang},
        {"POSIX", OOBELang::defaultLang},
        {"zhx_YY", OOBELang::defaultLang},
    };
    for (const auto& [locale, lang] : cases) EXPECT_EQ(onboardingLanguage(locale), lang) << locale;

    // LC_ALL, then LC_MESSAGES, then LANG; none set is English.
    const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Cleared so that the locale of the machine running the tests cannot decide the result. The
    // variables are then set from the weakest to the strongest, each asking for the other language
    // than the one before, so every step shows the new one overriding the last.
    for (const char* name : names) qunsetenv(name);
    EXPECT_EQ(onboardingLanguage(), OOBELang::defaultLang);
    qputenv("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(onboardingLanguage(), OOBELang::zh);
    qputenv("LC_MESSAGES", "en_GB.UTF-8");
    EXPECT_EQ(onboardingLanguage(), OOBELang::defaultLang);
    qputenv("LC_ALL", "zh_TW.UTF-8");
    EXPECT_EQ(onboardingLanguage(), OOBELang::zh);
    for (int i = 0; i < 3; ++i) {
        // A null value means the variable was unset; putting back an empty text instead would
        // leave it defined.
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}
