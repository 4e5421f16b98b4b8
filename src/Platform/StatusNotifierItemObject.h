#pragma once
// The item's object on the bus. It lives on the thread where Qt receives the
// bus's messages, so Qt hands it a panel's calls there without waking the main
// thread: property reads are answered from the item's shared properties, change
// signals go out once the change is in place, and clicks go on to the main
// thread, answered once the owner has them.
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <memory>

#include "Platform/StatusNotifierItemProperties.h"

class StatusNotifierItemObject : public QDBusVirtualObject {
    Q_OBJECT
  public:
    StatusNotifierItemObject(std::shared_ptr<StatusNotifierItemProperties> properties,
                             const QDBusConnection& connection);
    // Deleted on the bus's thread once unregistered.
    ~StatusNotifierItemObject() override;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

  public slots:
    // Sends the change signals due.
    void sendSignals();

  signals:
    // Activate or ContextMenu; the call is answered by whoever takes it.
    void clicked(const QDBusMessage& call);

  private:
    bool answerProperties(const QDBusMessage& message, const QDBusConnection& connection) const;

    const std::shared_ptr<StatusNotifierItemProperties> properties_;
    QDBusConnection connection_;
};
