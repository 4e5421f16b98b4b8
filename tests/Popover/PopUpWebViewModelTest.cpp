// The web popover's rules without a web engine: which address a plugin's text
// becomes, the page size, the toolbar's light or dark look from the page's
// background, and which requests a page may make.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Plugin/WebPage/WebPageAccess.h"
#include "Popover/PopUpWebViewModel.h"

namespace {

// Builds a plugin folder with two pages beside a sibling folder that the plugin must not reach.
// The files really exist, so when one outside the folder is refused, it is for where it lies and
// not because it is missing.
class WebPageFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("plugin/web")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("sibling")));
        for (const QString& file : {QStringLiteral("plugin/index.html"), QStringLiteral("plugin/web/index.html"),
                                    QStringLiteral("sibling/secret.txt")}) {
            QFile made(path(file));
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        }
        // The link's own path lies inside the plugin folder while its target does not. Comparing
        // path texts would let it through; the target has to be resolved first.
        ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), path(QStringLiteral("plugin/outward.html"))));
        model_.pluginFolder = path(QStringLiteral("plugin"));
    }
    // The root is resolved once here because the temporary folder may itself be reached through a
    // symbolic link, and expected addresses must match resolved ones.
    QString path(const QString& relative) const { return QDir(root_.path()).canonicalPath() + '/' + relative; }

    QTemporaryDir root_;
    PopUpWebViewModel model_;
};

