#pragma once
// Shows a plugin's readme page as rich text, without scripts. Pages come typeset
// from a worker (Preferences/ReadmeTypesetting.h): a followed link asks for the page
// through `openPage` rather than loading it here, so no page is parsed and no file is
// read on the main thread. Pictures and linked pages load only from inside the plugin's
// folder; web links go to the browser; every other link is ignored. Not a web view:
// that one loads addresses only (no HTML text with a base), keeps JavaScript on, has
// no hook to refuse a navigation, and as root with its sandbox on the web engine does
// not start.
#include <QTextBrowser>
#include <functional>
#include <memory>

#include "Preferences/ReadmeDocument.h"
#include "Preferences/ReadmeTextDocument.h"

class ReadmeView : public QTextBrowser {
    Q_OBJECT
  public:
    explicit ReadmeView(QWidget* parent = nullptr);

    // Shows the page typeset on the worker, at its fragment when it names one.
    void showDocument(const ReadmeDocument& document);
    // An empty page, of no plugin.
    void clearDocument();

    // The plugin whose page is shown and its folder; empty when none is.
    QString identifier() const;
    QString folder() const;

    // Opens a web link in the user's browser.
    std::function<void(const QUrl&)> openUrl;
    // Asks for a page of the plugin's folder, a link's target resolved against the page shown.
    std::function<void(const QUrl&)> openPage;

  private:
    void follow(const QUrl& link);

    std::shared_ptr<ReadmeTextDocument> shown_;
};
