#include "App/TaskBarListing.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "Platform/TaskBarPresence.h"

namespace {
bool isNormalWindow(const QWidget* widget) { return widget->isWindow() && widget->windowType() == Qt::Window; }
}  // namespace

TaskBarListing::TaskBarListing() { QApplication::instance()->installEventFilter(this); }

void TaskBarListing::setListed(bool listed) {
    listed_ = listed;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (isNormalWindow(window) && window->isVisible()) setListedInTaskBar(window->windowHandle(), listed);
    }
}

bool TaskBarListing::eventFilter(QObject* watched, QEvent* event) {
    // A widget's show event comes before its window is mapped, so the hints go with it.
    if (event->type() == QEvent::Show && !listed_) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && isNormalWindow(widget)) setListedInTaskBar(widget->windowHandle(), false);
    }
    return QObject::eventFilter(watched, event);
}
