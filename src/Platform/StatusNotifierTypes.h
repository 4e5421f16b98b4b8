#pragma once
// Names and wire types of the status-notifier protocol that panels speak over D-Bus.
#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

namespace sni {

inline const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
inline const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
inline const QString kWatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
inline const QString kItemPath = QStringLiteral("/StatusNotifierItem");
inline const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
// The item has no exported menu; it opens its own on ContextMenu.
inline const QString kNoMenuPath = QStringLiteral("/NO_DBUSMENU");

// One image as the panel reads it: width, height and ARGB32 pixels in network byte order.
struct Pixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    bool operator==(const Pixmap&) const = default;
};
using Pixmaps = QList<Pixmap>;

struct ToolTip {
    QString iconName;
    Pixmaps pixmaps;
    QString title;
    QString description;
};

// The images in the panel's format; null images give no pixmap.
Pixmaps pixmapsFromImages(const QList<QImage>& images);

// Makes the wire types known to QtDBus; safe to call more than once.
void registerTypes();

}  // namespace sni

QDBusArgument& operator<<(QDBusArgument& argument, const sni::Pixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, sni::Pixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const sni::ToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, sni::ToolTip& toolTip);

Q_DECLARE_METATYPE(sni::Pixmap)
Q_DECLARE_METATYPE(sni::ToolTip)
