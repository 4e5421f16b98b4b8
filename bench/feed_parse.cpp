// A large RSS feed read into the JSON scripts receive: 5,000 items in about
// 5 MB, parsed and written as compact JSON, beside a baseline that only walks
// the same document's XML tokens. Target: under 150 ms. Each runs for a few
// seconds: the first pass pays for fresh memory pages, which a running
// application has long had.
#include <benchmark/benchmark.h>

#include <QXmlStreamReader>

#include "Feed/RssParser.h"

namespace {

constexpr int kItems = 5000;

// Items of about 1 KB each, with every field the parser reads.
const QByteArray& feedDocument() {
    static const QByteArray document = [] {
        QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:content="http://purl.org/rss/1.0/modules/content/" xmlns:dc="http://purl.org/dc/elements/1.1/">
<channel><title>Bench</title><link>https://bench.example.org/</link><description>Many items</description>
<image><url>https://bench.example.org/logo.png</url><title>Bench</title></image>
)";
        const QByteArray body = QByteArray(640, 'x');
        for (int i = 0; i < kItems; ++i) {
            const QByteArray n = QByteArray::number(i);
            text += "<item><title>Item " + n + "</title><link>https://bench.example.org/items/" + n +
                    "</link><description>Summary of item " + n + "</description><dc:creator>Desk</dc:creator>" +
                    "<pubDate>Mon, 03 Jun 2024 07:00:00 GMT</pubDate><guid>item-" + n + "</guid>" +
                    "<category>News</category><enclosure url=\"https://bench.example.org/" + n +
                    ".mp3\" length=\"1234\" type=\"audio/mpeg\"/><content:encoded><![CDATA[<p>" + body +
                    "</p>]]></content:encoded></item>\n";
        }
        return text + "</channel></rss>\n";
    }();
    return document;
}

void BM_FeedToScriptJson(benchmark::State& state) {
    for (auto _ : state) {
        const RssParseResult result = parseRssDocument(feedDocument());
        benchmark::DoNotOptimize(std::get<RssChannel>(result).toJsonText());
    }
    state.counters["MB"] = static_cast<double>(feedDocument().size()) / 1e6;
}
BENCHMARK(BM_FeedToScriptJson)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_BaselineXmlTokens(benchmark::State& state) {
    for (auto _ : state) {
        QXmlStreamReader reader(feedDocument());
        while (!reader.atEnd()) reader.readNext();
        benchmark::DoNotOptimize(reader.hasError());
    }
}
BENCHMARK(BM_BaselineXmlTokens)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    feedDocument();  // written before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
