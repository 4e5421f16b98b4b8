// What a readme page may load in the web view helper, by where it comes from and what it
// is, and which pages the helper can show at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "Plugin/WebPage/WebPageAccess.h"

// Pictures come from the plugin's folder, data: and the web; style sheets, fonts and
// frames (every other request) from the folder and data: only.
TEST(ReadmePageAccess, OnlyPicturesComeFromTheWeb) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/plugin";
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto file = [](const QString& path) { return QUrl::fromLocalFile(path).toString(); };
    const struct {
        QString address;
        bool picture;  // allowed as a picture
        bool other;    // allowed as a style sheet, font or frame
    } cases[] = {
        {"https://example.org/a", true, false},    {"http://example.org/a", true, false},
        {"HTTPS://example.org/a", true, false},    {file(folder + "/a"), true, true},
        {file(folder + "/docs/../a"), true, true}, {file(dir.path() + "/a"), false, false},
        {file(folder + "/../a"), false, false},    {"data:text/css,p{}", true, true},
        {"ftp://example.org/a", false, false},     {"ws://example.org/a", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(readmePageMayRequest(QUrl(c.address), ReadmeRequest::picture, folder), c.picture);
        EXPECT_EQ(readmePageMayRequest(QUrl(c.address), ReadmeRequest::other, folder), c.other);
    }
}

// The engine shows a page as a data: address of at most 2 MiB, each byte but letters,
// digits and -._~ percent-encoded in three: the bound counts the same way.
TEST(ReadmePageAccess, APageFitsWhenItsAddressDoes) {
    const qsizetype room = kMaxReadmePageAddress - 64;
    const struct {
        const char* name;
        QString html;
        bool fits;
    } cases[] = {
        {"letters up to the bound", QString(room, 'a'), true},
        {"one letter past it", QString(room + 1, 'a'), false},
        {"a third as much markup", QString(room / 3, '<'), true},
        {"markup past a third", QString(room / 3 + 1, '<'), false},
        {"two-byte characters, a sixth as many", QString(room / 6, QChar(0xE9)), true},
        {"two-byte characters past a sixth", QString(room / 6 + 1, QChar(0xE9)), false},
    };
    for (const auto& c : cases) EXPECT_EQ(readmePageFits(c.html), c.fits) << c.name;
}
