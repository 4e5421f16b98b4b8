#pragma once
// Owns every global hot key of the process, by identifier: the application's
// show/hide key of the mini window and its clipboard-history key, which follow
// the stored choices, and the keys that plugin scripts bind. Callable from any
// thread; key handlers run on the main thread.
#include <QMap>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "Platform/HotKeyRegistry.h"
#include "Service/HotKeyChoices.h"
#include "Util/Rx/Disposable.h"
#include "Util/Rx/Relay.h"
#include "Util/UserDefaults.h"

// Where an application key stands: no key chosen, the key held, or the key refused
// by the desktop (the choice stays stored either way).
enum class AppKeyState { disabled, held, refused };

class HotKeyService {
  public:
    struct Dependencies {
        std::unique_ptr<HotKeyRegistry> registry;  // where keys are grabbed
        UserDefaults& defaults;                    // the stored choices of the application keys
    };

    // What the application keys do. The application layer sets them; the two
    // toggles run on the main thread, `sendEvent` on the registering thread too.
    struct Actions {
        std::function<void()> toggleMiniWindow;
        std::function<void()> toggleMiniWithPasteHistory;
        // Sends a usage event by name with its properties.
        std::function<void(const QString& name, const QMap<QString, QString>& properties)> sendEvent;
        // An application key the desktop refused: the user must learn of it. Told once per
        // key and refusal, remembered in the settings across launches: again only for other
        // keys, or once the key was held or unset in between.
        std::function<void(const KeyCombination& keys)> appKeyRefused;
    };

    static constexpr QLatin1StringView toggleTavoIdentifier{"global.toogleTavo"};
    static constexpr QLatin1StringView pasteHistoryIdentifier{"global.togglePasteHistory"};

    // Each application key's state after its latest registration, on the registering thread.
    rx::Relay<AppKeyState> toggleKeyState{AppKeyState::disabled};
    rx::Relay<AppKeyState> pasteHistoryKeyState{AppKeyState::disabled};

    // Made by the wiring on first use with this session's registry and the settings; never released.
    static HotKeyService& shared();

    explicit HotKeyService(Dependencies dependencies);
    ~HotKeyService();
    HotKeyService(const HotKeyService&) = delete;
    HotKeyService& operator=(const HotKeyService&) = delete;

    void setActions(Actions actions);

    // Follows both stored choices; both application keys are registered when it returns.
    // A repeated call replaces the earlier observations.
    void installGlobalToggleHotkeyObserver();

    // False, storing nothing, when the registry refuses the key (taken identifier or keys).
    bool registerHotKey(const QString& identifier, const KeyCombination& keyCombo, HotKeyRegistry::Handler handler);
    void unregisterHotKey(const QString& identifier);
    // Has the registry ask for its key listeners again (see `HotKeyRegistry`).
    void reinstallKeyListeners() { dependencies_.registry->reinstallKeyListeners(); }

    // Whether the key registered under the identifier is held now; menus name a key only then.
    bool holds(const QString& identifier);
    // Where the application keys' choices are stored.
    const UserDefaults& userDefaults() const { return dependencies_.defaults; }

    void registerGlobalToggleHotkey(TavoAppHotKey hotkey);
    void registerGlobalPasteHistoryHotkey(PasteHistoryHotKey hotkey);

    // Store a choice picked in the preferences; the observation then registers it.
    void saveGlobalToggle(TavoAppHotKey hotkey);
    void saveGlobalPasteHistory(PasteHistoryHotKey hotkey);

  private:
    struct AppKey;
    class SharedActions;
    static const AppKey kToggleKey;
    static const AppKey kPasteHistoryKey;

    void registerAppHotKey(const AppKey& key, const std::optional<KeyCombination>& combination);
    // Stores the keys last told refused, or forgets them (nothing).
    void rememberRefusalTold(const AppKey& key, const std::optional<QString>& keys);
    template <typename Choice>
    rx::Disposable observeChoice(void (HotKeyService::*registerChoice)(Choice));
    template <typename Choice>
    void saveChoice(Choice hotkey, const char* logPrefix, const char* event);

    Dependencies dependencies_;
    // Shared with the key handlers, which may still be queued when a service goes.
    std::shared_ptr<SharedActions> actions_;
    // Guards hotkeys_ and the two subscriptions. Recursive: observing a choice registers
    // its key at once (the setting replays its value), which locks again.
    std::recursive_mutex lock_;
    std::map<QString, KeyCombination> hotkeys_;
    rx::Disposable globalToggleSub_;
    rx::Disposable pasteHistorySub_;
};

// The stored choice of an application key while the service holds its key; none
// while the desktop refuses it, so no menu names a key that does nothing.
template <typename Choice>
std::optional<Choice> heldHotKeyChoice(HotKeyService& service) {
    const QString identifier = std::is_same_v<Choice, TavoAppHotKey> ? QString(HotKeyService::toggleTavoIdentifier)
                                                                     : QString(HotKeyService::pasteHistoryIdentifier);
    return service.holds(identifier) ? currentHotKeyChoice<Choice>(service.userDefaults()) : std::nullopt;
}

// The state of the application key a choice type belongs to.
template <typename Choice>
rx::Relay<AppKeyState>& appKeyState(HotKeyService& service) {
    if constexpr (std::is_same_v<Choice, TavoAppHotKey>) {
        return service.toggleKeyState;
    } else {
        return service.pasteHistoryKeyState;
    }
}

// Stores a choice picked in the preferences through the save of its key.
template <typename Choice>
void saveHotKeyChoice(Choice choice, HotKeyService& service) {
    if constexpr (std::is_same_v<Choice, TavoAppHotKey>) {
        service.saveGlobalToggle(choice);
    } else {
        service.saveGlobalPasteHistory(choice);
    }
}
