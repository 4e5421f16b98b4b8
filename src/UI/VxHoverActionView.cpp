/*
 * Turns the pointer's enter and leave events into true and false on isMouseIn.
 */
#include "UI/VxHoverActionView.h"

VxHoverActionView::VxHoverActionView(QWidget* parent) : VxView(parent) {}

void VxHoverActionView::enterEvent(QEnterEvent*) { isMouseIn.accept(true); }

void VxHoverActionView::leaveEvent(QEvent*) { isMouseIn.accept(false); }
