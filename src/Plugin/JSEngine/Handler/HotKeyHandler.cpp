/*
 * Binds, unbinds and tries out global keys for a script. Each method first turns the script's
 * value into a KeyCombination and gives up if that fails. Binding and unbinding then go through
 * the engine registry under an id computed from plugin and keys, while the trial uses the hot-key
 * object directly and leaves no binding behind.
 */
#include "Plugin/JSEngine/Handler/HotKeyHandler.h"

#include <QUuid>

#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Service/HotKeyScriptCombo.h"
#include "Util/Log.h"

QString HotKeyHandler::bind(const JSEngine& engine, const QVariant& combo,
                            std::shared_ptr<ScriptCallback> callback) const {
    const std::optional<KeyCombination> combination = keyCombinationFromScript(combo);
    if (!combination) return {};
    // Computed from the plugin identifier and the keys alone, so `unbind` arrives at the same id
    // from an equal combination and the script need not hand the id back.
    const QString eventID = hotKeyEventID(identifier(), *combination);
    const bool registered =
        services().registry().registerHotkeyEvent(scriptKeyCombo(*combination), eventID, engine, std::move(callback));
    return registered ? eventID : QString();
}

void HotKeyHandler::unbind(const JSEngine& engine, const QVariant& combo) const {
    const std::optional<KeyCombination> combination = keyCombinationFromScript(combo);
    if (!combination) {
        logError(QStringLiteral("Invalid key combo."));
        return;
    }
    services().registry().unregisterHotkeyEvent(hotKeyEventID(identifier(), *combination), engine);
}

bool HotKeyHandler::assignable(const QVariant& combo) const {
    const std::optional<KeyCombination> combination = keyCombinationFromScript(combo);
    if (!combination) return false;
    const auto hotKeys = services().registry().hotKeys();
    // The desktop's own shortcuts are grabs of other programs, so a trial
    // registration finds them along with everything else that holds the keys.
    const QString trialID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A null `hotKeys` is tested first, so it is never dereferenced and counts as keys that are
    // not free. The random id keeps the trial apart from ids made for real bindings, and the empty
    // function means a press during the trial does nothing.
    if (!hotKeys || !hotKeys->registerHotKey(scriptKeyCombo(*combination), trialID, [] {})) {
        pluginWarning(QStringLiteral("Taken by system"), identifier());
        return false;
    }
    // Reached only after the trial registration succeeded; without this release the trial itself
    // would go on holding the keys.
    hotKeys->unregisterHotKey(trialID);
    return true;
}

std::span<const HostMethod<HotKeyHandler>> HotKeyHandler::methods() {
    static const HostMethod<HotKeyHandler> table[] = {
        {"_bind",
         [](HotKeyHandler& self, ScriptCall& call) {
             const auto engine = self.engine();
             // Without a function to call there is nothing to bind: the script gets the empty text
             // that also stands for a failed binding, and the combination is not read.
             if (!engine || call.isAbsent(1)) return call.value(QString());
             const QVariant combo = call.variant(0);
             if (call.threw()) return call.undefined();
             return call.value(self.bind(*engine, combo, call.callback(1, engine)));
         }},
        {"_unbind",
         [](HotKeyHandler& self, ScriptCall& call) {
             const auto engine = self.engine();
             if (!engine) return call.undefined();
             const QVariant combo = call.variant(0);
             if (!call.threw()) self.unbind(*engine, combo);
             return call.undefined();
         }},
        {"_assignable",
         [](HotKeyHandler& self, ScriptCall& call) {
             const QVariant combo = call.variant(0);
             return call.threw() ? call.undefined() : call.value(self.assignable(combo));
         }},
    };
    return table;
}
