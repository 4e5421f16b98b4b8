// Hostile readme pages end to end inside the process: each is read, bounded and typeset
// on a readme thread and shown in a ReadmeView, and the main thread is watched the whole
// time by a timer that notes the longest wait between its ticks.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iostream>
#include <thread>

#include "Preferences/ReadmePictures.h"
#include "Preferences/ReadmeTypesetting.h"
#include "Preferences/ReadmeView.h"
#include "support/AddressSanitizer.h"
#include "support/HostilePictures.h"
#include "support/LogCapture.h"
#include "support/PluginFolders.h"
#include "support/PluginRow.h"

namespace {

// The longest the main thread went without turning its event loop while it is watched.
class MainThreadWatch {
  public:
    MainThreadWatch() {
        clock_.start();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { longestMs_ = std::max(longestMs_, clock_.restart()); });
        timer_.start();
    }
    qint64 longestMs() const { return std::max(longestMs_, clock_.elapsed()); }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longestMs_ = 0;
};

// The process's peak resident memory since the last reset, in MiB.
qint64 peakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) / 1024;
    }
    return -1;
}

qint64 residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) / 1024;
    }
    return -1;
}

// AddressSanitizer keeps freed memory in quarantine: the process's peak says nothing there.
constexpr bool kPeakMeasured = !kUnderAddressSanitizer;

