#pragma once
// The model of a plugin's manifest (`config.json`): who the plugin is, how its
// script runs, where it may appear and which settings it offers. The same model
// reads installed manifests, manifests in packages and update manifests.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "Plugin/PrefItem.h"
#include "Plugin/SurfaceData/DockData.h"
#include "Plugin/SurfaceData/MenuBarData.h"
#include "Plugin/SurfaceData/MiniWinData.h"
#include "Plugin/SurfaceData/PopOver.h"

struct PluginConfig {
    // What plugins send to the surfaces, named as the plugin API names them.
    using PopOver = SurfaceData::PopOver;
    using PopoverType = SurfaceData::PopoverType;
    using PopOverTab = SurfaceData::PopOverTab;
    using PopOverItem = SurfaceData::PopOverItem;
    using PopOverItemDisplay = SurfaceData::PopOverItemDisplay;
    using PopOverWebViewData = SurfaceData::PopOverWebViewData;
    using MenuBarData = SurfaceData::MenuBarData;
    using MenuBarText = SurfaceData::MenuBarText;
    using MiniWinData = SurfaceData::MiniWinData;
    using Accessory = SurfaceData::Accessory;
    using DockData = SurfaceData::DockData;

    // Texts that reach the Plugins pane and the menus, cut with "…" as they are read (a
    // manifest may hold a megabyte of them): a name and an author line read on one line,
    // a description in a few. In UTF-16 units.
    static constexpr qsizetype kMaxNameLength = 100;
    static constexpr qsizetype kMaxAuthorLength = 100;
    static constexpr qsizetype kMaxDescriptionLength = 500;

    QString name;
    QString version;
    QString downloadURL;
    QString configURL;
    QString identifier;
    std::optional<QString> createdBy;
    std::optional<QString> website;
    std::optional<QString> description;
    std::optional<QString> icon;         // file name relative to the plugin folder
    std::optional<QString> menuBarIcon;  // file name relative to the plugin folder
    std::optional<QString> autoRun;
    std::optional<QString> defaultCategory;
    bool keepAlive = true;
    QString script = QStringLiteral("index.js");  // entry script, relative to the plugin folder
    std::optional<QString> interpreter;
    QStringList displayOn;
    QList<PrefItem> preferences;
    QStringList queryKeywords;

    // Nothing when "name", "version" or "identifier" is missing (each logged as
    // "<key> is required.", only the first), when one of them holds neither a text
    // nor null, or when the identifier is not a safe plugin identifier. Other
    // members of an unexpected type are logged and keep their defaults. The name,
    // author and description are cut to their bounds above.
    static std::optional<PluginConfig> fromJSON(const nlohmann::json& object);
    // The same from JSON text; text that is not a JSON object gives nothing.
    static std::optional<PluginConfig> fromJSONText(const QByteArray& text);
};
