/*
 * Checks clipboard entries from the copied data to the stored row and back. WPasteboard::make
 * turns one item's types into an entry with a kind, cache keys and a digest, or refuses it.
 * Entries are then inserted and read back in full, as summaries without the bytes, or as the paged
 * history. The last tests cover the step before: splitting a copied file list into items, joining
 * them again, and spotting a password hint.
 */
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCryptographicHash>
#include <QMimeData>

#include "DataModel/MainDB.h"
#include "DataModel/PasteboardItem.h"
#include "DataModel/WPasteboard.h"
#include "support/TempDatabase.h"

namespace {

// A whole second, so the cache key made from it ends in ".0"; entries made through entryOf share
// this timestamp.
const QDateTime kReceived = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
// Has both an identifier and a true flag; an entry gets an icon key only with the two together, as
// keysOfImagesAndIcons checks.
const PasteboardSource kEditor{QStringLiteral("Text Editor"), QStringLiteral("org.gnome.TextEditor"), true};

PasteboardItem item(const QList<QPair<QString, QByteArray>>& types) { return {types}; }

// Uses one instant for both times that make takes. The first becomes the timestamp, the second
// goes into the image cache keys.
std::optional<WPasteboard> entryOf(const QList<QPair<QString, QByteArray>>& types,
                                   const PasteboardSource& source = kEditor) {
    return WPasteboard::make(item(types), source, kReceived, kReceived);
}

}  // namespace

// A file URL wins over text that comes with it, and a web link in the same type does not count as
// a file. PNG and PDF both become images. HTML alone, or no types, gives no entry.
TEST(WPasteboard, kindFollowsFileThenTextThenImage) {
    const QByteArray file = "file:///home/user/report%20final.pdf\r\n";
    struct Case {
        const char* name;
        QList<QPair<QString, QByteArray>> types;
        // Empty when make is expected to return no entry.
        std::optional<WPasteboard::Kind> kind;
    };
    const Case cases[] = {
        {"file with its name as text",
         {{"text/uri-list", file}, {"text/plain", "report final.pdf"}},
         WPasteboard::Kind::file},
        {"web link is no file",
         {{"text/uri-list", "https://example.org/\r\n"}, {"text/plain", "example"}},
         WPasteboard::Kind::text},
        {"UTF-8 text", {{"text/plain;charset=utf-8", "grüße"}}, WPasteboard::Kind::text},
        {"PNG", {{"image/png", "not decoded here"}}, WPasteboard::Kind::image},
        {"PDF", {{"application/pdf", "%PDF-1.4"}}, WPasteboard::Kind::image},
        {"rich text only", {{"text/html", "<b>x</b>"}}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WPasteboard> entry = entryOf(c.types);
        // Has to be an ASSERT: the checks below dereference both optionals, and the continue
        // guards only the case where both are empty.
        ASSERT_EQ(entry.has_value(), c.kind.has_value());
        if (!entry) continue;
        EXPECT_EQ(entry->kind(), *c.kind);
        // The types that did not decide the kind are kept too, so the file entry still holds its
        // text/plain bytes.
        EXPECT_EQ(entry->cachedData.size(), c.types.size());
        EXPECT_EQ(entry->timestamp, kReceived);
    }
    // The checks from here on pick cases by index, so reordering the table above changes what they
    // test.
    const std::optional<WPasteboard> fileEntry = entryOf(cases[0].types);
    // The path is percent-decoded, "%20" to a space, and loses the trailing line break of the URI
    // list.
    EXPECT_EQ(fileEntry->filePath, QStringLiteral("/home/user/report final.pdf"));
    EXPECT_FALSE(fileEntry->string);
    EXPECT_EQ(entryOf(cases[2].types)->string, QStringLiteral("grüße"));
}

// The limit itself is still accepted. One byte more in any type refuses the whole item, even
// though its plain text is small.
TEST(WPasteboard, refusesAnItemWithATypeOverTenMebibytes) {
    const QByteArray limit(WPasteboard::kMaxTypeBytes, 'a');
    EXPECT_TRUE(entryOf({{"text/plain", limit}}));
    EXPECT_FALSE(entryOf({{"text/plain", "small"}, {"text/html", limit + 'a'}}));
}

TEST(WPasteboard, keysOfImagesAndIcons) {
    // The second time lies 123 ms after the receive time, which shows that the key follows the
    // second: 1700000000123 ms becomes "1700000000.123".
    const std::optional<WPasteboard> image = WPasteboard::make(item({{"image/png", "png"}}), kEditor, kReceived,
                                                               QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC));
    EXPECT_EQ(image->imageCacheKey, QStringLiteral("PasteboardImage 1700000000.123"));
    EXPECT_EQ(image->thumbnailCacheKey, QStringLiteral("PasteboardImage 1700000000.123_w200"));
    EXPECT_EQ(WPasteboard::imageKeyAt(kReceived), QStringLiteral("PasteboardImage 1700000000.0"));
    EXPECT_EQ(image->sourceAppIconCacheKey, QStringLiteral("App icon org.gnome.TextEditor"));

    // No icon key without an application identifier, nor, in the next check, with an identifier
    // but a false flag.
    EXPECT_FALSE(entryOf({{"text/plain", "x"}}, {QStringLiteral("Tool"), std::nullopt, true})->sourceAppIconCacheKey);
    EXPECT_FALSE(
        entryOf({{"text/plain", "x"}}, {QStringLiteral("Tool"), QStringLiteral("tool"), false})->sourceAppIconCacheKey);
}

