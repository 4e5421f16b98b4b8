/*
 * Registers global hot keys and keeps the application's own two in step with their stored choices.
 * installGlobalToggleHotkeyObserver follows both defaults; each choice passes through
 * registerAppHotKey, which drops the old key, tries the new one and publishes the outcome in that
 * key's state relay. The save methods only write the default, and the observer does the rest.
 * hotkeys_ records what is registered and is guarded by lock_, while the actions have a lock of
 * their own.
 */
#include "Service/HotKeyService.h"

#include "Util/Log.h"

// The texts, usage events and action of one application key.
struct HotKeyService::AppKey {
    QLatin1StringView identifier;
    const char* disabledLog;
    const char* willRegisterLog;
    const char* registeredLog;
    const char* failedEvent;
    const char* failedLog;
    const char* firedLog;
    const char* firedEvent;
    // The settings key of the keys last told refused, so a refusal is told once.
    const char* refusalToldKey;
    // Pointers to members let registerAppHotKey serve both keys with the same code.
    std::function<void()> Actions::*action;
    rx::Relay<AppKeyState> HotKeyService::*state;
};

// Held by shared pointer, since key handlers keep it and may run after the service is gone. The
// handlers look actions up at each press, so a later setActions also reaches keys already
// registered.
class HotKeyService::SharedActions {
  public:
    void set(Actions actions) {
        std::lock_guard lock(mutex_);
        actions_ = std::move(actions);
    }
    // Returns a copy, so that an action runs without the lock and may itself replace the actions.
    Actions get() const {
        std::lock_guard lock(mutex_);
        return actions_;
    }
    void sendEvent(const char* name, const QMap<QString, QString>& properties = {}) const {
        if (const auto send = get().sendEvent) send(QString::fromLatin1(name), properties);
    }

  private:
    mutable std::mutex mutex_;
    Actions actions_;
};

// The values follow the order of AppKey's fields; two swapped texts would still compile.
const HotKeyService::AppKey HotKeyService::kToggleKey{
    HotKeyService::toggleTavoIdentifier,
    "Global toggle hotkey disabled.",
    "Will register global toggle hotkey: ",
    "Global toggle registered.",
    "failedToRegisterToggleHotKey",
    "Failed to register global toggle hot key.",
    "Global toggle hotkey fired.",
    "toggleWithHotKey",
    "toggleAppRefusalTold",
    &HotKeyService::Actions::toggleMiniWindow,
    &HotKeyService::toggleKeyState,
};

const HotKeyService::AppKey HotKeyService::kPasteHistoryKey{
    HotKeyService::pasteHistoryIdentifier,
    "Global paste history hotkey disabled.",
    "Will register global paste history hotkey: ",
    "Global paste history registered.",
    "failedToRegisterPasteHistoryHotKey",
    "Failed to register global paste history hot key.",
    "Global paste history hotkey fired.",
    "pasteHistoryWithHotKey",
    "togglePasteHistoryRefusalTold",
    &HotKeyService::Actions::toggleMiniWithPasteHistory,
    &HotKeyService::pasteHistoryKeyState,
};

HotKeyService::HotKeyService(Dependencies dependencies)
    : dependencies_(std::move(dependencies)), actions_(std::make_shared<SharedActions>()) {}

// The subscriptions hold a bare `this`, so they have to end before the members go.
HotKeyService::~HotKeyService() {
    globalToggleSub_.dispose();
    pasteHistorySub_.dispose();
}

// Belongs before the observers are installed: a refusal is recorded as told even when no
// appKeyRefused is set.
void HotKeyService::setActions(Actions actions) { actions_->set(std::move(actions)); }

void HotKeyService::installGlobalToggleHotkeyObserver() {
    logInfo(QStringLiteral("installGlobalHotkeyObserver"));
    std::lock_guard lock(lock_);
    // Old subscriptions end first, so that a second call does not leave two observers registering
    // the same key.
    globalToggleSub_.dispose();
    pasteHistorySub_.dispose();
    globalToggleSub_ = observeChoice<TavoAppHotKey>(&HotKeyService::registerGlobalToggleHotkey);
    pasteHistorySub_ = observeChoice<PasteHistoryHotKey>(&HotKeyService::registerGlobalPasteHistoryHotkey);
}

template <typename Choice>
rx::Disposable HotKeyService::observeChoice(void (HotKeyService::*registerChoice)(Choice)) {
    // No stored integer, or one outside the table, means the usual key.
    return dependencies_.defaults.observe(rawValue(HotKeyChoiceTable<Choice>::defaultsKey))
        .map([](const QVariant& stored) {
            // A stored 0 is a valid choice and keeps the key disabled; a stored 9 is outside the
            // table and gives the fallback.
            return hotKeyChoice<Choice>(stored).value_or(HotKeyChoiceTable<Choice>::fallback);
        })
        .subscribe([this, registerChoice](const Choice& choice) { (this->*registerChoice)(choice); });
}

bool HotKeyService::registerHotKey(const QString& identifier, const KeyCombination& keyCombo,
                                   HotKeyRegistry::Handler handler) {
    // The registry decides first, so a refused key leaves hotkeys_ as it was.
    if (!dependencies_.registry->registerHotKey(identifier, keyCombo, std::move(handler))) return false;
    {
        std::lock_guard lock(lock_);
        hotkeys_.insert_or_assign(identifier, keyCombo);
    }
    logInfo(QStringLiteral("Global hotkey registered. id:") + identifier + " keyCombo: " + keyCombo.description());
    return true;
}

