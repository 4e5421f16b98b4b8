// Following the desktop's light or dark appearance.
#include <QCoreApplication>
#include <QTimer>

#include "Service/VxApp.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

namespace {
// The desktop may report before its new theme is in place everywhere.
constexpr int kAppearanceSettleMs = 100;
}  // namespace

void VxApp::appleInterfaceThemeChanged(const QString& description) {
    logDebug(QStringLiteral("notification: ") + description);
    QTimer::singleShot(kAppearanceSettleMs, QCoreApplication::instance(), [this] {
        const bool dark = readIsDarkMode();
        trackEvent(VxEvent::appleInterfaceThemeChanged,
                   {{QStringLiteral("theme"), themeName(dark)}});
        isDarkMode.accept(dark);
        logInfo(QStringLiteral("self.isDarkMode: ") + trueOrFalse(dark));
    });
}
