/*
 * Checks that the site address comes from a stored setting, or else from a built-in one, and that
 * a page address is given only when the site is an https address with a host.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Util/ProductSite.h"

TEST(ProductSite, HttpsAddressesOnly) {
    QTemporaryDir folder;
    UserDefaults settings(folder.filePath("settings.json"));
    EXPECT_EQ(ProductSite::home(settings), QUrl("https://tavo.app")) << "the built-in address until one is set";
    EXPECT_EQ(ProductSite::page("/link/bbs", settings), QUrl("https://tavo.app/link/bbs"));

    // The spaces around the address are dropped, and its closing slash merges with the slash that
    // opens the page path.
    ASSERT_TRUE(settings.set(ProductSite::kSettingKey, " https://example.org/base/ "));
    EXPECT_EQ(ProductSite::home(settings), QUrl("https://example.org/base/"));
    EXPECT_EQ(ProductSite::page("/link/github", settings), QUrl("https://example.org/base/link/github"));

    for (const char* site : {"http://example.org", "ftp://example.org", "file:///etc", "https://", "", "example.org"}) {
        ASSERT_TRUE(settings.set(ProductSite::kSettingKey, site));
        EXPECT_EQ(ProductSite::home(settings), std::nullopt) << site;
        EXPECT_EQ(ProductSite::page("/link/twitter", settings), std::nullopt) << site;
    }
}
