/*
 * Checks how one popover row is derived from the JSON a plugin supplies. Each test parses a small
 * text into an item and makes the row model from it, then looks at the copied fields, the cleaned
 * title, the kind of cell or the address of the image. Plugin folders are looked up through a
 * function passed in, which lets the image test install a temporary plugin under the identifier it
 * asks for.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "Popover/VxPopUpCellModel.h"
#include "support/InstalledPlugin.h"
#include "support/InstalledPluginFile.h"
#include "support/LogCapture.h"
#include "support/PluginFolders.h"

namespace {

// The parsed item is dereferenced unchecked, so the JSON must be one that fromJSON accepts.
VxPopUpCellModel model(const char* json) {
    const auto item = SurfaceData::PopOverItem::fromJSON(nlohmann::json::parse(json));
    return VxPopUpCellModel::make(*item, "plugin.a", installedPluginFile);
}

TEST(VxPopUpCellModel, TakesTheItemsFields) {
    const VxPopUpCellModel row = model(R"({"title": "a", "uniqueID": "r1", "onClickID": "o",
                                           "accessory": {"uniqueID": "s1", "style": "switch", "isOn": false}})");
    EXPECT_EQ(row.title, "a");
    EXPECT_EQ(row.uniqueID, "r1");
    EXPECT_EQ(row.acUniqueID, "s1");
    EXPECT_EQ(row.onClickID, "o");
    EXPECT_EQ(row.pluginIdentifier, "plugin.a");

    LogCapture log;
    // A row without a uniqueID is still built, but it logs one error; without an accessory its
    // acUniqueID is empty.
    EXPECT_EQ(model(R"({"title": "no id"})").acUniqueID, "");
    EXPECT_EQ(log.errors(), QStringList{"invalid uniqueID"});
}

TEST(VxPopUpCellModel, EachLineBreakInTheTitleIsOneSpace) {
    // The backslashes are JSON escapes inside raw strings, so the parser turns them into real line
    // breaks. A carriage return followed by a line feed counts once: "a\r\n\r\nb" has two breaks
    // and gets two spaces. Spaces are neither merged nor trimmed.
    const std::pair<const char*, const char*> cases[] = {
        {R"(Newlines\nsecond line\nthird line)", "Newlines second line third line"},
        {R"(a\r\nb)", "a b"},
        {R"(a\rb)", "a b"},
        {R"(a\r\n\r\nb\n\nc)", "a  b  c"},
        {R"(a\n\rb)", "a  b"},  // a line feed then a carriage return are two breaks
        {R"(\r\nedge\r)", " edge "},
    };
    for (const auto& [title, shown] : cases) {
        const std::string json = std::string(R"({"title": ")") + title + R"(", "uniqueID": "u"})";
        EXPECT_EQ(model(json.c_str()).title, shown) << title;
    }
}

TEST(VxPopUpCellModel, RowKindsFollowTheAccessory) {
    // The style alone does not make a switch: with isOn it is one, while with a url and no isOn
    // the row shows an image. A title gives a text row, and a badge or no accessory leaves the
    // plain row.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"style": "switch", "isOn": false})", "SwitchPopUpCell"},
        {R"({"style": "switch", "url": "https://example.org/a.png"})", "MainImagePopUpCell"},
        {R"({"title": "3 days"})", "MainTextPopUpCell"},
        {R"({"badge": "2"})", "MiniPopUpCell"},
        {"null", "MiniPopUpCell"},
    };
    for (const auto& [accessory, cell] : cases) {
        const std::string json = std::string(R"({"title": "t", "uniqueID": "u", "accessory": )") + accessory + "}";
        EXPECT_EQ(model(json.c_str()).displayStyle.cellIdentifier(), cell) << accessory;
    }
}

TEST(VxPopUpCellModel, ImagesComeFromTheWebOrThePluginFolderOnly) {
    QTemporaryDir root;
    const QString folder = makePluginFolder(root.path(), "plugin", "{}", {"icons/logo.png"});
    // A real file just outside the plugin folder, so that refusing it shows the folder limit at
    // work and not a missing file.
    writeFile(root.path() + "/secret.png");
    InstalledPlugin installed("plugin.a", folder);
    const std::pair<QString, std::optional<QUrl>> cases[] = {
        {"https://example.org/a.png", QUrl("https://example.org/a.png")},
        {"http://example.org/a.png", QUrl("http://example.org/a.png")},
        {"icons/logo.png", QUrl::fromLocalFile(folder + "/icons/logo.png")},
        {folder + "/icons/logo.png", QUrl::fromLocalFile(folder + "/icons/logo.png")},
        {"", std::nullopt},
        {"HTTPS://example.org/a.png", std::nullopt},  // upper case reads as a file name
        {"httpx://example.org/a.png", std::nullopt},
        {"http://", std::nullopt},
        {"icons/missing.png", std::nullopt},
        {"../secret.png", std::nullopt},
        {root.path() + "/secret.png", std::nullopt},
        {"/etc/hostname", std::nullopt},
    };
    for (const auto& [location, expected] : cases) {
        EXPECT_EQ(VxPopUpCellModel::resolveImageURL(location, "plugin.a", installedPluginFile), expected)
            << location.toStdString();
    }
    // The same relative path resolved above; without an installed plugin there is no folder to
    // look in.
    EXPECT_EQ(VxPopUpCellModel::resolveImageURL("icons/logo.png", "not.installed", installedPluginFile), std::nullopt);
}

}  // namespace
