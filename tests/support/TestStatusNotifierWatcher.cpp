/*
 * Plays the panel side of the status-notifier protocol on a bus connection of its own. An adaptor
 * exposes the watcher interface on D-Bus and hands registrations to the main class, whose signals
 * it sends back out. Registered names sit in one list, and a hash from each item's unique
 * connection name to its registered name lets the signal slots tell which item a bus signal came
 * from. Property reads, clicks and menu calls go the other way, as method calls to the item. The
 * constructor only subscribes; items can register after start() has exported the object and taken
 * the name.
 */
#include "support/TestStatusNotifierWatcher.h"

#include <QAtomicInt>
#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTest>

namespace {

// The bus-facing half: Qt exports its properties, slots and signals under the interface named in
// Q_CLASSINFO, and it holds no state beyond the pointer to its parent.
class WatcherAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

  public:
    explicit WatcherAdaptor(TestStatusNotifierWatcher* watcher) : QDBusAbstractAdaptor(watcher), watcher_(watcher) {
        // Relaying by name would find no match, as the parent's signals are named differently, so
        // the two that matter are connected by hand below.
        setAutoRelaySignals(false);
        connect(watcher, &TestStatusNotifierWatcher::itemRegistered, this,
                &WatcherAdaptor::StatusNotifierItemRegistered);
        connect(watcher, &TestStatusNotifierWatcher::itemUnregistered, this,
                &WatcherAdaptor::StatusNotifierItemUnregistered);
    }

    QStringList registeredItems() const { return watcher_->items(); }
    // Fixed at true, so items find a host without one having to register;
    // RegisterStatusNotifierHost accepts calls but records nothing.
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

  public slots:
    // QtDBus fills in the trailing QDBusMessage itself; callers on the bus pass just the string.
    // The message carries the sender's unique name, which registerItem needs when the string is an
    // object path.
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        watcher_->registerItem(service, message);
    }
    void RegisterStatusNotifierHost(const QString&) {}

  signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

  private:
    // Also the adaptor's QObject parent, which deletes it, so the pointer stays valid for the
    // adaptor's life.
    TestStatusNotifierWatcher* watcher_;
};

// connectToBus returns the existing connection when a name is reused, so a counter gives each
// watcher its own: tavo-test-watcher-0, then -1. Several watchers can then live in one process,
// and closing one leaves the others connected.
QDBusConnection connectWatcher(const QString& busAddress) {
    static QAtomicInt counter;
    const QString name = QStringLiteral("tavo-test-watcher-%1").arg(counter.fetchAndAddRelaxed(1));
    return busAddress.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                : QDBusConnection::connectToBus(busAddress, name);
}

}  // namespace

TestStatusNotifierWatcher::TestStatusNotifierWatcher(const QString& busAddress, QObject* parent)
    : QObject(parent), connection_(connectWatcher(busAddress)), ownerWatcher_(new QDBusServiceWatcher(this)) {
    sni::registerTypes();
    dbusmenu::registerTypes();
    ownerWatcher_->setConnection(connection_);
    // Reports an item's name losing its owner, so an item that crashes or quits without a word is
    // forgotten too.
    ownerWatcher_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // Owned by this object through the QObject parent. It has to exist before start() registers
    // the object, which exports the adaptors.
    new WatcherAdaptor(this);
    connect(ownerWatcher_, &QDBusServiceWatcher::serviceUnregistered, this, &TestStatusNotifierWatcher::forget);
    // An empty service name subscribes to every sender; the slots then drop signals from
    // connections that have not registered an item.
    connection_.connect(QString(), sni::kItemPath, sni::kItemInterface, QStringLiteral("XAyatanaNewLabel"), this,
                        SLOT(onNewLabel(QString, QString, QDBusMessage)));
    // XAyatanaNewLabel is here as well as above, so one label change emits both labelChanged and
    // itemChanged.
    for (const char* signal : {"NewIcon", "NewTitle", "NewToolTip", "XAyatanaNewLabel"}) {
        connection_.connect(QString(), sni::kItemPath, sni::kItemInterface, QString::fromLatin1(signal), this,
                            SLOT(onItemChanged(QDBusMessage)));
    }
    // The path is left open too, because each item chooses where its menu lives and tells it in
    // its Menu property.
    connection_.connect(QString(), QString(), dbusmenu::kInterface, QStringLiteral("LayoutUpdated"), this,
                        SLOT(onMenuLayoutUpdated(QDBusMessage)));
    connection_.connect(QString(), QString(), dbusmenu::kInterface, QStringLiteral("ItemsPropertiesUpdated"), this,
                        SLOT(onMenuPropertiesUpdated(QDBusMessage)));
}

