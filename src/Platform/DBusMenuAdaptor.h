#pragma once
// The menu's face on the bus: the calls a panel makes to read, open and click
// it, and the signals that tell it of a new build. Unknown entries are answered
// with an error, as the protocol asks.
#include <QDBusAbstractAdaptor>
#include <QDBusVariant>

#include "Platform/DBusMenuTypes.h"

class DBusMenuExporter;

class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

  public:
    explicit DBusMenuAdaptor(DBusMenuExporter* exporter);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

  public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, dbusmenu::LayoutItem& layout);
    dbusmenu::ItemPropertiesList GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const dbusmenu::EventList& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

  signals:
    void ItemsPropertiesUpdated(const dbusmenu::ItemPropertiesList& updatedProps,
                                const dbusmenu::ItemPropertyNamesList& removedProps);
    void LayoutUpdated(uint revision, int parent);

  private:
    // Answers the call with an error naming the unknown entry.
    void refuse(int id);
    void refuse(const QString& message);

    DBusMenuExporter* exporter_;
};
