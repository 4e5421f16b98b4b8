/*
 * Answers the panel's D-Bus calls from the exporter's current layout and passes the exporter's
 * change signals on to the bus. Ids are checked against the layout before an event or an opening
 * reaches the exporter. Calls about a single entry answer an unknown id with an error, while the
 * group calls skip or list such ids.
 */
#include "Platform/DBusMenuAdaptor.h"

#include <QGuiApplication>

#include "Platform/DBusMenuExporter.h"

// The exporter is also the QObject parent and deletes the adaptor, so exporter_ stays valid for
// the adaptor's whole life.
DBusMenuAdaptor::DBusMenuAdaptor(DBusMenuExporter* exporter) : QDBusAbstractAdaptor(exporter), exporter_(exporter) {
    dbusmenu::registerTypes();
    connect(exporter, &DBusMenuExporter::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
    connect(exporter, &DBusMenuExporter::propertiesUpdated, this, &DBusMenuAdaptor::ItemsPropertiesUpdated);
}

QString DBusMenuAdaptor::textDirection() const {
    return QGuiApplication::isRightToLeft() ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

void DBusMenuAdaptor::refuse(int id) { refuse(QStringLiteral("No menu entry %1").arg(id)); }

// An error reply takes the place of the normal one: QtDBus then ignores the slot's return value
// and output parameters, so the slots may return anything after refusing.
void DBusMenuAdaptor::refuse(const QString& message) { exporter_->sendErrorReply(QDBusError::InvalidArgs, message); }

// QtDBus sends the return value first and the reference parameter second, so the panel receives
// the revision, then the layout.
uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                dbusmenu::LayoutItem& layout) {
    if (std::optional<dbusmenu::LayoutItem> found =
            exporter_->layout().layout(parentId, recursionDepth, propertyNames)) {
        layout = std::move(*found);
    } else {
        refuse(parentId);
    }
    return exporter_->revision();
}

dbusmenu::ItemPropertiesList DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids,
                                                                 const QStringList& propertyNames) {
    // An empty `ids` stands for every entry, the root included. The reference holds through the
    // loop because nothing in it rebuilds the menu.
    const DBusMenuLayout& layout = exporter_->layout();
    dbusmenu::ItemPropertiesList found;
    // Unknown entries are left out: a panel may still ask for those of an older build.
    for (const int id : ids.isEmpty() ? layout.ids() : ids) {
        if (layout.contains(id)) found.append({id, layout.properties(id, propertyNames)});
    }
    return found;
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name) {
    const QVariantMap properties = exporter_->layout().properties(id, {name});
    // The map is empty both for an unknown id and for a property the entry lacks; contains() tells
    // which error fits.
    if (!exporter_->layout().contains(id)) {
        refuse(id);
    } else if (properties.isEmpty()) {
        refuse(QStringLiteral("No property %1 on menu entry %2").arg(name).arg(id));
    }
    return QDBusVariant(properties.value(name));
}

void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (!exporter_->layout().contains(id)) {
        refuse(id);
        return;
    }
    exporter_->event(id, eventId);
}

QList<int> DBusMenuAdaptor::EventGroup(const dbusmenu::EventList& events) {
    QList<int> idErrors;
    for (const dbusmenu::Event& event : events) {
        if (exporter_->layout().contains(event.id)) {
            exporter_->event(event.id, event.eventId);
        } else {
            idErrors.append(event.id);
        }
    }
    // A partial failure is a normal reply: if 3 exists and 99 does not, 3 gets its event and 99 is
    // returned. An empty list is no error either.
    if (!events.isEmpty() && idErrors.size() == events.size()) {
        refuse(QStringLiteral("None of the menu entries exists"));
    }
    return idErrors;
}

bool DBusMenuAdaptor::AboutToShow(int id) {
    if (!exporter_->layout().contains(id)) {
        refuse(id);
        return false;
    }
    return exporter_->aboutToShow(id);
}

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    QList<int> updatesNeeded;
    for (const int id : ids) {
        // The layout is fetched anew for each id, since id 0 may rebuild the menu and later ids
        // must be checked against that build.
        if (!exporter_->layout().contains(id)) {
            idErrors.append(id);
        } else if (exporter_->aboutToShow(id)) {
            updatesNeeded.append(id);
        }
    }
    return updatesNeeded;
}
