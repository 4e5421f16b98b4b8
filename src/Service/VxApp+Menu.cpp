// Commands of the application menu that open the application's own windows or end it.
#include <QCoreApplication>

#include "Service/VxApp.h"
#include "Util/ReportingClient.h"

void VxApp::showPreference() { shell().showPreferences(PreferTab::general); }

void VxApp::about() { shell().showPreferences(PreferTab::about); }

void VxApp::quit() {
    trackEvent(VxEvent::quitApp, {{QStringLiteral("from"), QStringLiteral("mainMenu")}});
    QCoreApplication::quit();
}
