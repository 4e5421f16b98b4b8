/*
 * The path from a typed query to an opened web address is checked here step by step. engineAndTerm
 * splits a leading engine keyword from the term, searchURL builds the engine's address from both,
 * and search passes that address to an opener given to the constructor. The chosen engine is read
 * and written through a getter and setter pair, so a plain string can take the place of the
 * settings store.
 */
#include <gtest/gtest.h>

#include "Service/WebSearchService.h"

namespace {
// Both lambdas capture this, so the object must stay in place for as long as the service uses
// them.
struct FakeSetting {
    QString stored;
    WebSearchService::EngineSetting setting() {
        return {[this] { return stored; }, [this](const QString& value) { stored = value; }};
    }
};
}  // namespace

TEST(WebSearchService, QueryKeywordPicksTheEngine) {
    using Result = std::optional<std::pair<SearchEngine, QString>>;
    // The split falls at the first space or tab and the rest is kept as typed: "google  cats"
    // gives " cats" with one space left. Without such a separator, or with anything before the
    // keyword, there is no match. Case is ignored, and Wikipedia answers to "wiki" but not to its
    // full name.
    const struct {
        QString query;
        Result expected;
    } cases[] = {
        {"wiki mars", std::pair{SearchEngine::wikipedia, QString("mars")}},
        {"Google cats", std::pair{SearchEngine::google, QString("cats")}},
        {"GOOGLE cats", std::pair{SearchEngine::google, QString("cats")}},
        {"duckduckgo big cats", std::pair{SearchEngine::duckduckgo, QString("big cats")}},
        {"yandex\tcats", std::pair{SearchEngine::yandex, QString("cats")}},
        {"google  cats", std::pair{SearchEngine::google, QString(" cats")}},
        {"google ", std::pair{SearchEngine::google, QString()}},
        {"wikipedia cats", std::nullopt},
        {"google", std::nullopt},
        {"", std::nullopt},
        {" google cats", std::nullopt},
        {"google\ncats", std::nullopt},
        {"cats google", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebSearchService::engineAndTerm(c.query), c.expected) << c.query.toStdString();
}

// The term travels as one query value, whatever it holds.
TEST(WebSearchService, TermIsEncodedAsOneQueryValue) {
    const struct {
        SearchItem item;
        QString url;
    } cases[] = {
        {{SearchEngine::bing, "a&b"}, "https://www.bing.com/search?q=a%26b"},
        {{SearchEngine::bing, "a b"}, "https://www.bing.com/search?q=a%20b"},
        {{SearchEngine::google, "c++"}, "https://www.google.com/search?q=c%2B%2B"},
        {{SearchEngine::google, " cats"}, "https://www.google.com/search?q=%20cats"},
        {{SearchEngine::baidu, "x=1#top?"}, "https://www.baidu.com/s?wd=x%3D1%23top%3F"},
        {{SearchEngine::yandex, "Ärger"}, "https://yandex.com/search/?text=%C3%84rger"},
        {{SearchEngine::ask, "mars"}, "https://www.ask.com/web?q=mars"},
    };
    for (const auto& c : cases) {
        const auto url = WebSearchService::searchURL(c.item);
        ASSERT_TRUE(url) << c.url.toStdString();
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), c.url);
        // Taking everything from field 1 on keeps later equals signs, so "wd=x=1#top?" yields
        // "x=1#top?", the whole term.
        EXPECT_EQ(url->query(QUrl::FullyDecoded).section(u'=', 1), c.item.term);
    }
}

TEST(WebSearchService, SearchOpensTheEngineAddressOfANonEmptyTerm) {
    std::vector<QUrl> opened;
    FakeSetting setting;
    WebSearchService service(setting.setting(), [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    service.search({SearchEngine::google, ""});
    service.search({SearchEngine::wikipedia, "mars"});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), "https://en.wikipedia.org/w/index.php?search=mars");
}

TEST(WebSearchService, ChosenEngineIsTheExactStoredRawValue) {
    FakeSetting setting;
    WebSearchService service(setting.setting(), [](const QUrl&) { return true; });
    // The comparison is case-sensitive: "bing" isn't the raw value "Bing", so it falls back to
    // Google just as an empty setting does.
    const struct {
        QString stored;
        SearchEngine expected;
    } cases[] = {
        {"", SearchEngine::google},   {"google", SearchEngine::google},         {"bing", SearchEngine::google},
        {"Bing", SearchEngine::bing}, {"DuckDuckGo", SearchEngine::duckduckgo},
    };
    for (const auto& c : cases) {
        setting.stored = c.stored;
        EXPECT_EQ(service.currentSearchEngine(), c.expected) << c.stored.toStdString();
    }
    for (SearchEngine engine : allSearchEngines()) {
        service.setSearchEngine(engine);
        EXPECT_EQ(setting.stored, rawValue(engine));
        EXPECT_EQ(service.currentSearchEngine(), engine);
    }
}
