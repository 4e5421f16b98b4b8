#pragma once
// What the web view module offers the application, and what the application
// lends it: the rules of what a page may reach, which stay here beside their
// tests and the log. Header only, shared by both sides.
#include <QtPlugin>
#include <functional>
#include <optional>

#include "Popover/WebPageView.h"

struct WebPagePolicy {
    // A request of a page (`firstParty` is the page's own address), with the
    // plugin folder of a local page; a refusal is logged by the application.
    std::function<bool(const QUrl& request, const QUrl& firstParty, const std::optional<QString>& pluginFolder)>
        mayRequest;
    // A navigation of the page or of a frame in it.
    std::function<bool(const QUrl& url)> mayNavigate;
};

class WebPageViewFactory {
  public:
    virtual ~WebPageViewFactory() = default;
    virtual WebPageView* makeView(QWidget* parent, const WebPagePolicy& policy) = 0;
};

// Versioned: a module built against another form of these classes is refused on loading.
#define WebPageViewFactory_iid "app.tavo.Tavo.WebPageViewFactory/1"
Q_DECLARE_INTERFACE(WebPageViewFactory, WebPageViewFactory_iid)
