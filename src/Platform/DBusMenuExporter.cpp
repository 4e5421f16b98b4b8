/*
 * Keeps one build of the menu, made from the source on demand, and replaces it when the panel is
 * about to show the root. The new build is compared with the last, and the difference goes out as
 * a signal.
 */
#include "Platform/DBusMenuExporter.h"

#include <QTimer>

DBusMenuExporter::DBusMenuExporter(MenuSource source, QObject* parent)
    : QObject(parent), source_(std::move(source)), keyNames_(panelKeyNames()) {}

const DBusMenuLayout& DBusMenuExporter::layout() {
    if (!layout_) layout_.emplace(source_(), keyNames_);
    return *layout_;
}

bool DBusMenuExporter::aboutToShow(int id) {
    if (id != 0) return false;
    // Precedes the rebuild, so what a directly connected slot changes can still reach the new
    // build.
    emit opening();
    return rebuild();
}

bool DBusMenuExporter::rebuild() {
    // Without an earlier build there is nothing to compare: true, but no signal.
    if (!layout_) {
        layout_.emplace(source_(), keyNames_);
        return true;
    }
    const DBusMenuLayout before = std::move(*layout_);
    layout_.emplace(source_(), keyNames_);
    if (!layout_->sameShape(before)) {
        // Only a change of shape raises the revision; changed properties leave it as it is.
        emit layoutUpdated(++revision_, 0);
        return true;
    }
    dbusmenu::ItemPropertiesList updated;
    dbusmenu::ItemPropertyNamesList removed;
    layout_->propertyChanges(before, updated, removed);
    if (updated.isEmpty() && removed.isEmpty()) return false;
    emit propertiesUpdated(updated, removed);
    return true;
}

void DBusMenuExporter::event(int id, const QString& eventId) {
    if (eventId != QLatin1String("clicked")) return;
    // Later, so that the panel has its answer before the action opens a dialog or quits.
    if (std::function<void()> action = layout().action(id)) QTimer::singleShot(0, this, std::move(action));
}
