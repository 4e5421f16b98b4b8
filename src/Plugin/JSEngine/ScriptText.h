#pragma once
// Reads a script or JSON file as text: UTF-8 unless a byte-order mark says otherwise.
// A plugin's file is read only as a regular file within the script limit
// (Util/PluginFile.h); the application's own (":/" resources) as they are.
#include <QString>
#include <optional>

// Nothing when the file cannot be read; `errorText` then says why. `identifier`
// names the plugin in the line logged for a refused file.
std::optional<QString> readScriptText(const QString& path, QString* errorText = nullptr,
                                      const QString& identifier = {});
