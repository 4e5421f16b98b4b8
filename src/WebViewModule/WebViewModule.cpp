/*
 * Makes a new web view on each call, owned by the given parent.
 */
#include "WebViewModule/WebViewModule.h"

#include "WebViewModule/NoFocusWebView.h"

WebPageView* WebViewModule::makeView(QWidget* parent, const WebPagePolicy& policy) {
    return new NoFocusWebView(policy, parent);
}
