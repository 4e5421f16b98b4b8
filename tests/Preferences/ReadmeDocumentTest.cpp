#include "Preferences/ReadmeDocument.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Plugin/WebPage/WebPageAccess.h"
#include "support/PluginFolders.h"
#include "support/PluginRow.h"

namespace {

class ReadmeDocumentTest : public ::testing::Test {
  protected:
    QString folder() const { return dir_.path() + "/plugin"; }
    WPlugin plugin() const { return PluginRow("readme.test").folder(folder()).row(); }

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder())); }

    void write(const QString& name, const QByteArray& bytes) const {
        ASSERT_TRUE(writeFile(folder() + "/" + name, bytes));
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(ReadmeDocumentTest, RendersTheReadmeWithoutRawHTML) {
    write("README.MD", "# Title\n\nText <script>alert(1)</script> and <b>bold</b>.\n");
    const auto result = ReadmeDocument::load(plugin());
    ASSERT_TRUE(std::holds_alternative<ReadmeDocument>(result));
    const ReadmeDocument& document = std::get<ReadmeDocument>(result);
    EXPECT_TRUE(document.html.contains("<h1>Title</h1>"));
    EXPECT_FALSE(document.html.contains("<script>"));
    EXPECT_FALSE(document.html.contains("<b>"));
    EXPECT_EQ(document.identifier, "readme.test");
    // Its links resolve against the file, so a link to a place in it stays in the page.
    EXPECT_EQ(document.source, QUrl::fromLocalFile(folder() + "/README.MD"));
    // The style sheet linked, the text and the page in the pane's window colours: the page
    // paints its background, as nothing of the pane shows through the helper's window.
    const struct {
        QColor text;
        QColor window;
        const char* style;
    } panes[] = {
        {Qt::black, QColor(0xEF, 0xEF, 0xEF),
         ":root { color: #000000; background-color: #efefef; color-scheme: light; }"},
        {Qt::white, QColor(0x2A, 0x2A, 0x2A),
         ":root { color: #ffffff; background-color: #2a2a2a; color-scheme: dark; }"},
    };
    for (const auto& pane : panes) {
        QPalette palette;
        palette.setColor(QPalette::WindowText, pane.text);
        palette.setColor(QPalette::Window, pane.window);
        EXPECT_EQ(document.page(palette), "<link rel=\"stylesheet\" href=\"qrc:/readme/style.css\"><style>" +
                                              QString(pane.style) + "</style>" + document.html);
    }
}

// A plugin without a readme has none; a readme that is there but cannot be shown says why.
TEST_F(ReadmeDocumentTest, RefusesWhatIsNoReadableReadmeAndSaysWhy) {
    const auto fails = [this](const char* name, const QString& why) {
        const auto result = ReadmeDocument::load(plugin());
        ASSERT_TRUE(std::holds_alternative<VxError>(result)) << name;
        EXPECT_EQ(std::get<VxError>(result).message(), why) << name;
        EXPECT_EQ(ReadmeDocument::isMissing(std::get<VxError>(result)), why == "Failed to read md file.") << name;
    };
    fails("no readme", "Failed to read md file.");
    write("readme.txt", "# Not markdown by name");
    fails("readme.txt", "Failed to read md file.");
    write("readme.md", "Caf\xE9 cr\xE8me");  // Latin-1
    fails("Latin-1", "it is not UTF-8 text.");
    write("readme.md", QByteArray(2 * 1024 * 1024, 'a'));
    fails("2 MiB", "it is larger than 1 MiB.");
    QFile::remove(folder() + "/readme.md");
    ASSERT_EQ(mkfifo(QFile::encodeName(folder() + "/readme.md").constData(), 0600), 0);
    fails("FIFO", "it is not a regular file.");  // must not block
    QFile::remove(folder() + "/readme.md");
    // Within the file's limit, but more HTML than the web engine takes as a page.
    write("readme.md", QByteArray("<>&\"").repeated(200'000));
    fails("long HTML", "it is larger than 2 MiB as a web page.");
}

TEST(ReadmeNavigation, WebLinksGoOutFilesStayInsideTheFolderOthersAreCancelled) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/plugin";
    ASSERT_TRUE(QDir().mkpath(folder + "/docs"));
    const struct {
        QString url;
        ReadmeNavigation expected;
    } cases[] = {
        {"https://example.org/page", ReadmeNavigation::openInBrowser},
        {"HTTP://example.org/", ReadmeNavigation::openInBrowser},
        {QUrl::fromLocalFile(folder + "/docs/more.md").toString(), ReadmeNavigation::loadInPlace},
        {QUrl::fromLocalFile(folder + "/../secret.md").toString(), ReadmeNavigation::cancel},
        {"file:///etc/passwd", ReadmeNavigation::cancel},
        {"file://otherhost" + folder + "/docs/more.md", ReadmeNavigation::cancel},
        {"about:blank", ReadmeNavigation::loadInPlace},
        {"mailto:someone@example.org", ReadmeNavigation::cancel},
        {"javascript:alert(1)", ReadmeNavigation::cancel},
        {"tavo://install?url=x", ReadmeNavigation::cancel},
    };
    for (const auto& c : cases) EXPECT_EQ(readmeNavigation(QUrl(c.url), folder), c.expected) << c.url.toStdString();
}

// What a readme page may load in the helper, here as pictures: its style sheet, files inside
// the plugin's folder (links followed), data: and the network; no other file or engine resource. A
// link stays in the page only when it names a place in the page shown.
TEST(ReadmePageAccess, FilesOnlyFromThePluginsFolderAndLinksToOtherPagesHandedBack) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/plugin";
    ASSERT_TRUE(QDir().mkpath(folder + "/docs"));
    ASSERT_TRUE(writeFile(dir.path() + "/secret.png", "x"));
    ASSERT_TRUE(QFile::link(dir.path() + "/secret.png", folder + "/link.png"));
    const auto file = [&](const QString& path) { return QUrl::fromLocalFile(path); };
    const QList<QPair<QUrl, bool>> requests{
        {QUrl("qrc:/readme/style.css"), true},      {QUrl("qrc:/other.css"), false},
        {file(folder + "/shot.png"), true},         {file(folder + "/docs/more.html"), true},
        {file(folder + "/../secret.png"), false},   {file(dir.path() + "/secret.png"), false},
        {file(folder + "/link.png"), false},        {QUrl("file:///etc/passwd"), false},
        {QUrl("data:image/png;base64,AAAA"), true}, {QUrl("https://example.org/badge.svg"), true},
        {QUrl("ftp://example.org/a.png"), false},   {QUrl("tavo://installPlugin?url=x"), false},
    };
    for (const auto& [request, allowed] : requests) {
        EXPECT_EQ(readmePageMayRequest(request, ReadmeRequest::picture, folder), allowed)
            << request.toString().toStdString();
    }
    const QUrl page = file(folder + "/README.md");
    EXPECT_TRUE(readmePageKeeps(QUrl(page.toString() + "#usage"), page));
    EXPECT_FALSE(readmePageKeeps(page, page)) << "the page itself again is read again";
    EXPECT_FALSE(readmePageKeeps(file(folder + "/docs/more.html#end"), page));
    EXPECT_FALSE(readmePageKeeps(QUrl("https://example.org/#top"), page));
}