TestStatusNotifierWatcher::~TestStatusNotifierWatcher() {
    blockSignals(true);  // going away is not the items leaving
    stop();
    // Takes the name out of Qt's table; the connection closes once the copies held by connection_
    // and ownerWatcher_ are gone.
    QDBusConnection::disconnectFromBus(connection_.name());
}

bool TestStatusNotifierWatcher::start() {
    // The object goes first, so that an item reacting to the name's appearance finds something to
    // call.
    return connection_.registerObject(sni::kWatcherPath, this, QDBusConnection::ExportAdaptors) &&
           connection_.registerService(sni::kWatcherService);
}

void TestStatusNotifierWatcher::stop() {
    connection_.unregisterService(sni::kWatcherService);
    connection_.unregisterObject(sni::kWatcherPath);
    // Loops over a copy, since forget() removes from items_.
    for (const QString& service : QStringList(items_)) forget(service);
}

void TestStatusNotifierWatcher::registerItem(const QString& service, const QDBusMessage& message) {
    // Items may name themselves by an object path on their own connection; ours give their bus name.
    const QString name = service.startsWith('/') ? message.service() : service;
    // Signals arrive under the sender's unique name, not its well-known one. If org.example.Item
    // is owned by :1.7, the hash gets :1.7 -> org.example.Item, and a later signal from :1.7 is
    // reported as org.example.Item. A name without an owner is not registered, and a repeated
    // registration emits nothing.
    const QString owner = connection_.interface()->serviceOwner(name).value();
    if (owner.isEmpty() || items_.contains(name)) return;
    items_.append(name);
    serviceByOwner_.insert(owner, name);
    ownerWatcher_->addWatchedService(name);
    emit itemRegistered(name);
}

// Reached from stop() and from the owner watcher; the check on the list makes a second call for
// the same name do nothing.
void TestStatusNotifierWatcher::forget(const QString& service) {
    if (!items_.removeOne(service)) return;
    ownerWatcher_->removeWatchedService(service);
    // Searched by value because the owner may already have left the bus and can no longer be
    // looked up by name.
    serviceByOwner_.removeIf([&](auto entry) { return entry.value() == service; });
    emit itemUnregistered(service);
}

void TestStatusNotifierWatcher::onNewLabel(const QString& label, const QString&, const QDBusMessage& message) {
    const QString service = serviceByOwner_.value(message.service());
    if (!service.isEmpty()) emit labelChanged(service, label);
}

void TestStatusNotifierWatcher::onItemChanged(const QDBusMessage& message) {
    const QString service = serviceByOwner_.value(message.service());
    // member() is the D-Bus signal's name, which is how one slot serves all four subscriptions.
    if (!service.isEmpty()) emit itemChanged(service, message.member());
}

void TestStatusNotifierWatcher::onMenuLayoutUpdated(const QDBusMessage& message) {
    const QString service = serviceByOwner_.value(message.service());
    const QVariantList arguments = message.arguments();
    // value() yields an invalid QVariant for a missing argument, so a short signal reads as 0
    // rather than going out of range.
    if (!service.isEmpty()) emit menuLayoutUpdated(service, arguments.value(0).toUInt(), arguments.value(1).toInt());
}

