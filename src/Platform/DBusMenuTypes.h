#pragma once
// Names and wire types of the menu interface through which panels show an
// application's menu themselves: entries are numbered, 0 being the root, and
// each carries a map of properties that leaves out the defaults.
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace dbusmenu {

inline const QString kInterface = QStringLiteral("com.canonical.dbusmenu");
inline const QString kPath = QStringLiteral("/MenuBar");

// One entry with the entries below it, as far down as was asked for.
struct LayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<LayoutItem> children;
};

struct ItemProperties {
    int id = 0;
    QVariantMap properties;
};
using ItemPropertiesList = QList<ItemProperties>;

struct ItemPropertyNames {
    int id = 0;
    QStringList names;
};
using ItemPropertyNamesList = QList<ItemPropertyNames>;

struct Event {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using EventList = QList<Event>;

// A key sequence: per key, its modifiers and then the key.
using Shortcut = QList<QStringList>;

// Makes the wire types known to QtDBus; safe to call more than once.
void registerTypes();

}  // namespace dbusmenu

QDBusArgument& operator<<(QDBusArgument& argument, const dbusmenu::LayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, dbusmenu::LayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const dbusmenu::ItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, dbusmenu::ItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const dbusmenu::ItemPropertyNames& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, dbusmenu::ItemPropertyNames& item);
QDBusArgument& operator<<(QDBusArgument& argument, const dbusmenu::Event& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, dbusmenu::Event& event);

Q_DECLARE_METATYPE(dbusmenu::LayoutItem)
Q_DECLARE_METATYPE(dbusmenu::ItemProperties)
Q_DECLARE_METATYPE(dbusmenu::ItemPropertyNames)
Q_DECLARE_METATYPE(dbusmenu::Event)
