#pragma once
// The file module: a plugin tests for and reads files inside its own folder.
// Every path goes through the plugin sandbox. Bound as `_fs`.
#include <memory>

#include "Plugin/JSEngine/Handler/ServedModule.h"

class ScriptCallback;

class FSHandler final : public ServedModule<FSHandler> {
  public:
    static constexpr const char* kName = "fs";
    // Larger files are refused rather than read into memory whole.
    static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;
    // Files up to this size are read on the calling thread and answered at once.
    // Larger ones are read, decoded and made into the engine's strings on a thread of
    // their own and answered later through the plugin's call queue, so that the call's
    // time limit pays only for handing the value over; until the script has them they
    // count against the plugin's memory bound.
    static constexpr qint64 kReadAtOnceSize = 1024 * 1024;
    // Larger files are not read as text: the engine copies a text into the script's
    // memory on the calling thread (two bytes a character), and on a loaded machine
    // that took up to 0.2 s for this size but up to 1.2 s for twice as much.
    static constexpr qint64 kMaxTextFileSize = 8 * 1024 * 1024;

    using ServedModule::ServedModule;

    static std::span<const HostMethod<FSHandler>> methods();

    // Whether anything (a folder too) exists at the path inside the plugin folder.
    bool existsSync(const QString& path) const;
    // Calls back with (null, text) in the named character set, (null, ArrayBuffer)
    // when `encoding` is empty, or (message): at once, or later for a file larger
    // than kReadAtOnceSize.
    void readFile(const QString& path, const QString& encoding, const std::shared_ptr<ScriptCallback>& callback) const;
};
