#pragma once
// What an engine needs to know of the plugin it runs.
#include <QString>
#include <cstdint>
#include <optional>

struct JSEngineData {
    QString identifier;
    // The plugin folder the entry script runs from; empty when unknown.
    QString folder;
    // The entry script, relative to the folder.
    QString script = QStringLiteral("index.js");
    bool keepAlive = false;
    // The run request the engine was made for (JSPluginCenter::requestRun); none: it registers unconditionally.
    std::optional<std::uint64_t> runTicket;
};
