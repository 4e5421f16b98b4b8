/*
 * Records the click before looking up the site, so the event is tracked even when no page opens.
 */
#include "Preferences/GetPluginsLink.h"

#include "Util/ProductSite.h"
#include "Util/ReportingClient.h"

void openGetPlugins(const QString& from, const UserDefaults& settings,
                    const std::function<void(const QUrl&)>& openUrl) {
    trackEvent(VxEvent::prefGetPluginButtonClicked, {{QStringLiteral("from"), from}});
    if (const std::optional<QUrl> site = ProductSite::home(settings)) openUrl(*site);
}
