#include "Platform/StatusNotifierItem.h"

#include <QAtomicInt>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <atomic>

#include "Platform/DBusMenuAdaptor.h"
#include "Platform/DBusMenuExporter.h"
#include "Platform/PanelLabels.h"
#include "Platform/StatusItemIconFiles.h"
#include "Platform/StatusNotifierItemObject.h"
#include "Platform/StatusNotifierItemProperties.h"
#include "Platform/StatusNotifierWatcherPresence.h"
#include "Util/Log.h"
#include "Util/MainThread.h"
#include "Util/SerialQueue.h"

namespace {

// Panels tell points in the X server's pixels; the application places windows in Qt's,
// which a scale factor divides (a screen's top-left corner is the same in both).
QPoint fromServerPixels(QPoint point) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        if (QRect(logical.topLeft(), logical.size() * ratio).contains(point)) {
            return logical.topLeft() + (point - logical.topLeft()) / ratio;
        }
    }
    return point;
}

QString nextServiceName() {
    static QAtomicInt counter;
    return QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Every item needs a connection of its own: one connection has one object tree,
// and each item exports the same object path.
QDBusConnection connectItem(const QString& busAddress, const QString& name) {
    return busAddress.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                : QDBusConnection::connectToBus(busAddress, name);
}

// Set as the application object goes: connections still queued are not made.
std::atomic<bool> connectionsClosed = false;

// Items' connections are made here, off the main thread: each takes several round trips with
// the bus, and the main thread waited a tenth of a second and more for those of 50 items at start.
SerialQueue& connectionQueue() {
    static SerialQueue queue(QStringLiteral("app.tavo.statusItemConnections"));
    // Bus connections are made through Qt's bus thread, which goes after the application object:
    // the one being made is waited for (a quit during start would wait for them all).
    [[maybe_unused]] static const bool drainedBeforeExit = [] {
        qAddPostRoutine([] {
            connectionsClosed = true;
            queue.waitForDone();
        });
        return true;
    }();
    return queue;
}

// The bus's own name requests: the item's name is asked for without the main thread waiting.
constexpr uint kDoNotQueue = 0x4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

QDBusMessage busCall(const QString& method, const QString& name) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), method);
    call << name;
    return call;
}

// Pictures' files are written here, off the main thread, in the order the pictures came.
SerialQueue& pictureFileQueue() {
    static SerialQueue queue(QStringLiteral("app.tavo.statusItemPictures"));
    // Pictures still queued when the application object goes are written before it goes: the
    // image writers are gone by the time the queue itself is destroyed at exit.
    [[maybe_unused]] static const bool drainedBeforeExit = [] {
        qAddPostRoutine([] { queue.waitForDone(); });
        return true;
    }();
    return queue;
}

// The picture written to a file is the one a panel shows at its usual icon size of
// 22 pixels on a screen of the application's density; panels only scale it down.
QImage pictureToName(const QList<int>& sides, const QList<QImage>& images) {
    const qreal wanted = 22 * (qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    QImage named;
    qreal nearest = 0;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const qreal distance = qAbs(sides.value(i) - wanted);
        if (!images.at(i).isNull() && (named.isNull() || distance < nearest)) {
            named = images.at(i);
            nearest = distance;
        }
    }
    return named;
}

}  // namespace