// Runs the texts one after another through the same model, so a refused text also has to clear the
// address left by the one before it. For example, "../index.html" follows "web/index.html" and
// must leave the model without an address.
TEST_F(WebPageFolders, AddressTextsBecomeRemoteOrPluginFileAddressesOrNothing) {
    struct Case {
        QString text;
        std::optional<bool> remote;  // nothing: refused
        QString url;
    };
    const QList<Case> cases{
        {"https://example.com/page?x=1", true, "https://example.com/page?x=1"},
        {"http://example.com", true, "http://example.com"},
        {"index.html", false, QUrl::fromLocalFile(path("plugin/index.html")).toString()},
        {"web/index.html", false, QUrl::fromLocalFile(path("plugin/web/index.html")).toString()},
        {"../index.html", std::nullopt, {}},
        {"../sibling/secret.txt", std::nullopt, {}},
        {"/etc/passwd", std::nullopt, {}},
        {"outward.html", std::nullopt, {}},
        // Begins with "http" but is no web address: not looked up in the folder either.
        {"httpdocs/index.html", std::nullopt, {}},
        {"https:///nohost", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<WebViewURL> url = model_.updateURL(c.text);
        EXPECT_EQ(model_.url, url);
        // Stops the test on a mismatch, since the checks below dereference both values.
        ASSERT_EQ(url.has_value(), c.remote.has_value());
        if (!url) continue;
        EXPECT_EQ(url->string, c.text);
        EXPECT_EQ(url->isRemoteURL, *c.remote);
        EXPECT_EQ(url->url.toString(), c.url);
        // A local address carries the folder it was found in, which is what later limits the file
        // requests of its page; a remote one carries none.
        EXPECT_EQ(url->folder.has_value(), !*c.remote);
    }
}

// The decision takes three inputs: the address asked for, the page asking, and the folder that
// page was opened from. A file passes when the page is a local file, a folder is given and the
// file resolves to a place inside it; qrc addresses are refused even to a local page.
TEST_F(WebPageFolders, FileRequestsPassOnlyFromAFilePageInsideItsFolder) {
    const QUrl page = QUrl::fromLocalFile(path("plugin/index.html"));
    const QUrl remote(QStringLiteral("https://example.com/"));
    const QString folder = path("plugin");
    struct Case {
        QUrl request;
        QUrl firstParty;
        std::optional<QString> folder;
        bool allowed;
    };
    const QList<Case> cases{
        {QUrl::fromLocalFile(path("plugin/web/index.html")), page, folder, true},
        {page, page, folder, true},
        {QUrl(QStringLiteral("file:///etc/hostname")), page, folder, false},
        {QUrl::fromLocalFile(path("sibling/secret.txt")), page, folder, false},
        {QUrl::fromLocalFile(path("plugin/outward.html")), page, folder, false},
        {QUrl(QStringLiteral("qrc:/scripts/common.js")), page, folder, false},
        {QUrl(QStringLiteral("qrc:/scripts/common.js")), remote, std::nullopt, false},
        {QUrl::fromLocalFile(path("plugin/index.html")), remote, std::nullopt, false},
        // A remote page reached from a local one reads no file of the folder either.
        {QUrl::fromLocalFile(path("plugin/index.html")), remote, folder, false},
        {QUrl(QStringLiteral("https://cdn.example.com/a.js")), page, folder, true},
        {QUrl(QStringLiteral("data:text/plain,hi")), remote, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.toString().toStdString());
        EXPECT_EQ(webPageMayRequest(c.request, c.firstParty, c.folder), c.allowed);
    }
    // Navigation is judged from the address alone, with no folder passed in. A file address
    // therefore passes here even outside the plugin folder, and it is webPageMayRequest that holds
    // files to the folder.
    for (const auto& [url, allowed] : QList<QPair<QString, bool>>{{"https://a.b", true},
                                                                  {"http://a.b", true},
                                                                  {"file:///x", true},
                                                                  {"mailto:a@b.c", false},
                                                                  {"qrc:/x", false},
                                                                  {"tavo://installPlugin", false},
                                                                  {"javascript:alert(1)", false}}) {
        EXPECT_EQ(webPageMayNavigate(QUrl(url)), allowed) << url.toStdString();
    }
}

// The width is held between 160 and 800 and the height is raised to at least 100, each side on its
// own: 1000 x 50 becomes 800 x 100. One zero side takes its minimum, so 0 x 300 becomes 160 x 300,
// but when both are zero there is no size at all.
TEST(PopUpWebViewModel, PageSizeKeepsEachSideBetweenItsLimits) {
    const QList<QPair<QSizeF, std::optional<QSize>>> cases{
        {{1000, 50}, QSize(800, 100)}, {{0, 0}, std::nullopt},        {{0, 300}, QSize(160, 300)},
        {{800, 800}, QSize(800, 800)}, {{320, 480}, QSize(320, 480)},
    };
    for (const auto& [asked, size] : cases) EXPECT_EQ(PopUpWebViewModel::pageSize(asked), size);
}

TEST(PopUpWebViewModel, ComputedBackgroundGivesTheToolbarsLook) {
    struct Case {
        QString reply;
        std::optional<bool> light;  // nothing: no colour
    };
    // Grey 125 counts as dark and grey 128 as light, so the switch lies between them. A fully
    // transparent colour says nothing about what is seen and gives no colour, while
    // half-transparent white is still judged as white. A reply with too few components is refused
    // rather than filled up with zeros.
    const QList<Case> cases{
        {"rgb(125, 125, 125)", false},      {"rgb(128, 128, 128)", true}, {"rgba(0, 0, 0, 0)", std::nullopt},
        {"rgba(255, 255, 255, 0.5)", true}, {"rgb(12, 34, 56)", false},   {"transparent", std::nullopt},
        {"rgb(1, 2)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        const std::optional<QColor> color = PopUpWebViewModel::backgroundColorFromComputedStyle(c.reply);
        ASSERT_EQ(color.has_value(), c.light.has_value());
        if (color) {
            EXPECT_EQ(PopUpWebViewModel::highContrastStyleToUseOnColor(*color), *c.light);
        }
    }
    // The reply arrives as a QVariant, so a value that is not a colour text must give no colour
    // instead of a converted one.
    EXPECT_EQ(PopUpWebViewModel::backgroundColorFromComputedStyle(QVariant(42)), std::nullopt);
}

}  // namespace
