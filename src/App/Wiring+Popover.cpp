// The popovers take the application's services from here.
#include <QDesktopServices>

#include "Popover/PopUpWebViewController.h"
#include "Service/PasteboardService.h"
#include "Service/VxApp.h"

PopUpWebViewController::Actions PopUpWebViewController::Actions::live() {
    return {
        [](const QString& text) { PasteboardService::shared().copy(text); },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        [](const QString& text) { VxApp::shared().showToast(text); },
    };
}
