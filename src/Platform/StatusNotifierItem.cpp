#include "Platform/StatusNotifierItem.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

#include "Platform/DBusMenuAdaptor.h"
#include "Platform/DBusMenuExporter.h"
#include "Platform/StatusNotifierItemAdaptor.h"
#include "Util/Log.h"

namespace {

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

}  // namespace

StatusNotifierItem::StatusNotifierItem(const QString& identifier, const QString& busAddress, QObject* parent)
    : StatusItemHost(parent),
      identifier_(identifier),
      serviceName_(nextServiceName()),
      connection_(connectItem(busAddress, serviceName_)),
      adaptor_(new StatusNotifierItemAdaptor(this)) {
    sni::registerTypes();
    if (!connection_.isConnected()) {
        logWarning(QStringLiteral("Status item cannot reach the bus: ") + connection_.lastError().message());
        return;
    }
    auto* watcher =
        new QDBusServiceWatcher(sni::kWatcherService, connection_, QDBusServiceWatcher::WatchForRegistration, this);
    // A panel that restarts forgets its items; it learns of ours only when we register again.
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (visible_) registerWithWatcher();
    });
}

StatusNotifierItem::~StatusNotifierItem() {
    if (visible_) withdraw();
    QDBusConnection::disconnectFromBus(serviceName_);
}

bool StatusNotifierItem::isWatcherPresent(const QString& busAddress) {
    const QDBusConnection connection =
        busAddress.isEmpty()
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(busAddress, QStringLiteral("tavo-status-probe ") + busAddress);
    if (!connection.isConnected() || !connection.interface()) return false;
    return connection.interface()->isServiceRegistered(sni::kWatcherService).value();
}

QString StatusNotifierItem::menuPath() const { return menu_ ? dbusmenu::kPath : sni::kNoMenuPath; }

void StatusNotifierItem::setMenu(MenuSource source) {
    if (menu_) {
        connection_.unregisterObject(dbusmenu::kPath);
        delete menu_;
    }
    menu_ = new DBusMenuExporter(std::move(source), this);
    new DBusMenuAdaptor(menu_);
    connect(menu_, &DBusMenuExporter::opening, this, &StatusItemHost::menuOpening);
    if (visible_) exportMenu();
}

sni::ToolTip StatusNotifierItem::toolTip() const {
    return sni::ToolTip{QString(), sni::Pixmaps(), toolTipTitle_, toolTipDescription_};
}

// Panels fetch the whole pixmap again on every change signal: the owner calls this only for a change.
void StatusNotifierItem::setPicture(StatusItemPicture picture) {
    picture_ = std::move(picture);
    pixmaps_.reset();
    emit adaptor_->NewIcon();
}

sni::Pixmaps StatusNotifierItem::pixmaps() const {
    if (!pixmaps_) {
        QList<QImage> images;
        if (picture_.draw) {
            for (const int side : picture_.sides) images.append(picture_.draw(side));
        }
        pixmaps_ = sni::pixmapsFromImages(images);
    }
    return *pixmaps_;
}

void StatusNotifierItem::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit adaptor_->NewTitle();
}

void StatusNotifierItem::setLabel(const QString& label) {
    if (label == label_) return;
    label_ = label;
    emit adaptor_->XAyatanaNewLabel(label_, adaptor_->labelGuide());
}

void StatusNotifierItem::setToolTip(const QString& title, const QString& description) {
    if (title == toolTipTitle_ && description == toolTipDescription_) return;
    toolTipTitle_ = title;
    toolTipDescription_ = description;
    emit adaptor_->NewToolTip();
}

void StatusNotifierItem::setVisible(bool visible) {
    if (visible == visible_ || !connection_.isConnected()) return;
    if (visible) {
        visible_ = publish();
    } else {
        withdraw();
        visible_ = false;
    }
}

bool StatusNotifierItem::publish() {
    if (!connection_.registerObject(sni::kItemPath, this, QDBusConnection::ExportAdaptors) || !exportMenu() ||
        !connection_.registerService(serviceName_)) {
        logWarning(QStringLiteral("Status item cannot be exported on the bus: ") + connection_.lastError().message());
        withdraw();
        return false;
    }
    registerWithWatcher();
    return true;
}

// Watchers drop an item when its bus name goes away; there is no call to unregister.
void StatusNotifierItem::withdraw() {
    connection_.unregisterService(serviceName_);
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