StatusNotifierItem::StatusNotifierItem(const QString& identifier, const QString& busAddress, QObject* parent)
    : StatusItemHost(parent),
      serviceName_(nextServiceName()),
      properties_(std::make_shared<StatusNotifierItemProperties>(identifier, StatusItemIconFiles::folder())),
      iconFiles_(std::make_shared<StatusItemIconFiles>()),
      offersLabel_(!panelShowsLabelsInPlaceOfPictures()),
      watcherPresence_(StatusNotifierWatcherPresence::on(busAddress)) {
    sni::registerTypes();
    // A panel that restarts, or a watcher that takes over from another, knows none of
    // the items; it learns of ours only when we register again.
    connect(watcherPresence_.get(), &StatusNotifierWatcherPresence::watcherStarted, this, [this] {
        if (named_) registerWithWatcher();
    });
    connectionQueue().async([busAddress, name = serviceName_, item = QPointer<StatusNotifierItem>(this)] {
        if (connectionsClosed) return;
        const QDBusConnection connection = connectItem(busAddress, name);
        postToMain([item, connection, name] {
            if (item) {
                item->connected(connection);
            } else {
                QDBusConnection::disconnectFromBus(name);
            }
        });
    });
}

StatusNotifierItem::~StatusNotifierItem() {
    if (exported()) withdraw();
    // A connection still being made is ended once made, when it finds the item gone.
    QDBusConnection::disconnectFromBus(serviceName_);
    if (object_) object_->deleteLater();
}

void StatusNotifierItem::connected(const QDBusConnection& connection) {
    if (!connection.isConnected()) {
        logWarning(QStringLiteral("Status item cannot reach the bus: ") + connection.lastError().message());
        return;
    }
    connection_ = connection;
    object_ = new StatusNotifierItemObject(properties_, connection_);
    connect(object_, &StatusNotifierItemObject::clicked, this, &StatusNotifierItem::answerClick);
    // The connection's own interface object lives where Qt receives the bus's
    // messages; calls to an object there are handled without a thread switch.
    if (const QDBusConnectionInterface* bus = connection_.interface()) object_->moveToThread(bus->thread());
    if (visible_) visible_ = publish();
}

void StatusNotifierItem::setMenu(MenuSource source) {
    if (menu_) {
        connection_.unregisterObject(dbusmenu::kPath);
        delete menu_;
    }
    menu_ = new DBusMenuExporter(std::move(source), this);
    new DBusMenuAdaptor(menu_);
    connect(menu_, &DBusMenuExporter::opening, this, &StatusItemHost::menuOpening);
    properties_->update(
        [](StatusNotifierItemValues& values) {
            values.menuPath = dbusmenu::kPath;
            return true;
        },
        {}, false);
    if (exported()) exportMenu();
}

// Panels fetch the whole pixmap again on every change signal: the owner calls this only for a change.
void StatusNotifierItem::setPicture(StatusItemPicture picture) {
    undrawn_ = std::move(picture);
    if (exported()) drawPicture();
}

void StatusNotifierItem::drawPicture() {
    if (!undrawn_) return;
    QList<QImage> images;
    if (undrawn_->draw) {
        for (const int side : undrawn_->sides) images.append(undrawn_->draw(side));
    }
    const QImage named = pictureToName(undrawn_->sides, images);
    undrawn_.reset();
    // Converted before the values are locked: reads on the bus thread wait for the lock.
    sni::Pixmaps pixmaps = sni::pixmapsFromImages(images);
    // Announced with the picture's name once its file is written, in one signal: panels
    // that load the picture by name would show the file before this one until then.
    properties_->update(
        [&](StatusNotifierItemValues& values) {
            values.pixmaps = std::move(pixmaps);
            return true;
        },
        {}, false);
    pictureFileQueue().async([files = iconFiles_, named, item = QPointer<StatusNotifierItem>(this)] {
        postToMain([item, path = files->write(named)] {
            if (item) item->nameThePicture(path);
        });
    });
}

void StatusNotifierItem::waitForPictureFiles() { pictureFileQueue().waitForDone(); }

void StatusNotifierItem::nameThePicture(const QString& path) {
    announce(properties_->update(
        [&](StatusNotifierItemValues& values) {
            values.iconName = path;
            return true;
        },
        StatusNotifierItemProperties::NewIcon, named_));
}

void StatusNotifierItem::setTitle(const QString& title) {
    announce(properties_->update(
        [&](StatusNotifierItemValues& values) { return std::exchange(values.title, title) != title; },
        StatusNotifierItemProperties::NewTitle, named_));
}

