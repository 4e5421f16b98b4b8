#pragma once
// What a child-process plugin printed: one JSON object that may carry an error
// text, dock, menu-bar and mini-window data and a free context text.
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "Plugin/SurfaceData/DockData.h"
#include "Plugin/SurfaceData/MenuBarData.h"
#include "Plugin/SurfaceData/MiniWinData.h"
#include "Util/Rx/Observable.h"

struct Output {
    std::optional<QString> error;
    std::optional<SurfaceData::DockData> dockData;        // JSON "dock"
    std::optional<SurfaceData::MenuBarData> menuBarData;  // JSON "menuBar"
    std::optional<SurfaceData::MiniWinData> miniWinData;  // JSON "mainWindow"
    std::optional<QString> context;
    std::optional<QString> rawStdOut;  // the printed text, set by decodeScriptResult

    // Any object builds one; nothing for a value that is no object.
    static std::optional<Output> fromJSON(const nlohmann::json& object);
};

// Turns one run's standard output into an Output: empty output gives an Output
// with nothing set; otherwise the text must be a JSON object. Fails with
// VxError::script when there was no output at all and VxError::app when the text
// is no JSON object. Logs under the plugin's identifier; delivers at once.
rx::Observable<Output> decodeScriptResult(const std::optional<QString>& stdOut, const QString& identifier);
