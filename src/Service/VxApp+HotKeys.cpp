// What the global hot keys reach: the mini window's commands, usage events and scripts.
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Service/HotKeyService.h"
#include "Service/NotificationService.h"
#include "Service/ScriptHotKeysAdapter.h"
#include "Service/VxApp.h"
#include "Util/MainThread.h"
#include "Util/ReportingClient.h"

void VxApp::connectHotKeys() {
    HotKeyService& hotKeys = dependencies_.hotKeys();
    hotKeys.setActions({
        [this] { toggleMiniWindow(); },
        [this] { toggleMiniWithPasteHistory(); },
        [](const QString& name, const QMap<QString, QString>& properties) {
            if (const std::optional<VxEvent> event = enumFromCaseName<VxEvent>(name)) trackEvent(*event, properties);
        },
        // Desktops often hold the default keys themselves; a log line alone leaves the user guessing.
        [this](const KeyCombination& keys) {
            const QString name = keys.shortcutText();
            postToMain([this, name] {
                dependencies_.notifications().postSystemNotification(qtTrId("HotKey-Refused-Title").arg(name),
                                                                     qtTrId("HotKey-Refused-Body").arg(name));
            });
        },
    });
    dependencies_.engines().setHotKeys(std::make_shared<ScriptHotKeysAdapter>(hotKeys));
}
