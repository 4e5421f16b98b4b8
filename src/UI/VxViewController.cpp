/*
 * Builds the view lazily: view() runs loadView(), stores the result and only then calls
 * viewDidLoad(), which logs and reports the screen under its runtime class name.
 */
#include "UI/VxViewController.h"

#include "BuildInfo.h"
#include "UI/VxView.h"
#include "Util/Log.h"
#include "Util/ReportingClient.h"

VxViewController::VxViewController(QObject* parent) : QObject(parent) {}

VxViewController::~VxViewController() {
    // A view handed to a window belongs to it; one never placed is ours.
    if (view_ != nullptr && view_->parent() == nullptr) delete view_;
}

QWidget* VxViewController::view() {
    if (view_ == nullptr) {
        // Stored before viewDidLoad() runs, so an override that calls view() gets this widget
        // instead of loading a second one.
        view_ = loadView();
        viewDidLoad();
    }
    return view_;
}

QWidget* VxViewController::loadView() { return new VxView(); }

void VxViewController::viewDidLoad() {
    const QString className = QLatin1String(metaObject()->className());
    logInfo(QStringLiteral("viewDidLoad: %1.%2").arg(QLatin1String(BuildInfo::kName), className));
    trackEvent(VxEvent::contentView, {{QStringLiteral("VC"), className}});
}
