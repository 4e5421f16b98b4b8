/*
 * Ties each search engine to its stored text and its query keyword through one constant table,
 * which the lookups here scan from the top. The list of engines is copied from the same table, so
 * the row order is also the order in which they are offered.
 */
#include "Service/SearchEngine.h"

namespace {
struct EngineNames {
    SearchEngine engine;
    const char16_t* rawValue;
    const char16_t* keyword;
};
constexpr EngineNames kEngines[] = {
    {SearchEngine::google, u"Google", u"google"},     {SearchEngine::duckduckgo, u"DuckDuckGo", u"duckduckgo"},
    {SearchEngine::bing, u"Bing", u"bing"},           {SearchEngine::baidu, u"Baidu", u"baidu"},
    {SearchEngine::wikipedia, u"Wikipedia", u"wiki"}, {SearchEngine::yahoo, u"Yahoo", u"yahoo"},
    {SearchEngine::yandex, u"Yandex", u"yandex"},     {SearchEngine::ask, u"Ask", u"ask"},
};

const EngineNames& namesOf(SearchEngine engine) {
    for (const auto& names : kEngines) {
        if (names.engine == engine) return names;
    }
    // Reached only by a value without a row, which then takes the names of the first row, Google.
    return kEngines[0];
}
}  // namespace

const std::array<SearchEngine, 8>& allSearchEngines() {
    static const std::array<SearchEngine, 8> engines = [] {
        std::array<SearchEngine, 8> list{};
        for (size_t i = 0; i < list.size(); ++i) list[i] = kEngines[i].engine;
        return list;
    }();
    return engines;
}

QString rawValue(SearchEngine engine) { return QString::fromUtf16(namesOf(engine).rawValue); }

// The match is exact and case-sensitive: "Google" gives google, while "GOOGLE" or the keyword
// "wiki" gives nothing.
std::optional<SearchEngine> searchEngineFromRawValue(QStringView text) {
    for (const auto& names : kEngines) {
        if (text == QStringView(names.rawValue)) return names.engine;
    }
    return std::nullopt;
}

QString keyword(SearchEngine engine) { return QString::fromUtf16(namesOf(engine).keyword); }
