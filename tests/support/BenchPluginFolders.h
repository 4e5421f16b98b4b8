/*
 * Builds each manifest in memory from its index, hands it to `makePluginFolder` and returns the
 * results in index order, so equal arguments give equal manifests.
 */
#pragma once
// The plugin folders the benchmarks read: `count` plugins with a full manifest
// (description, surfaces, keywords, two settings), an icon and the entry script.
#include <nlohmann/json.hpp>

#include "support/PluginFolders.h"

inline QStringList makeBenchPluginFolders(const QString& parent, int count, const QString& script = "index.js") {
    QStringList folders;
    for (int i = 0; i < count; ++i) {
        const std::string identifier = "com.example.plugin" + std::to_string(i);
        // nlohmann::json makes an object of a brace list only if every element is a pair led by a
        // string, so the two query keywords stay an array.
        const nlohmann::json manifest{
            {"name", "Plugin " + std::to_string(i)},
            {"version", "1.0." + std::to_string(i)},
            {"identifier", identifier},
            {"description", "A plugin made for the benchmark."},
            {"configURL", "https://example.com/" + identifier + "/config.json"},
            {"script", script.toStdString()},
            {"displayOn", {"menubar", "mini", "popover"}},
            {"queryKeywords", {"bench", "plugin"}},
            {"preferences",
             {{{"title", "City"}, {"type", "text"}, {"key", "city"}, {"value", "Bern"}},
              {{"title", "Unit"}, {"type", "popup"}, {"key", "unit"}, {"options", {"C", "F"}}, {"default", 0}}}},
        };
        // The script named in the manifest is also the file asked for here, so the two agree for
        // any `script`.
        folders.append(makePluginFolder(parent, QString::fromStdString(identifier),
                                        QByteArray::fromStdString(manifest.dump()), {script, "icon.png"}));
    }
    return folders;
}