// Starts the peak over from what the process holds now.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class ReadmePagesTest : public ::testing::Test {
  protected:
    QString folder() const { return dir_.path() + "/plugin"; }

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(folder())); }

    void write(const QString& name, const QByteArray& bytes) const {
        ASSERT_TRUE(writeFile(folder() + "/" + name, bytes));
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(ReadmePagesTest, EachPageIsShownOrRefusedWithTheMainThreadFreeAndMemoryBounded) {
    {
        // 53 KB on disk, 64 MB once decoded at its own size.
        QImage big(4000, 4000, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        ASSERT_TRUE(big.save(folder() + "/big.png"));
    }
    write("pic.svg", slowSvg());
    QByteArray eightyQueries;
    for (int i = 0; i < 80; ++i) eightyQueries += "![](big.png?" + QByteArray::number(i) + ") ";
    QByteArray widestTable = "<table>";
    for (int row = 0; row < 600; ++row) widestTable += "<tr><td>cell</td><td>cell</td></tr>";
    const struct {
        const char* name;
        QString file;
        QByteArray content;
        QString refusal;  // empty: shown
        QString text;     // what the page shows
    } cases[] = {
        {"5,000 nested tables", "tables.html", QByteArray("<table><tr><td>").repeated(5000),
         "it nests tables more than 8 deep.", ""},
        {"200,000 nested divs", "divs.html", QByteArray("<div>").repeated(200'000) + "deep",
         "it nests elements more than 32 deep.", ""},
        {"an SVG slow to draw", "svg.html", "<p>Drawn: <img src=\"pic.svg\"></p>", "", "Drawn:"},
        {"80 queries of a 4000 x 4000 PNG", "pictures.md", "Pictures: " + eightyQueries, "", "Pictures:"},
        {"the widest table the bounds allow", "table.html", widestTable, "", "cell"},
        {"the deepest nesting the bounds allow", "deep.html",
         (QByteArray("<div>").repeated(31) + "deep" + QByteArray("</div>").repeated(31)).repeated(600), "", "deep"},
        {"the longest paragraph the bounds allow", "paragraph.html",
         "<p>" + QByteArray("word ").repeated(13'107) + "</p>", "", "word word"},
        {"a normal page", "normal.html", "<h1>Usage</h1><p>Click the item to refresh.</p>", "", "Click the item"},
    };
    ReadmeView view;
    view.resize(560, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const qint64 residentBefore = residentMiB();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.file, c.content);
        resetPeak();
        std::optional<ReadmeDocument> document;
        std::optional<VxError> error;
        MainThreadWatch watch;
        const QUrl url = QUrl::fromLocalFile(folder() + "/" + c.file);
        const rx::Disposable typeset =
            typesetReadme([this, url] { return ReadmeDocument::loadPage("readme.test", folder(), url); })
                .observeOnMain()
                .subscribe(
                    [&](const ReadmeDocument& page) {
                        view.showDocument(page);
                        document = page;
                    },
                    [&](const VxError& refused) { error = refused; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return document || error; }, 30'000));
        QTest::qWait(300);  // the view lays the rest out in steps
        const qint64 longest = watch.longestMs();
        const qint64 peak = peakMiB();
        std::cout << c.name << ": " << (document ? "shown" : "refused") << ", the main thread held at most " << longest
                  << " ms, peak " << peak << " MiB" << std::endl;
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(document.has_value()) << (error ? error->message().toStdString() : "");
            EXPECT_TRUE(view.toPlainText().contains(c.text));
        } else {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->message(), c.refusal);
        }
        // Generous for a loaded machine: the pages take a few hundred ms at most.
        EXPECT_LE(longest, 1500);
        // The page's pictures within their budget, a decode of one picture beside it.
        if (kPeakMeasured) EXPECT_LT(peak - residentBefore, 400);
    }
}

// One file is decoded once whatever query names it, fitted into the tab's widest, and the
// pictures of a page stay within their budget: those past it are not shown, which the
// plugin's log says once.
TEST_F(ReadmePagesTest, PicturesAreDecodedOncePerFileFittedAndWithinTheBudget) {
    {
        QImage big(4000, 4000, QImage::Format_RGB32);
        big.fill(Qt::darkCyan);
        ASSERT_TRUE(big.save(folder() + "/big.png"));
        // Fitted to 780 x 780: 2.3 MiB decoded each, so 64 MiB hold 27 of them.
        QImage wide(1000, 1000, QImage::Format_RGB32);
        wide.fill(Qt::darkRed);
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(wide.save(folder() + QString("/wide-%1.png").arg(i)));
    }
    const auto typeset = [this](const QByteArray& markdown) {
        write("readme.md", markdown);
        auto result = ReadmeDocument::load(PluginRow("readme.test").folder(folder()).row());
        EXPECT_TRUE(std::holds_alternative<ReadmeDocument>(result));
        const ReadmeDocument document = std::get<ReadmeDocument>(result);
        std::shared_ptr<ReadmeTextDocument> page;
        std::thread([&] {
            page = ReadmeTextDocument::typeset(document, std::chrono::steady_clock::now() + std::chrono::seconds(60));
        }).join();
        return page;
    };
    const auto picture = [](const std::shared_ptr<ReadmeTextDocument>& page, const QString& name) {
        return page->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    };
    QByteArray eighty;
    for (int i = 0; i < 80; ++i) eighty += "![](big.png?" + QByteArray::number(i) + "#" + QByteArray::number(i) + ") ";
    const std::shared_ptr<ReadmeTextDocument> queried = typeset(eighty);
    const QImage first = picture(queried, "big.png?0#0");
    EXPECT_EQ(first.size(), QSize(780, 780)) << "fitted into the tab's widest";
    for (int i = 1; i < 80; ++i)
        EXPECT_EQ(picture(queried, QString("big.png?%1#%1").arg(i)).cacheKey(), first.cacheKey());

    LogCapture log;
    QByteArray thirty;
    for (int i = 0; i < 30; ++i) thirty += "![](wide-" + QByteArray::number(i) + ".png) ";
    const std::shared_ptr<ReadmeTextDocument> many = typeset(thirty);
    qint64 bytes = 0;
    int shown = 0;
    for (int i = 0; i < 30; ++i) {
        const QImage each = picture(many, QString("wide-%1.png").arg(i));
        bytes += each.sizeInBytes();
        shown += each.size() == QSize(780, 780) ? 1 : 0;
        if (each.size() != QSize(780, 780)) EXPECT_EQ(each.size(), QSize(1, 1)) << i << ": the stand-in";
    }
    EXPECT_LE(bytes, ReadmePictures::kBudgetBytes);
    EXPECT_EQ(shown, 27);
    EXPECT_EQ(log.pluginLines("readme.test", "take more than 64 MiB decoded").size(), 1u);
}

// A page not ready within the time limit is given up with the reason; when it comes,
// it is dropped.
TEST(ReadmeTypesetting, APageLateForItsTimeLimitFailsAndIsDroppedWhenItComes) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    std::atomic<bool> loaded = false;
    std::optional<VxError> error;
    bool shown = false;
    const rx::Disposable typeset =
        typesetReadme(
            [&]() -> std::variant<ReadmeDocument, VxError> {
                std::this_thread::sleep_for(std::chrono::milliseconds(2000));
                loaded = true;
                return ReadmeDocument{"late", folder, "<p>late</p>", {}, nullptr};
            },
            50)
            .observeOnMain()
            .subscribe([&](const ReadmeDocument&) { shown = true; }, [&](const VxError& late) { error = late; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return error.has_value(); }, 5000));
    EXPECT_EQ(error->message(), "laying it out took longer than 0.05 s.");
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.load(); }, 5000));
    QTest::qWait(100);
    EXPECT_FALSE(shown);
}
