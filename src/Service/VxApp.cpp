#include "Service/VxApp.h"

#include <QObject>

#include "Platform/AppearanceMonitor.h"
#include "Service/NetworkMonitor.h"
#include "Util/Log.h"
#include "Util/Logger.h"
#include "Util/Path.h"

VxApp& VxApp::shared() {
    static VxApp* app = new VxApp();  // lives for the whole process, never released
    return *app;
}

VxApp::VxApp() {
    setupLogger();
    appearance_ = std::make_unique<AppearanceMonitor>();
    isDarkMode.accept(readIsDarkMode());
    logInfo(QStringLiteral("isDarkMode: ") + trueOrFalse(isDarkMode.value()));
    QObject::connect(appearance_.get(), &AppearanceMonitor::changed, appearance_.get(),
                     [this](const QString& description) { appleInterfaceThemeChanged(description); });
}

bool VxApp::readIsDarkMode() const { return appearance_->isDark(); }

QString VxApp::trueOrFalse(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString VxApp::themeName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

AppInfo VxApp::appInfo() {
    std::lock_guard lock(mutex_);
    if (!appInfo_) appInfo_ = loadAppInfo().value_or(AppInfo::makeNew());
    return *appInfo_;
}

void VxApp::setAppInfo(const AppInfo& info) {
    std::lock_guard lock(mutex_);
    appInfo_ = info;
}

std::optional<AppInfo> VxApp::loadAppInfo() const {
    const auto path = appInfoFilePath();
    return path ? readAppInfo(*path) : std::nullopt;
}

bool VxApp::saveAppInfo() {
    const auto path = appInfoFilePath();
    if (!path || !writeAppInfo(appInfo(), *path)) {
        logError(QStringLiteral("Failed to save appInfo.dat."));
        return false;
    }
    return true;
}

QStringList VxApp::upgradedAtLaunchPluginList() const {
    std::lock_guard lock(mutex_);
    return upgradedAtLaunchPluginList_;
}

void VxApp::setUpgradedAtLaunchPluginList(const QStringList& identifiers) {
    std::lock_guard lock(mutex_);
    upgradedAtLaunchPluginList_ = identifiers;
}
