#include "UI/VxTableView.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "Util/Log.h"

VxTableView::VxTableView(QWidget* parent) : QTableView(parent) {}

void VxTableView::keyPressEvent(QKeyEvent* event) {
    if (keyDownBlock && keyDownBlock(event)) return;
    QTableView::keyPressEvent(event);
}

void VxTableView::keyReleaseEvent(QKeyEvent* event) {
    if (keyUpBlock && keyUpBlock(event)) return;
    QTableView::keyReleaseEvent(event);
}

void VxTableView::reportRow(QMouseEvent* event, const std::function<void(qint64)>& block) const {
    // Only the primary button clicks a row: a secondary click opens a menu or nothing,
    // and must never act (a clipboard row would paste).
    if (event->button() != Qt::LeftButton) return;
    const int row = rowAt(int(event->position().y()));
    const int rowCount = model() != nullptr ? model()->rowCount(rootIndex()) : 0;
    if (row >= 0 && row < rowCount && block) block(row);
}

void VxTableView::mousePressEvent(QMouseEvent* event) {
    logDebug("mouseDown");
    // Some Qt versions deliver the second press of a double click here, marked, before
    // the double-click event; it is dropped like the double click itself.
    releasingDoubleClick_ = event->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
    if (releasingDoubleClick_) return;
    reportRow(event, rowGotMouseDownBlock);
    QTableView::mousePressEvent(event);
}

void VxTableView::mouseReleaseEvent(QMouseEvent* event) {
    logDebug("mouseUp");
    if (releasingDoubleClick_) {
        releasingDoubleClick_ = false;
        return;
    }
    reportRow(event, rowGotMouseUpBlock);
    QTableView::mouseReleaseEvent(event);
}

// The second click of a double click is dropped whole, with its release: no row callback,
// no selection change, no editing, no activation.
void VxTableView::mouseDoubleClickEvent(QMouseEvent*) {
    logDebug("mouseDown");
    releasingDoubleClick_ = true;
}

void VxTableView::enterEvent(QEnterEvent* event) {
    logVerbose("mouseEntered");
    QTableView::enterEvent(event);
}

void VxTableView::leaveEvent(QEvent* event) {
    logVerbose("mouseExited");
    QTableView::leaveEvent(event);
}

// The drag runs its own event loop until the drop, so this returns once it has ended.
void VxTableView::startDrag(Qt::DropActions supportedActions) {
    if (draggingSessionWillBegin) draggingSessionWillBegin(QCursor::pos());
    QTableView::startDrag(supportedActions);
    if (draggingSessionEnded) draggingSessionEnded(QCursor::pos());
}

std::optional<std::pair<int, int>> VxTableView::visibleRowRange(int count) const {
    const int viewportHeight = viewport()->height();
    if (count <= 0 || viewportHeight <= 0) return std::nullopt;
    const int first = std::max(0, rowAt(0));
    const int lastShown = rowAt(viewportHeight - 1);
    return std::pair{first, lastShown < 0 ? count - 1 : std::min(lastShown, count - 1)};
}
