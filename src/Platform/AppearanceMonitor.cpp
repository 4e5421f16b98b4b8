#include "Platform/AppearanceMonitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEvent>
#include <QGuiApplication>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
// The launch waits for this answer, so a portal that hangs must not hold it up for long.
constexpr int kPortalTimeoutMs = 500;

std::optional<QVariant> readColorScheme(QDBusConnection bus) {
    // ReadOne is the current call; portals before version 2 only know Read.
    for (const QString& method : {QStringLiteral("ReadOne"), QStringLiteral("Read")}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, method);
        call << kAppearanceGroup << kColorSchemeKey;
        const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            return reply.arguments().constFirst();
        }
        if (reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<bool> prefersDarkFromColorScheme(const QVariant& value) {
    QVariant unwrapped = value;
    // Read answers a variant inside a variant; ReadOne and the change signal one level.
    for (int depth = 0; depth < 4 && unwrapped.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth) {
        unwrapped = unwrapped.value<QDBusVariant>().variant();
    }
    if (unwrapped.metaType() != QMetaType::fromType<uint>()) return std::nullopt;
    switch (unwrapped.toUInt()) {
        case 1: return true;
        case 2: return false;
        default: return std::nullopt;
    }
}

bool isDarkPalette(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

AppearanceMonitor::AppearanceMonitor() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Asking an absent portal would start one through bus activation and stall the launch.
    if (bus.isConnected() && bus.interface()->isServiceRegistered(kPortalService)) {
        if (const auto value = readColorScheme(bus)) portalPrefersDark_ = prefersDarkFromColorScheme(*value);
        bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(this);
}

bool AppearanceMonitor::isDark() const {
    if (portalPrefersDark_) return *portalPrefersDark_;
    return QGuiApplication::instance() != nullptr && isDarkPalette(QGuiApplication::palette());
}

bool AppearanceMonitor::eventFilter(QObject* watched, QEvent* event) {
    // The palette speaks for the desktop only while the portal states no preference.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange &&
        !portalPrefersDark_) {
        emit changed(QStringLiteral("application palette changed"));
    }
    return QObject::eventFilter(watched, event);
}

void AppearanceMonitor::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group != kAppearanceGroup || key != kColorSchemeKey) return;
    portalPrefersDark_ = prefersDarkFromColorScheme(QVariant::fromValue(value));
    emit changed(QStringLiteral("portal color-scheme changed"));
}
