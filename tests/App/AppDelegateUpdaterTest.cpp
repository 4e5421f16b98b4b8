/*
 * Checks how AppDelegate::xmlURL builds the update feed address from two stored settings, the
 * product site and the release stage. Both tests write to a settings file in a temporary folder of
 * their own and overwrite the same key from case to case.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "App/AppDelegate.h"
#include "Util/PreferKey.h"
#include "Util/ProductSite.h"
#include "support/LogCapture.h"

TEST(AppDelegateUpdater, FeedFollowsTheStoredReleaseStage) {
    QTemporaryDir folder;
    UserDefaults settings(folder.filePath("settings.json"));
    ASSERT_TRUE(settings.set(ProductSite::kSettingKey, "https://example.org/"));
    // Stages 1 to 4 are known by name, and an unset value or another number is logged as Unknown
    // and gets the beta feed. Stage 3, for example, appends appcast-nightly.xml to the site, while
    // 5 ends at appcast-beta.xml just as 2 does.
    const struct {
        QVariant stored;
        const char* stageName;
        const char* feed;
    } cases[] = {
        {QVariant(), "Unknown", "https://example.org/appcast-beta.xml"},
        {-1, "Unknown", "https://example.org/appcast-beta.xml"},
        {0, "Unknown", "https://example.org/appcast-beta.xml"},
        {1, "Stable", "https://example.org/appcast.xml"},
        {2, "Beta 16", "https://example.org/appcast-beta.xml"},
        {3, "Nightly Build", "https://example.org/appcast-nightly.xml"},
        {4, "Debug", "https://example.org/appcast-debug.xml"},
        {5, "Unknown", "https://example.org/appcast-beta.xml"},
        {100, "Unknown", "https://example.org/appcast-beta.xml"},
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(settings.set(rawValue(PreferKey::checkUpdateForStage), test.stored));
        // A fresh capture per case keeps the lines of earlier calls out, so the comparison below
        // covers the exact lines and their order. The second line is the same for all stored
        // values.
        LogCapture log;
        EXPECT_EQ(AppDelegate::xmlURL(settings), test.feed) << test.stored.toString().toStdString();
        EXPECT_EQ(log.texts(spdlog::level::info),
                  QStringList({QStringLiteral("default stage: ") + test.stageName, "current release stage: Beta 16"}))
            << test.stored.toString().toStdString();
    }
}

TEST(AppDelegateUpdater, NoFeedWithoutAnHttpsProductSite) {
    QTemporaryDir folder;
    UserDefaults settings(folder.filePath("settings.json"));
    for (const char* site : {"", "http://example.org", "not a site"}) {
        ASSERT_TRUE(settings.set(ProductSite::kSettingKey, site));
        EXPECT_EQ(AppDelegate::xmlURL(settings), std::nullopt) << site;
    }
}
