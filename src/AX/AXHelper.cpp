/*
 * The timer drives everything after launch: each tick asks the session anew, passes a changed
 * answer on through axEnabled, and at the first complete answer stops the timer, drops the window
 * and sets the hot keys up again. From then on nothing is polled, so a later loss goes unnoticed
 * until the poll is started again.
 */
#include "AX/AXHelper.h"

#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {
QString trueOrFalse(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

AXHelper::AXHelper(Dependencies dependencies) : dependencies_(dependencies) {
    timer_.setInterval(kPollIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &AXHelper::pollTick);
}

AXHelper::~AXHelper() = default;

void AXHelper::setup() {
    logInfo(QStringLiteral("AXHelper setup"));
    const bool trusted = dependencies_.capabilities.support().trusted();
    logInfo(QStringLiteral("accessibilityEnabled: ") + trueOrFalse(trusted));
    trackEvent(VxEvent::accessiblityEnabled, {{QStringLiteral("state"), trueOrFalse(trusted)}});
    axEnabled.accept(trusted);
    if (trusted) return;
    trackEvent(VxEvent::authorizeTavo, {{QStringLiteral("from"), QStringLiteral("appLaunch")}});
    // The poll starts only with the window. If support turns up after 1 s, the window still
    // appears at 1.4 s and the first tick, a second later, closes it. `this` as context cancels
    // the call if the helper is destroyed first.
    QTimer::singleShot(kShowWindowDelayMs, this, &AXHelper::showAuthWindow);
}

void AXHelper::showAuthWindow() {
    logInfo(QStringLiteral("Will show axWindowController."));
    startObservingEnableState();
    // The earlier window goes with its controller.
    axWindowController_ =
        std::make_unique<AXAuthWindowController>(dependencies_.capabilities, dependencies_.appearance);
    axWindowController_->showWindow();
}

void AXHelper::startObservingEnableState() { timer_.start(); }

void AXHelper::pollTick() {
    const bool trusted = dependencies_.capabilities.support().trusted();
    const QString answer = QStringLiteral("AXIsProcessTrusted(): ") + trueOrFalse(trusted);
    logDebug(answer);
    // Subscribers and the info log hear of changes only; the debug line above is written at every
    // tick.
    if (trusted != axEnabled.value()) {
        logInfo(answer);
        axEnabled.accept(trusted);
    }
    if (!trusted) return;

    logInfo(QStringLiteral("AXIsProcessTrusted enabled, will close axauth window."));
    timer_.stop();
    // Null when the poll was started by startObservingEnableState() without a window.
    if (axWindowController_ != nullptr) {
        axWindowController_->close();
        axWindowController_.reset();
    }
    logInfo(QStringLiteral("axWindowController closed."));
    setupHotKeysAgain();
}

void AXHelper::setupHotKeysAgain() {
    HotKeyService& hotKeys = dependencies_.hotKeys;
    const std::optional<TavoAppHotKey> choice = currentHotKeyChoice<TavoAppHotKey>(hotKeys.userDefaults());
    // Without a choice the key listeners are not reinstalled either.
    if (!choice) {
        logInfo(QStringLiteral("No global toggle hotkey to setup."));
        return;
    }
    logInfo(QStringLiteral("Setup global toggle hotkey: ") + caseName(*choice));
    // The key listeners can only be had once the session offers them.
    hotKeys.reinstallKeyListeners();
    hotKeys.installGlobalToggleHotkeyObserver();
}
