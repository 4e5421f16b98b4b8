#pragma once
// logind stood in for on a test bus: sends PrepareForSleep and hands out
// sleep locks, whose release it can see.
#include <QList>

#include "support/FakeBusService.h"

class FakeLogind : public FakeBusService {
  public:
    explicit FakeLogind(const QString& address);
    ~FakeLogind() override;

    void prepareForSleep(bool sleeping);
    // Locks handed out and not yet let go of by their holder.
    int heldLocks();
    int locksTaken() const { return static_cast<int>(locks_.size()); }

  protected:
    std::optional<QVariantList> handle(const QDBusMessage& message) override;

  private:
    QList<int> locks_;  // our end of each lock's pipe: it ends when the holder closes theirs
};
