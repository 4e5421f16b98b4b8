#include "Mini/MiniWindowController.h"

#include <QApplication>
#include <QWindow>

#include "Mini/MiniMainViewController.h"
#include "Mini/MiniWindow.h"
#include "Popover/VxPopUpWindow.h"
#include "Util/Log.h"
#include "Util/PreferKey.h"
#include "Util/ReportingClient.h"

namespace {

// Menus, tool tips and popovers are transient views, not windows the user closes.
bool isClosingWindow(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || !watched->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
           qobject_cast<const VxPopUpWindow*>(widget) == nullptr;
}

// A window the user works in (the preferences, the console), not the panel (a tool
// window) nor a dialog, menu, tip or popover, which open over the panel or go with it.
bool isWorkWindow(const QWindow* window) { return window != nullptr && window->type() == Qt::Window; }

bool isOpeningWorkWindow(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    return widget->isWindow() && widget->windowType() == Qt::Window;
}

}  // namespace

MiniWindowController::MiniWindowController(std::unique_ptr<VxViewController> content, UserDefaults& settings,
                                           QObject* parent)
    : VxWindowController(std::make_unique<MiniWindow>(), parent) {
    setContentViewController(std::move(content));
    followPinSetting(settings);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MiniWindowController::applicationStateChanged);
    // Opening a window may not give it the keyboard (a window manager may refuse), so
    // both its showing and the keyboard going to it count.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (isWorkWindow(focus)) otherWindowInFront();
    });
}

// The panel goes before its content (the base's order), and its views receive
// events while they are torn down. The main view sees the panel hide while
// everything is whole, then stops watching views that are about to go.
MiniWindowController::~MiniWindowController() {
    qApp->removeEventFilter(this);
    window()->hide();
    if (MiniMainViewController* main = mainViewController()) main->stopWatchingView();
}

void MiniWindowController::followPinSetting(UserDefaults& settings) {
    disposeBag_.add(observePrefer(settings, PreferKey::pinMini).subscribe([this](const QVariant& value) {
        // Anything but a stored true, such as a hand-edited text, leaves the panel unpinned.
        pinned.accept(value.typeId() == QMetaType::Bool && value.toBool());
    }));
}

void MiniWindowController::showWindow() {
    VxWindowController::showWindow();
    trackEvent(VxEvent::miniWinShow);
}

bool MiniWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (isClosingWindow(watched, event)) trackEvent(VxEvent::miniWinClose);
    if (isOpeningWorkWindow(watched, event)) otherWindowInFront();
    return false;
}

void MiniWindowController::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) return;
    trackEvent(VxEvent::appDidResignActive);
    if (MiniMainViewController* main = mainViewController()) main->closeRowPopover();
    if (!pinned.value()) close();
}

void MiniWindowController::otherWindowInFront() {
    if (pinned.value() || !window()->isVisible()) return;
    if (MiniMainViewController* main = mainViewController()) main->closeRowPopover();
    close();
}

void MiniWindowController::selectTab(MiniTabIndex tab) {
    // The tab bar belongs to the main view, which also selects tabs for its own keys.
    if (MiniMainViewController* main = mainViewController()) {
        main->selectTab(tab);
        return;
    }
    logInfo(QStringLiteral("Select tab: ") + caseName(tab));
}

MiniMainViewController* MiniWindowController::mainViewController() const {
    return qobject_cast<MiniMainViewController*>(contentViewController());
}