void StatusNotifierItem::setLabel(const QString& label) {
    if (!offersLabel_) return;
    announce(properties_->update(
        [&](StatusNotifierItemValues& values) { return std::exchange(values.label, label) != label; },
        StatusNotifierItemProperties::XAyatanaNewLabel, named_));
}

void StatusNotifierItem::setToolTip(const QString& title, const QString& description) {
    announce(properties_->update(
        [&](StatusNotifierItemValues& values) {
            const bool changed = values.toolTipTitle != title || values.toolTipDescription != description;
            values.toolTipTitle = title;
            values.toolTipDescription = description;
            return changed;
        },
        StatusNotifierItemProperties::NewToolTip, named_));
}

void StatusNotifierItem::announce(bool first) {
    if (first) QMetaObject::invokeMethod(object_, &StatusNotifierItemObject::sendSignals, Qt::QueuedConnection);
}

void StatusNotifierItem::answerClick(const QDBusMessage& call) {
    const QDBusConnection connection = connection_;  // the owner may delete the item when told
    const QPoint point = fromServerPixels(QPoint(call.arguments().value(0).toInt(), call.arguments().value(1).toInt()));
    if (call.member() == QLatin1String("Activate")) {
        emit activated(point);
    } else {
        emit contextMenuRequested(point);
    }
    connection.send(call.createReply());
}

void StatusNotifierItem::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (object_ == nullptr) return;  // shown once connected
    if (visible) {
        visible_ = publish();
    } else {
        withdraw();
    }
}

bool StatusNotifierItem::publish() {
    drawPicture();
    if (!connection_.registerVirtualObject(sni::kItemPath, object_) || !exportMenu()) {
        logWarning(QStringLiteral("Status item cannot be exported on the bus: ") + connection_.lastError().message());
        withdraw();
        return false;
    }
    requestName();
    return true;
}

void StatusNotifierItem::requestName() {
    QDBusMessage call = busCall(QStringLiteral("RequestName"), serviceName_);
    call << kDoNotQueue;
    auto* pending = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, request = ++nameRequests_](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (request != nameRequests_) return;  // withdrawn since
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError() || (reply.value() != kPrimaryOwner && reply.value() != kAlreadyOwner)) {
                    logWarning(QStringLiteral("Status item cannot be exported on the bus: ") +
                               (reply.isError() ? reply.error().message() : QStringLiteral("its name is taken")));
                    withdraw();
                    visible_ = false;
                    return;
                }
                named_ = true;
                registerWithWatcher();
            });
}

// Watchers drop an item when its bus name goes away; there is no call to unregister.
void StatusNotifierItem::withdraw() {
    // A signal from an item whose name is gone makes a panel look up an item it has
    // dropped (Xfce's tray then crashes); signals queued before this are not sent.
    properties_->dropSignals();
    named_ = false;
    ++nameRequests_;  // the answer to a request still out is ignored
    // Sent after any request, on the same connection: the bus handles them in that order.
    connection_.send(busCall(QStringLiteral("ReleaseName"), serviceName_));
    connection_.unregisterObject(sni::kItemPath);
    connection_.unregisterObject(dbusmenu::kPath);
}

bool StatusNotifierItem::exportMenu() {
    return !menu_ || connection_.registerObject(dbusmenu::kPath, menu_, QDBusConnection::ExportAdaptors);
}

void StatusNotifierItem::registerWithWatcher() {
    QDBusMessage call = QDBusMessage::createMethodCall(sni::kWatcherService, sni::kWatcherPath, sni::kWatcherInterface,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    // Asynchronous: a slow or stuck panel must not hold up the main thread.
    auto* pending = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* finished) {
        if (finished->isError()) {
            logDebug(QStringLiteral("Status item not registered with a panel: ") + finished->error().message());
        }
        finished->deleteLater();
    });
}
