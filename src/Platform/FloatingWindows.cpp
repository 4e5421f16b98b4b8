#include "Platform/FloatingWindows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "Platform/WindowStates.h"

namespace {

constexpr std::array<const char*, 2> kAbove{"_NET_WM_STATE_ABOVE", nullptr};

// The windows stepped down, until the user is back: clicks or types in one of them (the
// application may never have lost the focus), or, by the trigger the owner adds, the
// application is activated again or the window in front goes.
class LoweredWindows : public QObject {
  public:
    using QObject::QObject;

    void lower(QWindow* window) {
        if (windows_.contains(window)) return;
        changeWindowStates(window, false, kAbove);
        window->installEventFilter(this);
        windows_.append(window);
    }

    void floatAgain() {
        // A window hidden meanwhile floats again when shown: its own flags still say so.
        for (const QPointer<QWindow>& window : std::exchange(windows_, {})) {
            if (window == nullptr) continue;
            window->removeEventFilter(this);
            if (window->isVisible()) changeWindowStates(window, true, kAbove);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) floatAgain();
        return QObject::eventFilter(watched, event);
    }

  private:
    QList<QPointer<QWindow>> windows_;
};

QGuiApplication* application() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

void lowerShownFloatingWindows(LoweredWindows& lowered, const QWindow* besides) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window != besides && window->isVisible() && window->flags().testFlag(Qt::WindowStaysOnTopHint)) {
            lowered.lower(window);
        }
    }
}

}  // namespace

void lowerFloatingWindowsUntilActive() {
    QGuiApplication* app = application();
    if (app == nullptr) return;
    static auto* lowered = [app] {  // goes with the application
        auto* made = new LoweredWindows(app);
        QObject::connect(app, &QGuiApplication::applicationStateChanged, made, [made](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) made->floatAgain();
        });
        return made;
    }();
    lowerShownFloatingWindows(*lowered, nullptr);
}

void lowerFloatingWindowsBelow(QWindow* front) {
    if (front == nullptr || application() == nullptr) return;
    // One set per window in front, gone with it.
    static const QString name = QStringLiteral("loweredBelow");
    auto* lowered = static_cast<LoweredWindows*>(front->findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    if (lowered == nullptr) {
        lowered = new LoweredWindows(front);
        lowered->setObjectName(name);
        QObject::connect(front, &QWindow::visibleChanged, lowered, [lowered](bool visible) {
            if (!visible) lowered->floatAgain();
        });
        QObject::connect(front, &QObject::destroyed, lowered, &LoweredWindows::floatAgain);
    }
    lowerShownFloatingWindows(*lowered, front);
}
