/*
 * Decides whether a widget may take the keyboard focus, by the window it belongs to and by its
 * chain of parents. The panel's own widgets and those of the active window pass; others are
 * refused only inside a marked popover page.
 */
#include "UI/VxPanel.h"

#include <QApplication>

VxPanel::VxPanel(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

namespace {

bool liesInPopoverPage(const QWidget* view) {
    for (const QWidget* current = view; current != nullptr; current = current->parentWidget()) {
        if (dynamic_cast<const PopoverFirstResponderStealingSuppression*>(current) != nullptr) return true;
    }
    return false;
}

bool giveFocus(QWidget* responder) {
    responder->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace

bool VxPanel::makeFirstResponder(QWidget* responder) {
    if (responder == nullptr) {
        // Only this panel's focus widget is cleared, and having none still counts as success.
        if (QWidget* focused = focusWidget()) focused->clearFocus();
        return true;
    }
    QWidget* owner = responder->window();
    if (responder == focusWidget() || owner == this) return giveFocus(responder);
    // The user works in the other window: its own views may take the focus.
    if (QApplication::activeWindow() == owner) return giveFocus(responder);
    if (liesInPopoverPage(responder)) return false;
    return giveFocus(responder);
}
