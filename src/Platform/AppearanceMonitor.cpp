#include "Platform/AppearanceMonitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

#include "Platform/XSettings.h"
#include "Util/Log.h"

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
const QString kThemeNameSetting = QStringLiteral("Net/ThemeName");
// ReadOne is the current call; portals before version 2 only know Read.
const QString kReadOne = QStringLiteral("ReadOne");
const QString kRead = QStringLiteral("Read");
// The launch waits for this answer, so a portal that hangs must not hold it up for long.
constexpr int kPortalTimeoutMs = 500;

QDBusMessage colorSchemeCall(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, method);
    call << kAppearanceGroup << kColorSchemeKey;
    return call;
}

// The value the reply carries; none for an error.
std::optional<QVariant> colorSchemeOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return reply.arguments().constFirst();
}

bool isUnknownMethod(const QDBusMessage& reply) {
    return reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
}

std::optional<QVariant> readColorScheme(QDBusConnection bus) {
    for (const QString& method : {kReadOne, kRead}) {
        const QDBusMessage reply = bus.call(colorSchemeCall(method), QDBus::Block, kPortalTimeoutMs);
        if (const auto value = colorSchemeOf(reply)) return value;
        if (!isUnknownMethod(reply)) break;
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

bool isDarkThemeName(const QString& name) { return name.contains(QLatin1String("dark"), Qt::CaseInsensitive); }

AppearanceMonitor::AppearanceMonitor(QDBusConnection bus, xcb_connection_t* x11) : bus_(bus) {
    if (bus.isConnected()) {
        // Neither the subscription nor the watch starts a portal; a portal that starts
        // later (after the application, as at login) is read and followed from then on.
        // The subscription needs the value's type known, which nothing else may have
        // made it yet (a read of a running portal would).
        qRegisterMetaType<QDBusVariant>("QDBusVariant");
        if (!bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                         SLOT(portalSettingChanged(QString, QString, QDBusVariant)))) {
            logWarning(QStringLiteral("The settings portal's changes cannot be followed: ") +
                       bus.lastError().message());
        }
        auto* portalWatch =
            new QDBusServiceWatcher(kPortalService, bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(portalWatch, &QDBusServiceWatcher::serviceRegistered, this, [this] { readStartedPortal(kReadOne); });
        // Asking an absent portal would start one through bus activation and stall the launch.
        if (bus.interface()->isServiceRegistered(kPortalService)) {
            if (const auto value = readColorScheme(bus)) portalPrefersDark_ = prefersDarkFromColorScheme(*value);
        }
    }
    if (x11 != nullptr) {
        xsettings_ = std::make_unique<XSettingsWatch>(x11);
        themeWasDark_ = desktopThemeIsDark();
        connect(xsettings_.get(), &XSettingsWatch::changed, this, &AppearanceMonitor::xsettingsChanged);
    }
}

AppearanceMonitor::~AppearanceMonitor() = default;

bool AppearanceMonitor::isDark() const { return portalPrefersDark_.value_or(desktopThemeIsDark()); }

bool AppearanceMonitor::desktopThemeIsDark() const {
    return xsettings_ && isDarkThemeName(xsettings_->string(kThemeNameSetting).value_or(QString()));
}

void AppearanceMonitor::xsettingsChanged() {
    // The settings change for fonts and cursors too; only a theme of the other kind is news.
    const bool dark = desktopThemeIsDark();
    if (dark == std::exchange(themeWasDark_, dark) || portalPrefersDark_) return;
    emit changed(QStringLiteral("desktop theme changed"));
}

void AppearanceMonitor::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group != kAppearanceGroup || key != kColorSchemeKey) return;
    // The portal may say again what a read of it already said.
    const bool wasDark = isDark();
    portalPrefersDark_ = prefersDarkFromColorScheme(QVariant::fromValue(value));
    if (isDark() != wasDark) emit changed(QStringLiteral("portal color-scheme changed"));
}

// Not waited for: the main thread goes on while the new portal answers.
void AppearanceMonitor::readStartedPortal(const QString& method) {
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(colorSchemeCall(method)), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusMessage reply = finished->reply();
        if (method == kReadOne && isUnknownMethod(reply)) return readStartedPortal(kRead);
        const std::optional<QVariant> value = colorSchemeOf(reply);
        if (!value) return;
        const bool wasDark = isDark();
        portalPrefersDark_ = prefersDarkFromColorScheme(*value);
        if (isDark() != wasDark) emit changed(QStringLiteral("portal started"));
    });
}
