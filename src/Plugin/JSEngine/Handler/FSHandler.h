#pragma once
// The file module: a plugin tests for and reads files inside its own folder.
// Every path goes through the plugin sandbox. Bound as `_fs`.
#include "Plugin/JSEngine/Handler/ServedModule.h"

class ScriptCallback;

class FSHandler final : public ServedModule<FSHandler> {
  public:
    static constexpr const char* kName = "fs";
    // Larger files are refused rather than read into memory whole.
    static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

    using ServedModule::ServedModule;

    static std::span<const HostMethod<FSHandler>> methods();

    // Whether anything (a folder too) exists at the path inside the plugin folder.
    bool existsSync(const QString& path) const;
    // Calls back at once: (null, text) in the named character set, (null,
    // ArrayBuffer) when `encoding` is empty, or (message).
    void readFile(const QString& path, const QString& encoding, const ScriptCallback& callback) const;
};
