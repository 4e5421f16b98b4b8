#include "Platform/FloatingWindows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "Platform/WindowStates.h"

namespace {

constexpr std::array<const char*, 2> kAbove{"_NET_WM_STATE_ABOVE", nullptr};

// The windows stepped down, until the user is back: the application is activated, or
// the user clicks or types in one of them (the application may never have lost the focus).
class LoweredWindows : public QObject {
  public:
    explicit LoweredWindows(QGuiApplication* application) : QObject(application) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) floatAgain();
        });
    }

    void lower(QWindow* window) {
        if (windows_.contains(window)) return;
        changeWindowStates(window, false, kAbove);
        window->installEventFilter(this);
        windows_.append(window);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) floatAgain();
        return QObject::eventFilter(watched, event);
    }

  private:
    void floatAgain() {
        // A window hidden meanwhile floats again when shown: its own flags still say so.
        for (const QPointer<QWindow>& window : std::exchange(windows_, {})) {
            if (window == nullptr) continue;
            window->removeEventFilter(this);
            if (window->isVisible()) changeWindowStates(window, true, kAbove);
        }
    }

    QList<QPointer<QWindow>> windows_;
};

}  // namespace

void lowerFloatingWindowsUntilActive() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) return;
    static auto* lowered = new LoweredWindows(application);  // goes with the application
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->flags().testFlag(Qt::WindowStaysOnTopHint)) lowered->lower(window);
    }
}
