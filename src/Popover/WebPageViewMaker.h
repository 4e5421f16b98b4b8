#pragma once
// Makes the web views of popover pages and readme pages. The web engine runs in a helper
// program (tavo-webview beside the application's program), started with the
// first web view and ended when the last one goes, so its memory returns and
// a run that shows no web page never starts it. Where web pages cannot be
// shown (no helper program, or the engine would refuse to start as root) each
// view says why instead; a failure is logged once until it changes or a
// helper runs again. The maker owns every helper it started, also one that ended
// and was replaced and is still winding down: those still there when the maker goes
// go with it, their processes ended. Its views go before it. Main thread.
#include <QObject>
#include <QPointer>
#include <QString>

#include "Popover/WebPageView.h"

class WebViewHelperProcess;

class WebPageViewMaker {
  public:
    static constexpr const char* kHelperFileName = "tavo-webview";

    explicit WebPageViewMaker(QString programFolder);

    // Where the application's maker looks: beside the program, unless a
    // folder was named. Test and benchmark programs live elsewhere in the
    // build tree and name the folder before their first web view.
    static QString programFolder();
    static void useProgramFolder(const QString& folder);

    // The application's maker, shared by popovers and the Plugins pane (made by the wiring).
    static WebPageViewMaker& live();

    WebPageView* makeView(QWidget* parent, WebPageUse use = WebPageUse::popover);
    // The helper the views use now; none while no web view exists.
    WebViewHelperProcess* helper() const;

  private:
    WebPageView* unavailable(const QString& reason, QWidget* parent);

    QString program_;
    // The parent of every helper started here; one frees itself once its process has ended.
    QObject helpers_;
    QPointer<WebViewHelperProcess> helper_;
    QString lastFailure_;
};
