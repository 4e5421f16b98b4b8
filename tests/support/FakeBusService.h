#pragma once
// A system service stood in for on a test bus: owns its well-known name on a
// connection of its own and answers every call to its objects through
// `handle` on the test's thread, so code that waits for an answer must run on
// another one (see `offMainThread`). The stand-ins build on it.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>
#include <chrono>
#include <future>

class FakeBusService : public QDBusVirtualObject {
  public:
    FakeBusService(const QString& address, const QString& service, const QString& rootPath);
    ~FakeBusService() override;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    QDBusConnection& bus() { return bus_; }
    // From now on each answer leaves `delay` after its call came, the test's
    // thread serving the bus meanwhile: a daemon that is slow to answer.
    void delayAnswers(std::chrono::milliseconds delay) { delay_ = delay; }
    // How many calls it has taken so far.
    int callsTaken() const { return taken_; }
    void emitSignal(const QString& path, const QString& interface, const QString& name, const QVariantList& arguments);
    // PropertiesChanged for the properties in `changed`.
    void emitPropertiesChanged(const QString& path, const QString& interface, const QVariantMap& changed);

  protected:
    // The reply's arguments; nothing gives an error reply.
    virtual std::optional<QVariantList> handle(const QDBusMessage& message) = 0;

  private:
    QString connectionName_;
    QDBusConnection bus_;
    std::chrono::milliseconds delay_{0};
    int taken_ = 0;
};

// Runs `work` on a thread of its own while the test's thread serves the bus,
// as scripts' threads call system services; gives its result.
template <typename Work>
auto offMainThread(Work work) {
    auto result = std::async(std::launch::async, std::move(work));
    (void)QTest::qWaitFor([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
    return result.get();
}
