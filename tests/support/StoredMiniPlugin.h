#pragma once
// A plugin row that shows in the mini window, stored without a folder, for
// tests of what reads rows only.
#include <gtest/gtest.h>

#include "DataModel/Surface.h"
#include "DataModel/WPlugin.h"

// The stored row, with its key.
inline WPlugin storeMiniPlugin(const QString& identifier, std::optional<QString> category,
                               std::optional<QString> defaultCategory = std::nullopt, bool enabled = true) {
    WPlugin plugin;
    plugin.identifier = identifier;
    plugin.name = identifier;
    plugin.category = std::move(category);
    plugin.defaultCategory = std::move(defaultCategory);
    plugin.enabled = enabled;
    plugin.displayOn = static_cast<qint64>(Surface::mini);
    EXPECT_TRUE(WPlugin::insert(plugin));
    return WPlugin::findOne({.where = WPlugin::col(u"identifier") == identifier}).value_or(plugin);
}