// Works from hotkeys_, so the registry is asked only about identifiers this service registered.
// Takes lock_ itself, also when registerAppHotKey already holds it.
void HotKeyService::unregisterHotKey(const QString& identifier) {
    std::lock_guard lock(lock_);
    const auto found = hotkeys_.find(identifier);
    if (found == hotkeys_.end()) {
        logInfo(QStringLiteral("No hotkey found for ") + identifier);
        return;
    }
    logInfo(QStringLiteral("unregisterHotKey: ") + identifier);
    dependencies_.registry->unregisterHotKey(identifier);
    hotkeys_.erase(found);
}

void HotKeyService::registerGlobalToggleHotkey(TavoAppHotKey hotkey) {
    registerAppHotKey(kToggleKey, keyCombination(hotkey));
}

bool HotKeyService::holds(const QString& identifier) {
    std::lock_guard lock(lock_);
    return hotkeys_.contains(identifier);
}

void HotKeyService::registerGlobalPasteHistoryHotkey(PasteHistoryHotKey hotkey) {
    registerAppHotKey(kPasteHistoryKey, keyCombination(hotkey));
}

// Without a combination the key ends as disabled, otherwise as held or refused. The state is
// published last, when hotkeys_ and the refusal note already match it.
void HotKeyService::registerAppHotKey(const AppKey& key, const std::optional<KeyCombination>& combination) {
    // The previous key goes before the new one is tried, so a refused key leaves none.
    {
        // unregisterHotKey locks again on the same thread, so lock_ has to be a recursive mutex.
        std::lock_guard lock(lock_);
        if (hotkeys_.contains(key.identifier)) unregisterHotKey(key.identifier);
    }
    if (!combination) {
        logInfo(QString::fromLatin1(key.disabledLog));
        rememberRefusalTold(key, std::nullopt);
        (this->*key.state).accept(AppKeyState::disabled);
        return;
    }
    logInfo(QString::fromLatin1(key.willRegisterLog) + combination->description());
    // The handler captures the shared actions instead of `this`, and the key by reference, which
    // needs an AppKey that lives as long as the process, as the two static ones do.
    const bool registered = registerHotKey(key.identifier, *combination, [actions = actions_, &key] {
        logInfo(QString::fromLatin1(key.firedLog));
        // What the user pressed the key for comes first; the usage event is bookkeeping.
        if (const auto action = actions->get().*key.action) action();
        actions->sendEvent(key.firedEvent);
    });
    if (registered) {
        logInfo(QString::fromLatin1(key.registeredLog));
        rememberRefusalTold(key, std::nullopt);
    } else {
        actions_->sendEvent(key.failedEvent);
        logError(QString::fromLatin1(key.failedLog));
        // A desktop that keeps the key (as at every login) hears of it once, not at every launch.
        const QString keys = combination->description();
        // With Option + Space refused and told, the next launch finds the same description and
        // stays silent; a refused Control + Space differs and is told. Success or disabling clears
        // the note, so a later refusal of the same keys is told again.
        if (dependencies_.defaults.object(QString::fromLatin1(key.refusalToldKey)).toString() != keys) {
            if (const auto refused = actions_->get().appKeyRefused) refused(*combination);
            rememberRefusalTold(key, keys);
        }
    }
    (this->*key.state).accept(registered ? AppKeyState::held : AppKeyState::refused);
}

// No keys means that nothing is left to remember, and an empty QVariant replaces the stored
// description.
void HotKeyService::rememberRefusalTold(const AppKey& key, const std::optional<QString>& keys) {
    const QString settingsKey = QString::fromLatin1(key.refusalToldKey);
    // Nothing is written when nothing changes: most launches hold their keys.
    if (!keys && !dependencies_.defaults.contains(settingsKey)) return;
    if (!dependencies_.defaults.set(settingsKey, keys ? QVariant(*keys) : QVariant())) {
        logError(QStringLiteral("The told hot-key refusal could not be saved; it may be told again."));
    }
}

// Registers nothing itself. When the write fails, the error is logged and the key in use is not
// touched here, although the usage event has already been sent.
template <typename Choice>
void HotKeyService::saveChoice(Choice hotkey, const char* logPrefix, const char* event) {
    const QString hotkeyTitle = title(hotkey);
    logInfo(QString::fromLatin1(logPrefix) + hotkeyTitle);
    actions_->sendEvent(event, {{QStringLiteral("hotkey"), hotkeyTitle}});
    if (!dependencies_.defaults.set(rawValue(HotKeyChoiceTable<Choice>::defaultsKey), rawValue(hotkey))) {
        logError(QStringLiteral("The hot key choice could not be saved: ") + hotkeyTitle);
    }
}

void HotKeyService::saveGlobalToggle(TavoAppHotKey hotkey) {
    saveChoice(hotkey, "saveGlobalToggle hotkey: ", "prefSetGlobalToggleHotkey");
}

void HotKeyService::saveGlobalPasteHistory(PasteHistoryHotKey hotkey) {
    saveChoice(hotkey, "saveGlobalPasteHistory hotkey: ", "prefSetGlobalPasteHistoryHotkey");
}
