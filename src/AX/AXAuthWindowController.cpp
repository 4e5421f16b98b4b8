/*
 * Puts the permission content into a plain widget and fixes the window's size, which must come
 * after the content is set because the height is measured from it.
 */
#include "AX/AXAuthWindowController.h"

AXAuthWindowController::AXAuthWindowController(InputCapabilities& capabilities, std::function<Appearance()> appearance,
                                               QObject* parent)
    : VxWindowController(std::make_unique<QWidget>(), parent) {
    window()->setWindowTitle(qtTrId("AX-Title"));
    setContentViewController(std::make_unique<AXAuthViewController>(capabilities, std::move(appearance)));
    // The texts wrap, so the height follows from the width.
    const QWidget* content = authViewController()->view();
    window()->setFixedSize(
        kWidth, content->hasHeightForWidth() ? content->heightForWidth(kWidth) : content->sizeHint().height());
}

AXAuthViewController* AXAuthWindowController::authViewController() const {
    // The unchecked cast holds because the constructor sets this type and nothing in this class
    // replaces it.
    return static_cast<AXAuthViewController*>(contentViewController());
}
