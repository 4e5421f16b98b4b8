/*
 * Passes scripts' key bindings on to the hot-key service, converting the combination to the
 * service's form and returning its answer unchanged.
 */
#include "Service/ScriptHotKeysAdapter.h"

#include "Service/HotKeyScriptCombo.h"
#include "Service/HotKeyService.h"

bool ScriptHotKeysAdapter::registerHotKey(const ScriptKeyCombo& combo, const QString& identifier,
                                          std::function<void()> onPress) {
    return service_.registerHotKey(identifier, keyCombination(combo), std::move(onPress));
}

void ScriptHotKeysAdapter::unregisterHotKey(const QString& identifier) { service_.unregisterHotKey(identifier); }
