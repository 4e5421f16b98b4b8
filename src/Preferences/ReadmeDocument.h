#pragma once
// A plugin's readme as an HTML page: the Markdown file found in the plugin's
// folder, rendered by CommonMark's default rules, which leave raw HTML out; and the
// pages it links to inside the folder. Each page is refused unless its HTML is within
// the bounds Qt's text engine handles (Preferences/ReadmeMarkupBounds.h), checked
// before Qt sees it. Pure functions; the Plugins pane runs them on a worker thread.
#include <QString>
#include <QUrl>
#include <memory>
#include <variant>

#include "DataModel/WPlugin.h"
#include "Util/VxError.h"

class ReadmeTextDocument;

struct ReadmeDocument {
    QString identifier;  // the plugin it belongs to
    QString folder;      // the plugin's folder
    QString html;        // the rendered fragment
    // The linked page shown, with the fragment to scroll to; empty for the readme itself.
    QUrl source;
    // The page typeset on the worker, ready for the main thread; none until then.
    std::shared_ptr<ReadmeTextDocument> typesetPage;

    // The plugin's readme file read (a regular file within the readme limit of
    // Util/PluginFile.h: a readme is a page, not a data set; UTF-8) and rendered.
    // Without such a file the error is `missing()`; a file that is there but cannot be
    // shown gives the reason, a phrase to follow "could not be shown: ".
    static std::variant<ReadmeDocument, VxError> load(const WPlugin& plugin);
    // A page a readme links to, a file inside the folder read as the readme is: Markdown
    // when its name ends in .md, .markdown or .mkd, HTML otherwise. Errors as for load.
    static std::variant<ReadmeDocument, VxError> loadPage(const QString& identifier, const QString& folder,
                                                          const QUrl& url);

    // The error of a plugin that has no readme.
    static VxError missing();
    static bool isMissing(const VxError& error);

    // The whole page: the style sheet inlined before the fragment.
    QString page(const QString& styleSheet) const;
    // What the page's relative links and pictures resolve against.
    QUrl baseUrl() const;
};

// What a click on a link in a readme page does.
enum class ReadmeNavigation {
    loadInPlace,    // a file inside the plugin's folder, or an about: page
    openInBrowser,  // http and https
    cancel,         // anything else: other schemes, files outside the folder
};

ReadmeNavigation readmeNavigation(const QUrl& url, const QString& pluginFolder);
