/*
 * Passes property reads on to the item and turns a panel's click calls into the item's own
 * signals, keeping no values itself.
 */
#include "Platform/StatusNotifierItemAdaptor.h"

#include "Platform/StatusNotifierItem.h"

// The item is also the QObject parent: Qt finds adaptors among the exported object's children, and
// the adaptor is deleted with it.
StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem* item)
    : QDBusAbstractAdaptor(item), item_(item) {}

QString StatusNotifierItemAdaptor::id() const { return item_->identifier(); }
QString StatusNotifierItemAdaptor::title() const { return item_->title(); }
sni::Pixmaps StatusNotifierItemAdaptor::iconPixmap() const { return item_->pixmaps(); }
sni::ToolTip StatusNotifierItemAdaptor::toolTip() const { return item_->toolTip(); }
QString StatusNotifierItemAdaptor::label() const { return item_->label(); }
QDBusObjectPath StatusNotifierItemAdaptor::menu() const { return QDBusObjectPath(item_->menuPath()); }

void StatusNotifierItemAdaptor::Activate(int x, int y) { emit item_->activated(QPoint(x, y)); }
void StatusNotifierItemAdaptor::ContextMenu(int x, int y) { emit item_->contextMenuRequested(QPoint(x, y)); }
// Secondary activation and scrolling are accepted but have no effect.
void StatusNotifierItemAdaptor::SecondaryActivate(int, int) {}
void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}
