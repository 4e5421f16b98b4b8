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
    void showPluginSettings(const QString& identifier) override { settingsShown.append(identifier); }
    void showToast(const QString& text) override { toasts.append(text); }
    void showMiniWindow() override {}
    QStringList titles() const {
        QStringList result;
        for (const AlertRequest& alert : alerts) result.append(alert.title);
        return result;
    }
};
