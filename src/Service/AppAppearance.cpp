/*
 * Keeps one relay in step with the desktop's dark setting. followDesktop() creates the monitor,
 * publishes its present value and connects its change signal; each signal then leads to a delayed
 * second reading, which is tracked, published and logged in that order.
 */
#include "Service/AppAppearance.h"

#include <QCoreApplication>
#include <QTimer>

#include "Platform/AppearanceMonitor.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {

// The desktop may report before its new theme is in place everywhere.
constexpr int kAppearanceSettleMs = 100;

QString trueOrFalse(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

AppAppearance& AppAppearance::shared() {
    static AppAppearance* appearance = new AppAppearance();
    return *appearance;
}

AppAppearance::AppAppearance() = default;
AppAppearance::~AppAppearance() = default;

void AppAppearance::followDesktop() {
    monitor_ = std::make_unique<AppearanceMonitor>();
    isDarkMode.accept(monitor_->isDark());
    logInfo(QStringLiteral("isDarkMode: ") + trueOrFalse(isDarkMode.value()));
    // The monitor is also the connection's context object, so a second call, which replaces the
    // monitor, drops the old connection with it.
    QObject::connect(monitor_.get(), &AppearanceMonitor::changed, monitor_.get(),
                     [this](const QString& description) { appleInterfaceThemeChanged(description); });
}

void AppAppearance::appleInterfaceThemeChanged(const QString& description) {
    logDebug(QStringLiteral("notification: ") + description);
    // The description is only logged; the theme is read when the timer fires. Each signal starts
    // its own timer, so two quick signals give two events.
    QTimer::singleShot(kAppearanceSettleMs, QCoreApplication::instance(), [this] {
        const bool dark = desktopIsDark();
        trackEvent(VxEvent::appleInterfaceThemeChanged, {{QStringLiteral("theme"), themeName(dark)}});
        isDarkMode.accept(dark);
        logInfo(QStringLiteral("self.isDarkMode: ") + trueOrFalse(dark));
    });
}

bool AppAppearance::desktopIsDark() const { return monitor_ && monitor_->isDark(); }

QString AppAppearance::themeName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }
