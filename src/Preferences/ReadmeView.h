#pragma once
// Shows a plugin's readme page as rich text, without scripts. Pictures and linked
// pages load only from inside the plugin's folder; web links go to the browser;
// every other link is ignored. Not a web view: that one loads addresses only
// (no HTML text with a base), keeps JavaScript on, has no hook to refuse a
// navigation, and as root with its sandbox on the web engine does not start.
#include <QTextBrowser>
#include <functional>
#include <memory>

#include "Preferences/ReadmeDocument.h"
#include "Preferences/ReadmeTextDocument.h"

class ReadmeView : public QTextBrowser {
    Q_OBJECT
  public:
    explicit ReadmeView(QWidget* parent = nullptr);

    // Shows the page typeset on the worker, or typesets it here when it was not.
    void showDocument(const ReadmeDocument& document);
    // An empty page, for a plugin without a readme that can be shown.
    void clearDocument();

    // Opens a web link in the user's browser.
    std::function<void(const QUrl&)> openUrl;

    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void follow(const QUrl& link);

    QString folder() const;

    std::shared_ptr<ReadmeTextDocument> shown_;
};
