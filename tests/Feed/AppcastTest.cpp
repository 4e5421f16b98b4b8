/*
 * Checks how an update feed is read and which release it offers. The helpers build the documents
 * as text, parseAppcast turns each into an Appcast or an AppcastFailure, and newestAfter picks
 * from the parsed items. The order of versions is also tested by itself, each pair in both
 * directions.
 */
#include <gtest/gtest.h>

#include "Feed/Appcast.h"
#include "Feed/AppcastVersion.h"

namespace {

// The prolog goes between the XML declaration and the root element, where a document type has to
// stand. The root declares the up prefix, which the items rely on.
QByteArray feed(const QByteArray& items, const QByteArray& prolog = {}) {
    return "<?xml version=\"1.0\"?>" + prolog +
           "<rss version=\"2.0\" xmlns:up=\"https://example.org/appcast\"><channel><title>Releases</title>" + items +
           "</channel></rss>";
}

// The extra text lands inside the enclosure tag, so it must be attributes with a leading space.
QByteArray item(const QByteArray& version, const QByteArray& extra = {}) {
    return "<item><title>Release</title><link>https://example.org/releases/" + version + "</link>" +
           "<enclosure url=\"https://example.org/tavo-" + version + ".tar.gz\" up:version=\"" + version +
           "\" up:shortVersionString=\"v" + version + "\"" + extra + "/></item>";
}

// What a check against installed version "1.5" finds: the newer version, "none", or the failure.
std::string newestFor(const QByteArray& document) {
    const auto reading = parseAppcast(document);
    if (const auto* failure = std::get_if<AppcastFailure>(&reading)) return "refused: " + failure->reason.toStdString();
    const std::optional<AppcastItem> newest = std::get<Appcast>(reading).newestAfter(QStringLiteral("1.5"));
    return newest ? newest->version.toStdString() : "none";
}

}  // namespace

TEST(Appcast, FindsTheNewestReleaseForThisSystem) {
    // In "numeric order" 1.10 wins because its parts compare as numbers, 10 against 9. In "other
    // system skipped" the higher 2.0 names another system, so 1.7 is the answer.
    const struct {
        const char* name;
        QByteArray document;
        std::string expected;
    } cases[] = {
        {"newer", feed(item("1.6")), "1.6"},
        {"same", feed(item("1.5")), "none"},
        {"older", feed(item("1.4")), "none"},
        {"numeric order", feed(item("1.10") + item("1.9") + item("1.4")), "1.10"},
        {"other system skipped", feed(item("2.0", " up:os=\"windows\"") + item("1.7", " up:os=\"Linux\"")), "1.7"},
        {"no version skipped",
         feed("<item><link>https://example.org/x</link><enclosure url=\"https://e.org/x\"/></item>" + item("1.6")),
         "1.6"},
        {"version as element", feed("<item><up:version>1.8</up:version><link>https://e.org/</link></item>"), "1.8"},
        {"empty channel", feed(""), "none"},
        {"doctype", feed(item("1.6"), "<!DOCTYPE rss [<!ENTITY a \"1.6\">]>"),
         "refused: The feed declares a document type."},
        {"oversize", feed(item("1.6") + QByteArray(kMaxAppcastBytes, ' ')), "refused: The feed is larger than 1 MB."},
        {"not rss", "<feed><entry/></feed>", "refused: The feed is not an RSS feed."},
    };
    // The doctype case never uses its entity: the declaration alone is refused. The oversize
    // padding is as long as the limit by itself, so the feed around it goes over, while the
    // document stays well-formed and fails for its size alone.
    for (const auto& test : cases) EXPECT_EQ(newestFor(test.document), test.expected) << test.name;
}

TEST(Appcast, BrokenDocumentsAreRefusedWithTheirReason) {
    // Cutting ten bytes ends the feed in the middle of the closing channel tag.
    for (const QByteArray& document : {QByteArray(), QByteArray("not xml"), feed(item("1.6")).chopped(10),
                                       feed("<item><link>&undeclared;</link></item>")}) {
        const auto reading = parseAppcast(document);
        ASSERT_TRUE(std::holds_alternative<AppcastFailure>(reading)) << document.toStdString();
        EXPECT_FALSE(std::get<AppcastFailure>(reading).reason.isEmpty());
    }
}

TEST(Appcast, ItemKeepsItsFieldsAndDescribesThemSafely) {
    // The second item has a version but no link or enclosure, and still counts. The line break
    // after its version is trimmed, and with no short version the plain one is displayed.
    const auto reading = parseAppcast(feed(item("1.6") + "<item><up:version>1.7\n</up:version></item>"));
    const Appcast& appcast = std::get<Appcast>(reading);
    ASSERT_EQ(appcast.items.size(), 2u);
    const AppcastItem& first = appcast.items[0];
    EXPECT_EQ(first.displayVersion(), "v1.6");
    EXPECT_EQ(first.link, QUrl("https://example.org/releases/1.6"));
    EXPECT_EQ(first.fileURL, QUrl("https://example.org/tavo-1.6.tar.gz"));
    EXPECT_EQ(appcast.description(), "Appcast(title: \"Releases\", items: 2)");
    const AppcastItem& second = appcast.items[1];
    EXPECT_EQ(second.displayVersion(), "1.7");
    EXPECT_FALSE(second.link);
    EXPECT_EQ(second.description(), "AppcastItem(version: \"1.7\", shortVersion: nil, link: nil)");
}

TEST(AppcastVersion, OrdersVersionsByNumber) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"1.9", "1.10", -1},   {"1.2", "1.2", 0}, {"1.2.1", "1.2", 1},
        {"1.2", "1.2.0", 0},   {"", "1.0", -1},   {"2.0b1", "2.0", -1},
        {"2.0b2", "2.0b1", 1}, {"010", "9", 1},   {"99999999999999999999", "99999999999999999998", 1},
    };
    // Missing parts count as zero, so 1.2 equals 1.2.0, and a suffix as in 2.0b1 sorts before 2.0.
    // Leading zeros don't matter: 010 is ten and beats 9. The twenty-digit pair is too large for a
    // 64-bit integer and still has to be told apart by its last digit.
    for (const auto& test : cases) {
        EXPECT_EQ(compareAppcastVersions(test.a, test.b), test.expected) << test.a << " vs " << test.b;
        EXPECT_EQ(compareAppcastVersions(test.b, test.a), -test.expected) << test.b << " vs " << test.a;
    }
}
