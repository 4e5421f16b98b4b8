#pragma once
// The web view module's entry: the one object the application's loader asks
// for web views. Built as tavo_webview.so, the only part of the program that
// links the web engine.
#include <QObject>

#include "Popover/WebPageViewFactory.h"

class WebViewModule : public QObject, public WebPageViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WebPageViewFactory_iid)
    Q_INTERFACES(WebPageViewFactory)
  public:
    WebPageView* makeView(QWidget* parent, const WebPagePolicy& policy) override;
};
