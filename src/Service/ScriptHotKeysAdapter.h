#pragma once
// Lets the engine registry bind scripts' keys through the hot-key service.
#include "Plugin/JSEngine/ScriptHotKeys.h"

class HotKeyService;

class ScriptHotKeysAdapter final : public ScriptHotKeys {
  public:
    // The service must outlive the adapter.
    explicit ScriptHotKeysAdapter(HotKeyService& service) : service_(service) {}

    bool registerHotKey(const ScriptKeyCombo& combo, const QString& identifier, std::function<void()> onPress) override;
    void unregisterHotKey(const QString& identifier) override;

  private:
    HotKeyService& service_;
};
