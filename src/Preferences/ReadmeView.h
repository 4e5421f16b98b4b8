#pragma once
// Shows a plugin's readme pages in a web view of the web view helper (made by the
// maker it is handed, the popovers' own), where a page that loops, crashes or grows
// past its bounds ends without touching this process. Pages come read and rendered
// from a readme thread (Preferences/ReadmeReading.h); the view never reads a file.
// A followed link is handed back: web links go to the browser through `openUrl`, a
// page of the plugin's folder is asked for through `openPage`, every other link is
// ignored. The page view is made with the first page, so a plugin without a readme
// never starts the helper; where the helper cannot run, the view says why in place
// of the page, as web popovers do. The page takes the view's window colours, and is
// shown again in new ones when they change (a switch between light and dark). Main thread.
#include <QWidget>
#include <functional>
#include <optional>

#include "Popover/WebPageView.h"
#include "Preferences/ReadmeDocument.h"

class ReadmeView : public QWidget {
  public:
    using PageMaker = std::function<WebPageView*(QWidget* parent)>;

    ReadmeView(PageMaker makePage, QWidget* parent = nullptr);

    // Hands the page to the web view; `settled` tells how it went.
    void showDocument(const ReadmeDocument& document);
    // An empty page, of no plugin.
    void clearDocument();
    // Lets go of the web view while the pane is off screen, so that the helper can end;
    // the page shown is kept. Pages handed over meanwhile wait too: `showAgain` shows
    // the last in a new web view, and only then is it settled.
    void letGo();
    void showAgain();

    // The plugin whose page is shown and its folder; empty when none is.
    QString identifier() const { return shown_.identifier; }
    QString folder() const { return shown_.folder; }

    // Opens a web link in the user's browser.
    std::function<void(const QUrl&)> openUrl;
    // Asks for a page of the plugin's folder, a link's target resolved against the page shown.
    std::function<void(const QUrl&)> openPage;
    // The page handed over is shown (no reason; where no page can be shown at all, the
    // view says so itself), or could not be: why, a phrase to follow "could not be shown: ".
    std::function<void(const std::optional<QString>& failure)> settled;

    // The web view; none before the first page (tests read the page through it).
    WebPageView* pageView() const { return page_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    WebPageView* page();
    void follow(const QUrl& link);
    void settle(const std::optional<QString>& failure);

    PageMaker makePage_;
    WebPageView* page_ = nullptr;
    ReadmeDocument shown_;
    // The window colours the page shown was painted in.
    QColor shownText_;
    QColor shownBackground_;
    // A page was handed over and has not come yet.
    bool waiting_ = false;
    // The web view was let go of; pages wait for `showAgain`.
    bool away_ = false;
};
