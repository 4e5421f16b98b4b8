#pragma once
// A plugin's readme as an HTML page: the Markdown file found in the plugin's
// folder, rendered by CommonMark's default rules, which leave raw HTML out; and the
// pages it links to inside the folder. What a page costs to lay out is bounded where
// it is laid out, in the web view helper (WebViewHost/ReadmePageWatch.h). Pure
// functions; the Plugins pane runs them on a readme thread.
#include <QPalette>
#include <QString>
#include <QUrl>
#include <variant>

#include "DataModel/WPlugin.h"
#include "Util/VxError.h"

struct ReadmeDocument {
    QString identifier;  // the plugin it belongs to
    QString folder;      // the plugin's folder
    QString html;        // the rendered fragment
    // The file the page is, with the fragment a link named; its links and pictures
    // resolve against it.
    QUrl source;

    // The plugin's readme file read (a regular file within the readme limit of
    // Util/PluginFile.h: a readme is a page, not a data set; UTF-8) and rendered.
    // Without such a file the error is `missing()`; a file that is there but cannot be
    // shown gives the reason, a phrase to follow "could not be shown: ". A page the web
    // engine would not show is refused too (`readmePageFits`, Plugin/WebPage/WebPageAccess.h).
    static std::variant<ReadmeDocument, VxError> load(const WPlugin& plugin);
    // A page a readme links to, a file inside the folder read as the readme is: Markdown
    // when its name ends in .md, .markdown or .mkd, HTML otherwise. Errors as for load.
    static std::variant<ReadmeDocument, VxError> loadPage(const QString& identifier, const QString& folder,
                                                          const QUrl& url);

    // The error of a plugin that has no readme.
    static VxError missing();
    static bool isMissing(const VxError& error);

    // The whole page: the readme style sheet linked, the text and the page in the pane's
    // window colours, then the fragment. The page paints its own background: the helper's
    // view is a window of another process, so nothing of the pane shows through it.
    QString page(const QPalette& pane) const;
};

// What a click on a link in a readme page does.
enum class ReadmeNavigation {
    loadInPlace,    // a file inside the plugin's folder, or an about: page
    openInBrowser,  // http and https
    cancel,         // anything else: other schemes, files outside the folder
};

ReadmeNavigation readmeNavigation(const QUrl& url, const QString& pluginFolder);