TEST(WPasteboard, filesAreEqualByPathAnythingElseByItsBytes) {
    // Only the accompanying text varies between calls; the path stays the same.
    const auto file = [](const char* extra) {
        return *entryOf({{"text/uri-list", "file:///tmp/caf%C3%A9"}, {"text/plain", extra}});
    };
    EXPECT_EQ(file("one name"), file("another name"));
    const WPasteboard text = *entryOf({{"text/plain", "same"}});
    EXPECT_EQ(text, *entryOf({{"text/plain", "same"}}));
    // The text is equal, but the additional HTML type makes the content a different one.
    EXPECT_NE(text, *entryOf({{"text/plain", "same"}, {"text/html", "same"}}));
    EXPECT_NE(text, file("same"));
}

// Equality has to hold between a full entry and a summary that carries no bytes, so it cannot
// depend on cachedData being loaded.
TEST(WPasteboard, readsBackWhatWasStoredAndTheSummaryHoldsNoBytes) {
    TempDatabase database;
    // Ten characters over the preview length, so the summary must cut the text while stringLength
    // keeps the full count.
    const QString longText(WPasteboard::kPreviewLength + 10, QLatin1Char('x'));
    WPasteboard written = *entryOf({{"text/plain", longText.toUtf8()}, {"text/html", "<p>x</p>"}});
    ASSERT_TRUE(WPasteboard::insert(written));

    const QList<WPasteboard> full = WPasteboard::all();
    ASSERT_EQ(full.size(), 1);
    EXPECT_EQ(full[0].cachedData, written.cachedData);
    EXPECT_EQ(full[0].string, longText);
    EXPECT_EQ(full[0].timestamp, kReceived);
    EXPECT_EQ(full[0].sourceAppId, written.sourceAppId);
    EXPECT_EQ(full[0], written);

    const QList<WPasteboard> summaries = WPasteboard::all({}, WPasteboard::summaryColumns());
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_TRUE(summaries[0].cachedData.isEmpty());
    EXPECT_EQ(summaries[0].string, longText.left(WPasteboard::kPreviewLength));
    EXPECT_EQ(summaries[0].stringLength, longText.size());  // the cut text still knows its whole length
    EXPECT_EQ(summaries[0], written);
    // A summary can fetch its bytes later: withContent returns an entry that has them again.
    EXPECT_EQ(summaries[0].withContent()->cachedData, written.cachedData);
}

