// Where the web view module cannot be loaded, each web view says why in place
// of the page and the failure is logged once; nothing crashes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "Popover/UnavailableWebPageView.h"
#include "Popover/WebPageViewLoader.h"
#include "support/LogCapture.h"

namespace {

TEST(WebPageViewLoaderTest, AModuleThatCannotBeLoadedGivesViewsThatSayWhy) {
    // As root the sandbox check would answer first.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir missing;
    QTemporaryDir notALibrary;
    {
        QFile file(notALibrary.filePath(WebPageViewLoader::kModuleFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a shared object");
    }
    for (const QString& folder : {missing.path(), notALibrary.path()}) {
        SCOPED_TRACE(folder.toStdString());
        LogCapture log;
        WebPageViewLoader loader(folder);
        for (int view = 0; view < 2; ++view) {
            std::unique_ptr<WebPageView> made(loader.makeView(nullptr));
            auto* unavailable = dynamic_cast<UnavailableWebPageView*>(made.get());
            ASSERT_NE(unavailable, nullptr);
            EXPECT_TRUE(unavailable->message().startsWith(qtTrId("WebView-Unavailable")));
            EXPECT_TRUE(unavailable->message().contains("The web view module could not be loaded: "));
            made->load(QUrl("https://example.com/"), std::nullopt);
            EXPECT_EQ(made->url(), QUrl("https://example.com/"));
        }
        ASSERT_EQ(log.errors().size(), 1);
        EXPECT_TRUE(log.errors()[0].startsWith("The web view module could not be loaded: "));
    }
}

}  // namespace
