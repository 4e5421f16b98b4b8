#pragma once
// The hot-key module: a plugin binds global keys to script functions, removes
// them and asks whether a key is free. Bindings live in the engine registry
// under an event id made from the plugin and the keys, so they end with the
// plugin's engine.
#include <QVariant>

#include "Plugin/JSEngine/Handler/ServedModule.h"

class ScriptCallback;

class HotKeyHandler final : public ServedModule<HotKeyHandler> {
  public:
    static constexpr const char* kName = "hotkey";

    using ServedModule::ServedModule;

    static std::span<const HostMethod<HotKeyHandler>> methods();

    // `combo` is {keyCode, modifiers}. The event id of the bound keys, or an
    // empty text when the combination is unreadable or the keys are taken.
    QString bind(const JSEngine& engine, const QVariant& combo, std::shared_ptr<ScriptCallback> callback) const;
    void unbind(const JSEngine& engine, const QVariant& combo) const;
    // Free keys: a trial registration succeeds and is released at once.
    bool assignable(const QVariant& combo) const;
};
