#pragma once
// A dock's side of the launcher-entry signal: keeps every update it hears.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <utility>

class LauncherEntryListener : public QObject {
    Q_OBJECT
  public:
    explicit LauncherEntryListener(const QDBusConnection& bus);

    bool connected() const { return connected_; }
    // The application URI and properties of each update, in order.
    QList<std::pair<QString, QVariantMap>> updates;

  private slots:
    void onUpdate(const QDBusMessage& message);

  private:
    bool connected_ = false;
};
