/*
 * Reports a pane's loading as an event that carries its runtime class.
 */
#include "Preferences/VxPreferViewController.h"

#include "Util/ReportingClient.h"

void VxPreferViewController::viewDidLoad() {
    VxViewController::viewDidLoad();
    trackEvent(VxEvent::contentView, {{QStringLiteral("VC"), QLatin1String(metaObject()->className())}});
}
