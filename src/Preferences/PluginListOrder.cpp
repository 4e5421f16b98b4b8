/*
 * Sorts and filters plugin lists. The two ordered lists both go through pluginsGroupedByName and
 * differ only in the test for the first group; a test that always holds leaves plain name order.
 */
#include "Preferences/PluginListOrder.h"

#include <algorithm>

namespace {

// Composing makes a letter with a separate accent equal to its single-character form, so both
// spellings sort alike.
QString comparableName(const QString& name) { return name.toLower().normalized(QString::NormalizationForm_C); }

}  // namespace

bool pluginNameLess(const QString& left, const QString& right) {
    // UTF-16 order differs from code-point order only above U+FFFF; compare code points.
    const QList<uint> a = comparableName(left).toUcs4();
    const QList<uint> b = comparableName(right).toUcs4();
    return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

QList<WPlugin> pluginsGroupedByName(QList<WPlugin> plugins, const std::function<bool(const WPlugin&)>& firstGroup) {
    // Each name is made comparable once, not once per comparison.
    QList<std::pair<QList<uint>, qsizetype>> keys;
    keys.reserve(plugins.size());
    for (qsizetype i = 0; i < plugins.size(); ++i) keys.append({comparableName(plugins[i].name).toUcs4(), i});
    // Only the name is compared, not the index, so stability keeps equal names in input order. For
    // beta (enabled), Alpha (disabled), alpha (enabled) this gives Alpha, alpha, beta, and the
    // partition then gives alpha, beta, Alpha.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_partition(keys.begin(), keys.end(), [&](const auto& key) { return firstGroup(plugins[key.second]); });
    QList<WPlugin> ordered;
    ordered.reserve(plugins.size());
    // Moving empties the source entries, so it must follow the partition, which still reads them.
    for (const auto& key : keys) ordered.append(std::move(plugins[key.second]));
    return ordered;
}

QList<WPlugin> pluginsInListOrder(QList<WPlugin> plugins) {
    return pluginsGroupedByName(std::move(plugins), [](const WPlugin& plugin) { return plugin.enabled; });
}

QList<WPlugin> enabledOnly(const QList<WPlugin>& plugins) {
    QList<WPlugin> enabled;
    for (const WPlugin& plugin : plugins) {
        if (plugin.enabled) enabled.append(plugin);
    }
    return enabled;
}

QList<WPlugin> pluginsByName(QList<WPlugin> plugins) {
    return pluginsGroupedByName(std::move(plugins), [](const WPlugin&) { return true; });
}
