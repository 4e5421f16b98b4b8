#include "Preferences/PluginListOrder.h"

#include <gtest/gtest.h>

#include "support/PluginRow.h"

namespace {

QStringList namesOf(const QList<WPlugin>& plugins) {
    QStringList names;
    for (const WPlugin& plugin : plugins) names.append(plugin.name + (plugin.identifier.endsWith('2') ? "#2" : ""));
    return names;
}

}  // namespace

TEST(PluginListOrder, NamesIgnoreCaseEnabledFirstAndEqualNamesKeepTheirOrder) {
    const QList<WPlugin> published{
        PluginRow("d").name("delta").enabled().row(),       PluginRow("A").name("Alpha").enabled(false).row(),
        PluginRow("a").name("alpha").enabled().row(),       PluginRow("g").name("Gamma").enabled().row(),
        PluginRow("c1").name("Clock").enabled().row(),      PluginRow("c2").name("clock").enabled().row(),
        PluginRow("e").name("\u00C9clair").enabled().row(),
    };
    // Code points, no locale: "É" (U+00C9, lower-cased U+00E9) sorts after every ASCII letter.
    EXPECT_EQ(namesOf(pluginsInListOrder(published)),
              (QStringList{"alpha", "Clock", "clock#2", "delta", "Gamma", "\u00C9clair", "Alpha"}));
}

TEST(PluginListOrder, ComparatorUsesComposedLowerCaseCodePoints) {
    EXPECT_TRUE(pluginNameLess("alpha", "Beta"));
    EXPECT_FALSE(pluginNameLess("Clock", "clock"));
    EXPECT_FALSE(pluginNameLess("clock", "Clock"));
    // A decomposed é equals the composed one.
    EXPECT_FALSE(pluginNameLess("e\u0301", "\u00E9"));
    EXPECT_FALSE(pluginNameLess("\u00E9", "e\u0301"));
    // Above U+FFFF, code-point order (UTF-16 order would put U+1F600 before U+FF21).
    EXPECT_TRUE(pluginNameLess("\uFF21", "\U0001F600"));
}
