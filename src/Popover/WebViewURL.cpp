/*
 * Cuts an address down to scheme, host, port and path for logging.
 */
#include "Popover/WebViewURL.h"

QString loggableURL(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}
