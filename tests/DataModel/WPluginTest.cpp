/*
 * Pins down how a plugin record describes itself, resolves its category and finds files in its
 * folder. The records are filled in field by field in memory, while the icon and readme cases
 * build real files and symbolic links in a temporary directory, so that a path is judged by where
 * a link leads as well as by how it is written. Each test makes its own records and shares nothing
 * with the others.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "DataModel/WPlugin.h"
#include "support/PluginFolders.h"

TEST(WPlugin, descriptionShowsTheKeyWhenStored) {
    WPlugin plugin;
    plugin.identifier = "com.example.clock";
    EXPECT_EQ(plugin.description(), "dbID: nil plugin identifier: com.example.clock");
    plugin.dbID = 7;
    EXPECT_EQ(plugin.description(), "dbID: Optional(7) plugin identifier: com.example.clock");
}

TEST(WPlugin, categoriesByNameAndRawValue) {
    // NEWS and Quick match in spite of their letter case. "apps", "paste" and "unknown" name
    // enumerators too, yet as text they give fav, just as the empty name does.
    const std::pair<const char*, Category> names[] = {
        {"NEWS", Category::news}, {"Quick", Category::quick}, {"fav", Category::fav}, {"apps", Category::fav},
        {"paste", Category::fav}, {"unknown", Category::fav}, {"", Category::fav},
    };
    for (const auto& [name, category] : names) EXPECT_EQ(categoryNamed(name), category) << name;

    // Raw values have no fallback, unlike names: 5 and 0 give a category, while 6 and -1 give an
    // empty result.
    EXPECT_EQ(categoryFromRawValue(5), Category::paste);
    EXPECT_EQ(categoryFromRawValue(0), Category::unknown);
    EXPECT_FALSE(categoryFromRawValue(6));
    EXPECT_FALSE(categoryFromRawValue(-1));
    EXPECT_EQ(caseName(Category::apps), "apps");

    WPlugin plugin;
    EXPECT_EQ(plugin.resolvedCategory(), Category::fav);
    plugin.defaultCategory = "news";
    EXPECT_EQ(plugin.resolvedCategory(), Category::news);
    // The default stays "news" here on purpose. With no default, "fav" could not be told from the
    // fallback, and the check would not show that category wins over defaultCategory.
    plugin.category = "fav";
    EXPECT_EQ(plugin.resolvedCategory(), Category::fav);
}

TEST(WPlugin, iconIsReadOnlyFromInsideThePluginFolder) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/plugin";
    ASSERT_TRUE(writeFile(folder + "/images/icon.png", "PNG"));
    // The file outside the folder has to exist, or an empty result below would only mean that
    // nothing was found there.
    ASSERT_TRUE(writeFile(dir.path() + "/secret.png", "SECRET"));
    // QFile::link takes the target first. This link leads out of the folder and is refused, while
    // the next one ends inside it and is read.
    ASSERT_TRUE(QFile::link(dir.path() + "/secret.png", folder + "/link.png"));
    ASSERT_TRUE(QFile::link(folder + "/images/icon.png", folder + "/inside.png"));

    WPlugin plugin;
    plugin.folder = folder;
    const std::pair<std::optional<QString>, std::optional<QByteArray>> cases[] = {
        {"images/icon.png", "PNG"},
        {"inside.png", "PNG"},
        {"missing.png", std::nullopt},
        {"../secret.png", std::nullopt},
        {"link.png", std::nullopt},
        {dir.path() + "/secret.png", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
        {"images", std::nullopt},
    };
    // "images" exists inside the folder but is a directory, so lying inside is not enough to be
    // read.
    for (const auto& [icon, expected] : cases) {
        plugin.icon = icon;
        EXPECT_EQ(plugin.iconImageData(), expected) << icon.value_or("(none)").toStdString();
    }
}

TEST(WPlugin, readmeIsFoundByNameInAnyLetterCase) {
    QTemporaryDir dir;
    WPlugin plugin;
    plugin.folder = dir.path();
    // Neither a leading dot nor the extension txt is accepted, so a folder with just these two has
    // no readme.
    writeFile(dir.path() + "/.readme.md");
    writeFile(dir.path() + "/readme.txt");
    EXPECT_FALSE(plugin.readmeFile());

    writeFile(dir.path() + "/outside.md");
    QDir().mkpath(dir.path() + "/p");
    plugin.folder = dir.path() + "/p";
    QFile::link(dir.path() + "/outside.md", plugin.folder + "/README.md");
    EXPECT_FALSE(plugin.readmeFile());

    // The refused README.md link is still in the folder, so the search has to go on past it to
    // this file. The result keeps the spelling on disk.
    writeFile(plugin.folder + "/ReadMe.Markdown");
    const auto readme = plugin.readmeFile();
    ASSERT_TRUE(readme);
    EXPECT_EQ(readme->string(), plugin.folder + "/ReadMe.Markdown");
}
