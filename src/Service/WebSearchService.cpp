/*
 * Turns typed text into a web address and hands it to the injected opener. A query is first split
 * into an engine and a term by engineAndTerm(); the resulting item goes to search(), which lets
 * searchURL() build and check the address before anything is opened. The only state is the pair of
 * injected functions, so the stored engine is read afresh on each request.
 */
#include "Service/WebSearchService.h"

#include "Util/Log.h"
#include "Util/Whitespace.h"

namespace {
QStringList splitAtWhitespace(QStringView text) {
    // Starts with one empty piece, so last() is valid from the first character on. Neighbouring
    // separators give empty pieces: "a", two spaces, "b" becomes "a", "", "b".
    QStringList pieces{QString()};
    for (QChar c : text) {
        if (isHorizontalWhitespace(c)) {
            pieces.append(QString());
        } else {
            pieces.last().append(c);
        }
    }
    return pieces;
}

}  // namespace

WebSearchService::WebSearchService(EngineSetting setting, OpenURL openURL)
    : setting_(std::move(setting)), openURL_(std::move(openURL)) {}

SearchEngine WebSearchService::currentSearchEngine() const {
    return searchEngineFromRawValue(setting_.read()).value_or(SearchEngine::google);
}

void WebSearchService::setSearchEngine(SearchEngine engine) { setting_.write(rawValue(engine)); }

std::optional<std::pair<SearchEngine, QString>> WebSearchService::engineAndTerm(QStringView query) {
    QStringList pieces = splitAtWhitespace(query);
    // A single piece means no separator was typed yet, so a bare keyword is still ordinary text.
    if (pieces.size() == 1) return std::nullopt;
    // Only the keyword is lowercased; the term keeps its case. Leading whitespace makes this piece
    // empty rather than skipping to the next word.
    const QString first = pieces.takeFirst().toLower();
    for (SearchEngine engine : allSearchEngines()) {
        // Joining the empty pieces again keeps repeated spaces in the term, each separator coming
        // back as a plain space. A keyword followed by one space gives an empty term, which
        // searchURL() later refuses.
        if (keyword(engine) == first) return std::pair{engine, pieces.join(u' ')};
    }
    return std::nullopt;
}

QString WebSearchService::searchBaseURL(SearchEngine engine) {
    switch (engine) {
        case SearchEngine::google: return "https://www.google.com/search?q=";
        case SearchEngine::duckduckgo: return "https://duckduckgo.com/?q=";
        case SearchEngine::bing: return "https://www.bing.com/search?q=";
        case SearchEngine::baidu: return "https://www.baidu.com/s?wd=";
        // Each language may point at its own edition.
        case SearchEngine::wikipedia: return qtTrId("BaseURL-Wiki");
        case SearchEngine::yahoo: return "https://search.yahoo.com/search?p=";
        case SearchEngine::yandex: return "https://yandex.com/search/?text=";
        case SearchEngine::ask: return "https://www.ask.com/web?q=";
    }
    // Reached only for a value outside the enum. The empty base leaves an address without a
    // scheme, which searchURL() turns down.
    return {};
}

std::optional<QUrl> WebSearchService::searchURL(const SearchItem& item) {
    if (item.term.isEmpty()) return std::nullopt;
    // The term is one query value: "&", "=", "+" and "#" are escaped so that
    // "c++" and "a&b" reach the engine as typed.
    const QString address = searchBaseURL(item.engine) + QString::fromLatin1(QUrl::toPercentEncoding(item.term));
    const QUrl url(address, QUrl::StrictMode);
    // The scheme check also catches a missing Wikipedia translation: qtTrId() then returns the id
    // itself, and "BaseURL-Wikicats" is a relative address with no scheme.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) return std::nullopt;
    return url;
}

void WebSearchService::search(const SearchItem& item) const {
    const auto url = searchURL(item);
    if (!url) return;
    if (!openURL_(*url)) logWarning("The browser could not open the web search.");
}
