#pragma once
// The web-search engines offered by the search field and the preferences, in
// the order of the preference pop-up. The raw value is what the setting
// stores, what the pop-up shows and what names the engine's icon.
#include <QString>
#include <array>
#include <optional>

enum class SearchEngine { google, duckduckgo, bing, baidu, wikipedia, yahoo, yandex, ask };

const std::array<SearchEngine, 8>& allSearchEngines();

QString rawValue(SearchEngine engine);
std::optional<SearchEngine> searchEngineFromRawValue(QStringView text);

// What a query may start with to search this engine once: "wiki mars".
QString keyword(SearchEngine engine);

// A search of one engine for one term.
struct SearchItem {
    SearchEngine engine;
    QString term;

    bool operator==(const SearchItem&) const = default;
};
