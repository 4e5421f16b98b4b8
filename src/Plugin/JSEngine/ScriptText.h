#pragma once
// Reads a script or JSON file as text: UTF-8 unless a byte-order mark says otherwise.
#include <QString>
#include <optional>

// Nothing when the file cannot be read; `errorText` then says why.
std::optional<QString> readScriptText(const QString& path, QString* errorText = nullptr);