// The history is read a page at a time: every row comes back in the order added,
// its key and digest read from the texts the table holds them as.
TEST(WPasteboard, theStoredHistoryComesBackWholeAndInOrderAcrossPages) {
    TempDatabase database;
    QList<WPasteboard> written;
    // The numbers give each entry its own text, so a row lost, doubled or swapped at a page border
    // shows up in the loop below.
    for (int i = 0; i < 1203; ++i) written.append(*entryOf({{"text/plain", QByteArray::number(i)}}));
    ASSERT_TRUE(WPasteboard::insert(written));
    // Reads the columns directly, past the class, to pin down the stored form: a key without
    // braces and a digest in hex.
    MainDB::shared().access([&](SQLite::Database& connection) {
        SQLite::Statement first(connection, "SELECT entryID, contentDigest FROM WPasteboard ORDER BY rowid LIMIT 1");
        ASSERT_TRUE(first.executeStep());
        EXPECT_EQ(QString::fromStdString(first.getColumn(0).getString()),
                  written[0].entryID.toString(QUuid::WithoutBraces));
        // The hashed text puts a length before each part: "text/plain" has 10 characters and the
        // first entry's content "0" has 1, giving "10:text/plain1:0". The lengths keep the border
        // between type and bytes unambiguous.
        EXPECT_EQ(QByteArray::fromStdString(first.getColumn(1).getString()),
                  QCryptographicHash::hash(QByteArray("10:text/plain1:0"), QCryptographicHash::Sha256).toHex());
    });

    const QList<WPasteboard> history = WPasteboard::storedHistory();
    // Must stop the test on a mismatch, since the loop and the last check index both lists.
    ASSERT_EQ(history.size(), written.size());
    for (qsizetype i = 0; i < history.size(); ++i) {
        ASSERT_EQ(history[i].entryID, written[i].entryID) << i;
        ASSERT_EQ(history[i], written[i]) << i;
        ASSERT_EQ(history[i].string, written[i].string) << i;
    }
    // One application's name is kept once for all its entries.
    EXPECT_EQ(history[0].sourceAppName->constData(), history[1202].sourceAppName->constData());
}

// Deleting by timestamp would take both rows here, so the removal has to go by entryID.
TEST(WPasteboard, removingEntriesTakesOnlyTheirOwnRows) {
    TempDatabase database;
    // Two copies captured at the same instant share a timestamp but not a row key.
    const WPasteboard first = *entryOf({{"text/plain", "first"}});
    const WPasteboard second = *entryOf({{"text/plain", "second"}});
    ASSERT_TRUE(WPasteboard::insert(QList{first, second}));

    EXPECT_TRUE(WPasteboard::removeEntries({first}));
    const QList<WPasteboard> rows = WPasteboard::all();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].entryID, second.entryID);
}

// Splitting gives each item its own URI line and a full copy of the shared text. The Qt image type
// and TARGETS are left out.
TEST(PasteboardItem, aListOfFilesBecomesOneItemPerFileAndComesBackWhole) {
    QMimeData copied;
    copied.setData("text/uri-list", "file:///tmp/a\r\nfile:///tmp/b\r\n");
    copied.setData("text/plain", "a\nb");
    copied.setData("application/x-qt-image", "stand-in");
    copied.setData("TARGETS", "atoms");
    const QList<PasteboardItem> items = pasteboardItems(copied);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].data("text/uri-list"), "file:///tmp/a\r\n");
    EXPECT_EQ(items[1].data("text/uri-list"), "file:///tmp/b\r\n");
    EXPECT_EQ(items[1].data("text/plain"), "a\nb");
    EXPECT_FALSE(items[0].has("application/x-qt-image"));
    EXPECT_FALSE(items[0].has("TARGETS"));

    QList<QMap<QString, QByteArray>> contents;
    for (const PasteboardItem& part : items)
        contents.append(WPasteboard::make(part, {}, kReceived, kReceived)->cachedData);
    // mimeDataOf returns a plain pointer that the caller owns. It joins the URI lines again, but
    // gives the text that both parts hold only once.
    std::unique_ptr<QMimeData> back(mimeDataOf(contents));
    EXPECT_EQ(back->data("text/uri-list"), copied.data("text/uri-list"));
    EXPECT_EQ(back->data("text/plain"), copied.data("text/plain"));

    QMimeData single;
    // A list that mixes a file with a web link is not split.
    single.setData("text/uri-list", "file:///tmp/a\r\nhttps://example.org/\r\n");
    EXPECT_EQ(pasteboardItems(single).size(), 1);
}

// The text itself plays no part: the same data is unmarked until the hint type with the value
// "secret" is added.
TEST(PasteboardItem, secretHintMarksPasswords) {
    QMimeData copied;
    copied.setText("hunter2");
    EXPECT_FALSE(carriesSecretHint(copied));
    copied.setData("x-kde-passwordManagerHint", "secret");
    EXPECT_TRUE(carriesSecretHint(copied));
}