void TestStatusNotifierWatcher::onMenuPropertiesUpdated(const QDBusMessage& message) {
    const QString service = serviceByOwner_.value(message.service());
    const QVariantList arguments = message.arguments();
    if (service.isEmpty()) return;
    // Structured arguments arrive still marshalled as QDBusArgument and are unpacked here into the
    // menu types.
    emit menuPropertiesUpdated(service,
                               qdbus_cast<dbusmenu::ItemPropertiesList>(arguments.value(0).value<QDBusArgument>()),
                               qdbus_cast<dbusmenu::ItemPropertyNamesList>(arguments.value(1).value<QDBusArgument>()));
}

namespace {

// Get takes the interface and then the property name. A plain message avoids QDBusInterface, which
// may introspect the item with a blocking call first.
QDBusMessage propertyCall(const QString& service, const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, sni::kItemPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << sni::kItemInterface << name;
    return call;
}

}  // namespace

QDBusPendingCall TestStatusNotifierWatcher::itemPropertyAsync(const QString& service, const QString& name) const {
    return connection_.asyncCall(propertyCall(service, name));
}

QVariant TestStatusNotifierWatcher::itemProperty(const QString& service, const QString& name) const {
    // The item may live in this very process: the event loop runs while waiting. A bounded wait,
    // not QDBus::BlockWithGui, whose wait once went on for minutes without a reply or a timeout.
    QDBusPendingCall pending = itemPropertyAsync(service, name);
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 10000)) return {};
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    // Get wraps its result in a variant, removed here; a structured value inside remains a
    // QDBusArgument, which pixmapsOf unpacks.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

sni::Pixmaps TestStatusNotifierWatcher::iconPixmap(const QString& service) const {
    return pixmapsOf(itemProperty(service, QStringLiteral("IconPixmap")));
}

sni::Pixmaps TestStatusNotifierWatcher::pixmapsOf(const QVariant& value) {
    if (!value.canConvert<QDBusArgument>()) return {};
    return qdbus_cast<sni::Pixmaps>(value.value<QDBusArgument>());
}

void TestStatusNotifierWatcher::activate(const QString& service, QPoint point) const {
    click(service, QStringLiteral("Activate"), point);
}

void TestStatusNotifierWatcher::contextMenu(const QString& service, QPoint point) const {
    click(service, QStringLiteral("ContextMenu"), point);
}

QDBusMessage TestStatusNotifierWatcher::callMenu(const QString& service, const QString& method,
                                                 const QVariantList& arguments) const {
    // Asks for the path on each call, so a menu call costs two round trips and follows an item
    // that changes its Menu property.
    const QString path = itemProperty(service, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, dbusmenu::kInterface, method);
    call.setArguments(arguments);
    // The event loop runs during the wait, so an item in this process can answer, and this
    // object's slots may run before the call returns.
    return connection_.call(call, QDBus::BlockWithGui);
}

dbusmenu::LayoutItem TestStatusNotifierWatcher::menuLayout(const QString& service, uint* revision) const {
    // Parent 0 is the menu's root, depth -1 asks for all levels, and an empty name list asks for
    // all properties. The reply holds the revision, then the layout.
    const QVariantList reply = callMenu(service, QStringLiteral("GetLayout"), {0, -1, QStringList()}).arguments();
    if (revision != nullptr) *revision = reply.value(0).toUInt();
    return qdbus_cast<dbusmenu::LayoutItem>(reply.value(1).value<QDBusArgument>());
}

void TestStatusNotifierWatcher::click(const QString& service, const QString& method, QPoint point) const {
    QDBusMessage call = QDBusMessage::createMethodCall(service, sni::kItemPath, sni::kItemInterface, method);
    call << point.x() << point.y();
    // Waits for the item's reply, then discards it: a failed click is not reported to the caller.
    connection_.call(call, QDBus::BlockWithGui);
}

#include "TestStatusNotifierWatcher.moc"
