#pragma once
// Searching the web for what was typed: the user's chosen engine, a keyword
// at the start of a query that picks another engine for one search, and the
// engine's search address opened in the default browser.
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>

#include "Service/SearchEngine.h"

class WebSearchService {
  public:
    // Where the chosen engine's raw value is kept: the user settings in the application.
    struct EngineSetting {
        std::function<QString()> read;
        std::function<void(const QString&)> write;
    };
    using OpenURL = std::function<bool(const QUrl&)>;

    // Made by the wiring on the application's settings and the desktop's link opener.
    static WebSearchService& shared();
    WebSearchService(EngineSetting setting, OpenURL openURL);

    // The stored engine; Google when nothing or no exact raw value is stored.
    SearchEngine currentSearchEngine() const;
    void setSearchEngine(SearchEngine engine);

    // The engine named by the query's first word and the rest of the query;
    // none when the query does not start with a keyword followed by more text.
    static std::optional<std::pair<SearchEngine, QString>> engineAndTerm(QStringView query);

    // Opens the engine's results for the term; nothing for an empty term.
    void search(const SearchItem& item) const;

    static QString searchBaseURL(SearchEngine engine);
    // The address search() opens; none for an empty term or an address that cannot be built.
    static std::optional<QUrl> searchURL(const SearchItem& item);

  private:
    EngineSetting setting_;
    OpenURL openURL_;
};
