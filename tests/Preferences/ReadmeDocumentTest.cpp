#include "Preferences/ReadmeDocument.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include "Preferences/ReadmeTextDocument.h"
#include "support/PluginFolders.h"
#include "support/PluginRow.h"

namespace {

std::chrono::steady_clock::time_point later() { return std::chrono::steady_clock::now() + std::chrono::seconds(30); }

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
    EXPECT_EQ(document.baseUrl(), QUrl::fromLocalFile(folder() + "/"));
    EXPECT_TRUE(document.page("h1 {}").startsWith("<style>h1 {}</style><h1>"));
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

// The pictures are read and decoded with the typesetting, on the worker: showing the
// page reads no file, and a FIFO among them blocks nothing.
TEST_F(ReadmeDocumentTest, TypesetOnAWorkerThePageLoadsPicturesFromInsideTheFolderOnly) {
    write("readme.md", "# Title\n\n![in](in.png) ![out](../out.png) ![fifo](fifo.png)");
    QImage red(3, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder() + "/in.png"));
    ASSERT_TRUE(red.save(dir_.path() + "/out.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder() + "/fifo.png").constData(), 0600), 0);

    std::shared_ptr<ReadmeTextDocument> page;
    QThreadPool::globalInstance()->start(
        [&] { page = ReadmeTextDocument::typeset(std::get<ReadmeDocument>(ReadmeDocument::load(plugin())), later()); });
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->thread(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(page->toPlainText().startsWith("Title"));
    ASSERT_TRUE(QFile::remove(folder() + "/in.png"));
    EXPECT_EQ(page->resource(QTextDocument::ImageResource, QUrl("in.png")).value<QImage>().size(), QSize(3, 2))
        << "decoded on the worker, not read again";
    // Refused, and not read by Qt's own loader either, relative or absolute: a stand-in
    // pixel is there, for a null picture would make Qt load the file by its name.
    EXPECT_EQ(page->resource(QTextDocument::ImageResource, QUrl("../out.png")).value<QImage>().size(), QSize(1, 1));
    EXPECT_TRUE(page->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(dir_.path() + "/out.png"))
                    .toByteArray()
                    .isEmpty());
    EXPECT_EQ(page->resource(QTextDocument::ImageResource, QUrl("fifo.png")).value<QImage>().size(), QSize(1, 1));
}
