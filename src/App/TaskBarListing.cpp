#include "App/TaskBarListing.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "Platform/TaskBarPresence.h"

namespace {
// Windows and dialogs (alerts, file choosers) follow the rule; panels, menus and tips
// never appear in task bars anyway.
bool followsTheRule(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}
}  // namespace

TaskBarListing::TaskBarListing() { QApplication::instance()->installEventFilter(this); }

void TaskBarListing::setListed(bool listed) {
    listed_ = listed;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (followsTheRule(window) && window->isVisible()) setListedInTaskBar(window->windowHandle(), listed);
    }
}

bool TaskBarListing::eventFilter(QObject* watched, QEvent* event) {
    // A widget's show event comes before its window is mapped, so the hints go with it.
    if (event->type() == QEvent::Show && !listed_) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && followsTheRule(widget)) setListedInTaskBar(widget->windowHandle(), false);
    }
    return QObject::eventFilter(watched, event);
}
