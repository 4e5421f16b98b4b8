#pragma once
// A plugin's readme as an HTML page: the Markdown file found in the plugin's
// folder, rendered by CommonMark's default rules, which leave raw HTML out.
// Pure functions; the Plugins pane runs them on a worker thread.
#include <QString>
#include <QUrl>
#include <memory>
#include <variant>

#include "DataModel/WPlugin.h"
#include "Util/VxError.h"

class ReadmeTextDocument;

struct ReadmeDocument {
    QString identifier;  // the plugin it belongs to
    QString folder;      // the plugin's folder, against which the page's links resolve
    QString html;        // the rendered fragment
    // The page typeset on the worker, ready for the main thread; none until then.
    std::shared_ptr<ReadmeTextDocument> typesetPage;

    // The plugin's readme file read (a regular file within the readme limit of
    // Util/PluginFile.h: a readme is a page, not a data set; UTF-8) and rendered; "Failed to read md file." when there
    // is no such file, "Failed to parse md string to HTML." when rendering fails.
    static std::variant<ReadmeDocument, VxError> load(const WPlugin& plugin);

    // The whole page: the style sheet inlined before the fragment.
    QString page(const QString& styleSheet) const;
    QUrl baseUrl() const;
};

// What a click on a link in a readme page does.
enum class ReadmeNavigation {
    loadInPlace,    // a file inside the plugin's folder, or an about: page
    openInBrowser,  // http and https
    cancel,         // anything else: other schemes, files outside the folder
};

ReadmeNavigation readmeNavigation(const QUrl& url, const QString& pluginFolder);
