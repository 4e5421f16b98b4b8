/*
 * Gives QtDBus the means to send and read the menu's structs: each has a writing and a reading
 * operator, and `registerTypes` makes the types known by signature and partly by name. The two
 * operators of a pair must walk the same fields in the same order, since the bus carries values
 * without field names. Registration has to come before a message that uses these types.
 */
#include "Platform/DBusMenuTypes.h"

#include <QDBusMetaType>

namespace dbusmenu {

// The work sits in the initialiser of a function-local static, so it runs on the first call and
// later calls skip it, also when threads race.
void registerTypes() {
    static const bool registered = [] {
        // The lists go through Qt's own QList operators, which look up the element's signature, so
        // the element types are registered beside them.
        qDBusRegisterMetaType<LayoutItem>();
        qDBusRegisterMetaType<ItemProperties>();
        qDBusRegisterMetaType<ItemPropertiesList>();
        qDBusRegisterMetaType<ItemPropertyNames>();
        qDBusRegisterMetaType<ItemPropertyNamesList>();
        qDBusRegisterMetaType<Event>();
        qDBusRegisterMetaType<EventList>();
        qDBusRegisterMetaType<Shortcut>();
        // The bus finds a signal's or call's types by the names written in its signature.
        qRegisterMetaType<ItemPropertiesList>("dbusmenu::ItemPropertiesList");
        qRegisterMetaType<ItemPropertyNamesList>("dbusmenu::ItemPropertyNamesList");
        qRegisterMetaType<EventList>("dbusmenu::EventList");
        return true;
    }();
    Q_UNUSED(registered);
}

}  // namespace dbusmenu

// The children are variants, each holding a layout item: the protocol's type is recursive.
QDBusArgument& operator<<(QDBusArgument& argument, const dbusmenu::LayoutItem& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    // The element type is named up front, so an entry without children still writes a well-typed
    // empty array; the whole struct has the signature (ia{sv}av).
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const dbusmenu::LayoutItem& child : item.children) argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, dbusmenu::LayoutItem& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    // The target may already hold children, and the loop below appends.
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // A struct inside a received variant is still undecoded; the cast runs this operator
        // again, one level further down.
        item.children.append(qdbus_cast<dbusmenu::LayoutItem>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const dbusmenu::ItemProperties& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, dbusmenu::ItemProperties& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const dbusmenu::ItemPropertyNames& item) {
    argument.beginStructure();
    argument << item.id << item.names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, dbusmenu::ItemPropertyNames& item) {
    argument.beginStructure();
    argument >> item.id >> item.names;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const dbusmenu::Event& event) {
    argument.beginStructure();
    // The wire signature is (isvu), so reordering these fields changes what the peer sees.
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, dbusmenu::Event& event) {
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}
