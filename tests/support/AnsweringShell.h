#pragma once
// A shell that answers every alert as told, later on the main thread as a
// window would, and records what was shown.
#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <functional>

#include "Service/VxAppShell.h"

class AnsweringShell : public VxAppShell {
  public:
    bool confirms = true;
    // Called as each alert shows, before it is answered.
    std::function<void()> onShown;
    QList<AlertRequest> alerts;
    QStringList settingsShown;
    // The window commands in their order: "mini shown", "mini hidden", "settings IDENTIFIER".
    QStringList windowSteps;
    QStringList toasts;
    void showAlert(AlertRequest request) override {
        alerts.append(request);
        if (onShown) onShown();
        QMetaObject::invokeMethod(
            qApp,
            [this, request] {
                if (confirms && request.onConfirmed) request.onConfirmed();
                if (!confirms && request.onCancelled) request.onCancelled();
            },
            Qt::QueuedConnection);
    }
    void showPluginSettings(const QString& identifier) override {
        settingsShown.append(identifier);
        windowSteps.append(QStringLiteral("settings ") + identifier);
    }
    void showToast(const QString& text) override { toasts.append(text); }
    void showMiniWindow() override { windowSteps.append(QStringLiteral("mini shown")); }
    void hideMiniWindow() override { windowSteps.append(QStringLiteral("mini hidden")); }
    QStringList titles() const {
        QStringList result;
        for (const AlertRequest& alert : alerts) result.append(alert.title);
        return result;
    }
};
