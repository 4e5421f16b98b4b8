/*
 * Lets a plain mouse wheel scroll sideways, while touchpad events go to QScrollArea unchanged.
 */
#include "UI/VxHorizontalScrollView.h"

#include <QWheelEvent>

VxHorizontalScrollView::VxHorizontalScrollView(QWidget* parent) : QScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void VxHorizontalScrollView::wheelEvent(QWheelEvent* event) {
    // A wheel gives angle steps only; touchpads give pixel deltas and scroll phases.
    const bool plainWheel = event->phase() == Qt::NoScrollPhase && event->pixelDelta().isNull();
    if (!plainWheel) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // The vertical step moves to the x axis: an angle of (0, 120) becomes (120, 0).
    QWheelEvent sideways(event->position(), event->globalPosition(), QPoint(), QPoint(event->angleDelta().y(), 0),
                         event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source(),
                         event->pointingDevice());
    QScrollArea::wheelEvent(&sideways);
    // Qt looks at the original event, so the copy's outcome is carried back to decide whether the
    // parent gets it.
    event->setAccepted(sideways.isAccepted());
}
