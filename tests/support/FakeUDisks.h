#pragma once
// UDisks2 stood in for on a test bus: one block device whose file system is
// mounted, unmounted and relabelled on request.
#include <QStringList>

#include "support/FakeBusService.h"

class FakeUDisks : public FakeBusService {
  public:
    explicit FakeUDisks(const QString& address);

    // Each sends what UDisks2 sends for the change.
    void mount(const QString& path);
    void unmount();
    void relabel(const QString& label);

    // What a client asks first: the objects known now.
    static QDBusMessage managedObjectsCall();

  protected:
    std::optional<QVariantList> handle(const QDBusMessage& message) override;

  private:
    QVariant mountPointsValue() const;

    QStringList mountPoints_;
    QString label_ = QStringLiteral("USB");
};
