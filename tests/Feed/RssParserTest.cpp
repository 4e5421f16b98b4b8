/*
 * Checks that several RSS formats end up in one channel shape, and that other documents are
 * refused with a reason. Documents come from fixture files or from text in the test; scriptJson
 * parses each one and reduces the possible results to one JSON object, which is compared with the
 * expected value. Comparing whole objects also catches a field that should not be there.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "Feed/RssParser.h"

namespace {

QByteArray fixture(const QString& name) {
    // The macro is a string literal that the compiler joins with the text after it, so it must be
    // defined as a quoted path.
    QFile file(QStringLiteral(TAVO_TEST_FIXTURES "/feeds/") + name);
    // A file that does not open marks the test as failed but does not stop it; the caller then
    // goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The channel as scripts receive it, or the reason it was refused.
QJsonObject scriptJson(const QByteArray& document) {
    const RssParseResult result = parseRssDocument(document);
    if (const auto* channel = std::get_if<RssChannel>(&result)) {
        // The text is parsed back into an object, so the order of keys and the spacing make no
        // difference to the comparison.
        return QJsonDocument::fromJson(channel->toJsonText().toUtf8()).object();
    }
    // This result is given a fixed text, while a failure brings its own description. Both go under
    // "refused", so one lookup serves either case.
    if (std::holds_alternative<OtherFeedKind>(result)) return {{"refused", "other kind"}};
    return {{"refused", std::get<FeedParseFailure>(result).description}};
}

QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

}  // namespace

TEST(RssParser, EveryRssVersionReadsIntoTheSameChannel) {
    // A field without a value is left out, not set to null: "Ferry timetable" has no link key at
    // all. Widths and lengths stay text, such as "88", and dates keep their written form, so both
    // date styles appear side by side.
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"news.rss", R"({"title": "Harbour News", "link": "https://news.example.org/", "description": "Boats & tides",
            "language": "en", "lastBuildDate": "Mon, 03 Jun 2024 08:00:00 GMT",
            "image": {"title": "Logo", "url": "https://news.example.org/logo.png", "width": "88"},
            "items": [{"title": "Tide tables", "link": "https://news.example.org/tides",
                       "description": "<p>High water at <b>06:12</b></p>", "author": "harbourmaster@news.example.org",
                       "pubDate": "Mon, 03 Jun 2024 07:00:00 GMT", "guid": "tides-2024-06-03",
                       "categories": [{"value": "Tides"}, {"value": "Harbour", "domain": "https://news.example.org/topics"}],
                       "enclosure": {"url": "https://news.example.org/tides.mp3", "length": "123456", "type": "audio/mpeg"},
                       "content": "<p>High water at <b>06:12</b>, low water at 12:30.</p>"},
                      {"title": "Ferry timetable", "author": "desk@news.example.org", "pubDate": "2024-06-02T09:00:00Z"}]})"},
        {"rss091.rss", R"({"title": "Old Harbour", "link": "https://old.example.org/", "description": "Since 1999",
            "language": "en-us",
            "image": {"title": "Old Harbour", "url": "https://old.example.org/logo.gif", "link": "https://old.example.org/",
                      "width": "88", "height": "31", "description": "The harbour at dawn"},
            "items": [{"title": "Lighthouse", "link": "https://old.example.org/lighthouse",
                       "description": "Repainted in café white"}]})"},
        {"rss10.rdf",
         R"({"title": "Quay Notes", "link": "https://rdf.example.org/", "description": "Notes from the quay",
            "image": {"title": "Quay Notes", "url": "https://rdf.example.org/logo.png", "link": "https://rdf.example.org/"},
            "items": [{"title": "Cranes", "link": "https://rdf.example.org/cranes", "author": "Ada",
                       "pubDate": "2024-06-01T10:00:00Z", "content": "<p>Two new cranes.</p>"},
                      {"title": "Nets", "link": "https://rdf.example.org/nets"}]})"},
        {"rss090.rdf",
         R"({"title": "Netscape Era", "link": "https://ninety.example.org/", "description": "The first of them",
            "image": {"title": "Netscape Era", "url": "https://ninety.example.org/logo.gif", "link": "https://ninety.example.org/"},
            "items": [{"title": "Hello", "link": "https://ninety.example.org/hello"}]})"},
    };
    for (const auto& c : cases) {
        const QJsonObject expected = json(c.expected);
        // A slip in the expected JSON parses to an empty object. Stopping here names the bad row,
        // where the comparison would blame the parser.
        ASSERT_FALSE(expected.isEmpty()) << "expected JSON of " << c.file;
        EXPECT_EQ(scriptJson(fixture(c.file)), expected) << c.file;
    }
}

TEST(RssParser, DocumentsThatAreNoRssAreRefused) {
    // Namespaces decide as well as names: an RDF root without its namespace is no feed, while a
    // channel outside the RSS namespace leaves a feed that has no channel. In the last row the
    // text is 117 characters long, so column 117 is the point where it breaks off.
    const std::pair<QByteArray, QString> cases[] = {
        {fixture("atom.xml"), "other kind"},
        {fixture("jsonfeed.json"), "other kind"},
        {fixture("broken.rss"), "Opening and ending tag mismatch. (line 2, column 53)"},
        {R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/">
              <item><title>Lost</title></item></rdf:RDF>)",
         "The feed has no channel."},
        {R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><channel><title>No RSS namespace</title></channel></rdf:RDF>)",
         "The feed has no channel."},
        {R"(<RDF><channel><title>No RDF namespace</title></channel></RDF>)", "The document is not a feed."},
        {R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/"><channel><title>Cut)",
         "Premature end of document. (line 1, column 117)"},
    };
    for (const auto& [document, reason] : cases) {
        // A document that was accepted has no "refused" key and gives an empty string here, which
        // matches none of the reasons.
        EXPECT_EQ(scriptJson(document).value("refused").toString().toStdString(), reason.toStdString());
    }
}
