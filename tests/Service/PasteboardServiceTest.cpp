/*
 * Drives PasteboardService with a fake clipboard, fake active window and fake paste keystroke, on
 * a clock that moves when a test moves it. copyLater() puts formats on the clipboard, and the
 * service records them into its cached history and its table without being asked. tick() runs the
 * service's own check by hand, which covers expiry, vanished files and a clipboard that could not
 * be read. Tests then compare history(), the list in memory, with rows(), the stored one. A new
 * service reads its stored history in the background, so makeService() waits for it, while
 * relaunchWhileTheHistoryLoads() leaves that time open.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include "Service/PasteboardService.h"
#include "Util/NotificationCenter.h"
#include "support/FakeActiveWindow.h"
#include "support/FakeClipboard.h"
#include "support/FakePasteKeystroke.h"
#include "support/HostilePictures.h"
#include "support/TempDatabase.h"

namespace {

const SourceApplication kEditor{QStringLiteral("Text Editor"), QStringLiteral("org.gnome.TextEditor"), {}};
const SourceApplication kTerminal{QStringLiteral("Terminal"), QStringLiteral("org.gnome.Terminal"), {}};

QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    // The pixels of a new QImage are uninitialized, so they are filled before they are encoded.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QStringList texts(const QList<WPasteboard>& list) {
    QStringList result;
    // An entry without text shows its file path, and one with neither shows "?".
    for (const WPasteboard& entry : list) result.append(entry.string.value_or(entry.filePath.value_or("?")));
    return result;
}

class PasteboardServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto windows = std::make_unique<FakeActiveWindowMonitor>();
        auto keystroke = std::make_unique<FakePasteKeystroke>();
        // The service takes ownership of both fakes, so plain pointers are kept for the tests.
        // They are good as long as that service lives: after service_ is replaced they must not be
        // used until SetUp() has run again.
        windows_ = windows.get();
        keystroke_ = keystroke.get();
        service_ = makeService(std::move(windows), std::move(keystroke));
    }

    std::unique_ptr<PasteboardService> makeService(std::unique_ptr<FakeActiveWindowMonitor> windows,
                                                   std::unique_ptr<FakePasteKeystroke> keystroke) {
        // The clock is passed as a function that reads now_, so a change of now_ is the service's
        // time at once.
        auto service = std::make_unique<PasteboardService>(
            PasteboardService::Dependencies{clipboard_, std::move(windows), std::move(keystroke), images_,
                                            [this] { return now_; }, notifications_, pictures_});
        service->setup().subscribe([](bool) {});
        // setup() returns before the stored history is read; waiting here lets a test begin with
        // the complete list.
        EXPECT_TRUE(QTest::qWaitFor([&] { return service->historyLoaded(); }));
        return service;
    }

    // A later launch whose stored history is still being read: nothing spins the
    // event loop until loadHistory(), so the read's answer waits for it.
    void relaunchWhileTheHistoryLoads() {
        // The old service ends before the new one is made, so the two do not follow the same
        // clipboard side by side.
        service_.reset();
        service_ = std::make_unique<PasteboardService>(PasteboardService::Dependencies{
            clipboard_, std::make_unique<FakeActiveWindowMonitor>(), std::make_unique<FakePasteKeystroke>(), images_,
            [this] { return now_; }, notifications_, pictures_});
        service_->setup().subscribe([](bool) {});
    }
    void loadHistory() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return service_->historyLoaded(); }));
    }

    // Another application's copy a second later, recorded as the clipboard announces it.
    void copyLater(const QMap<QString, QByteArray>& types) {
        // The clock moves before the copy, so two copies made this way do not share a timestamp
        // and the later one is newer.
        now_ = now_.addSecs(1);
        clipboard_.copyFromElsewhere(types);
    }
    void copyLater(const char* text) { copyLater(QMap<QString, QByteArray>{{QStringLiteral("text/plain"), text}}); }
    // Moves the clock and then runs the check, so the check already sees the new time.
    void tick(int seconds = 1) {
        now_ = now_.addSecs(seconds);
        service_->checkPasteboard();
    }

    QList<WPasteboard> history() const { return service_->cachedHistory.value(); }
    static QList<WPasteboard> rows() { return WPasteboard::all({}, WPasteboard::summaryColumns()); }
    // Compared with historyIDs(), which shows that table and list hold the same entries in the
    // same order.
    static QList<QUuid> rowIDs() {
        QList<QUuid> ids;
        for (const WPasteboard& row : rows()) ids.append(row.entryID);
        return ids;
    }
    QList<QUuid> historyIDs() const {
        QList<QUuid> ids;
        for (const WPasteboard& entry : history()) ids.append(entry.entryID);
        return ids;
    }

    // The order of these members matters: kept_ is built on pictures_ and images_ on kept_.
    // service_ comes last, so it is destroyed before the database, caches and clipboard it works
    // with.
    TempDatabase database_;
    QTemporaryDir cacheFolder_;
    PictureDecodePool pictures_;
    PictureCache kept_{pictures_};
    ImageCache images_{cacheFolder_.path(), kept_};
    FakeClipboard clipboard_;
    NotificationCenter notifications_;
    // A fixed start, so ages and expiry do not depend on when the tests run.
    QDateTime now_ = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    FakeActiveWindowMonitor* windows_ = nullptr;
    FakePasteKeystroke* keystroke_ = nullptr;
    std::unique_ptr<PasteboardService> service_;
};

}  // namespace

TEST_F(PasteboardServiceTest, recordsEveryCopyMadeAfterLaunchWithoutATick) {
    // The service from SetUp() goes first, so that the text is on the clipboard before the next
    // one starts.
    service_.reset();
    clipboard_.copyText("on the clipboard before launch");
    SetUp();
    // A check must not take up the text from before launch either.
    tick();
    EXPECT_TRUE(history().isEmpty());

    // The window active at launch is never announced: its copies have no source.
    copyLater("before any window was announced");
    ASSERT_EQ(texts(history()), QStringList{"before any window was announced"});
    EXPECT_FALSE(history()[0].sourceAppId);
    EXPECT_FALSE(history()[0].sourceAppName);

    windows_->activate(kEditor);
    copyLater("after");
    ASSERT_EQ(texts(history()), (QStringList{"before any window was announced", "after"}));
    EXPECT_EQ(history()[1].sourceAppId, kEditor.identifier);
    EXPECT_EQ(history()[1].sourceAppName, kEditor.name);
    EXPECT_EQ(history()[1].timestamp, now_);
    EXPECT_EQ(rowIDs(), historyIDs());
}

TEST_F(PasteboardServiceTest, aCopyMadeJustBeforeASwitchKeepsItsApplication) {
    windows_->activate(kEditor);
    clipboard_.copyText("typed in the editor");
    // No tick lies between the copy and the switch, so the service has to credit the text to the
    // window it knew before this one.
    windows_->activate(kTerminal);
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history()[0].sourceAppId, kEditor.identifier);
}

TEST_F(PasteboardServiceTest, filesCopiedTogetherFormOneGroup) {
    QTemporaryDir folder;
    const QString a = folder.filePath("a.txt"), b = folder.filePath("b.txt");
    // The files have to exist, since entries whose file is gone are taken off the list.
    for (const QString& path : {a, b}) QFile(path).open(QIODevice::WriteOnly);
    const auto uri = [](const QString& path) { return QUrl::fromLocalFile(path).toEncoded() + "\r\n"; };
    windows_->activate(kEditor);

    copyLater({{"text/uri-list", uri(a) + uri(b)}, {"text/plain", "a.txt\nb.txt"}});
    ASSERT_EQ(texts(history()), (QStringList{a, b}));
    EXPECT_EQ(history()[0].timestamp, history()[1].timestamp);
    // The clipboard also offered the names as plain text, but the files win and no string is kept.
    EXPECT_FALSE(history()[0].string);

    copyLater({{"text/uri-list", uri(a)}, {"text/plain", "a.txt"}});
    // Copying a alone does not repeat the group of a and b: the group stays and a is listed a
    // second time.
    EXPECT_EQ(texts(history()), (QStringList{a, b, a}));

    // A file that is gone leaves the list but keeps its row, also after ticks that found the list unchanged.
    tick();
    tick();
    QFile::remove(b);
    tick();
    EXPECT_EQ(texts(history()), (QStringList{a, a}));
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(PasteboardServiceTest, aRepeatedCopyMovesToTheNewestPlaceWithOneRow) {
    windows_->activate(kEditor);
    copyLater("A");
    copyLater("A");
    ASSERT_EQ(texts(history()), QStringList{"A"});
    EXPECT_EQ(history()[0].timestamp, now_);  // the list names the row the table kept
    EXPECT_EQ(rowIDs(), historyIDs());

    copyLater("B");
    copyLater("A");
    // The old A gives way to the new one at the end instead of standing on both sides of B.
    EXPECT_EQ(texts(history()), (QStringList{"B", "A"}));
    EXPECT_EQ(rowIDs(), historyIDs());

    // A history read back at launch finds its repeated copies too.
    service_ = makeService(std::make_unique<FakeActiveWindowMonitor>(), std::make_unique<FakePasteKeystroke>());
    copyLater("B");
    EXPECT_EQ(texts(history()), (QStringList{"A", "B"}));
    EXPECT_EQ(rowIDs(), historyIDs());

    // 2880 minutes are two days, more than the day an entry is kept, so this empties the history.
    service_->clear(2880);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(PasteboardServiceTest, entriesExpireAfterADayWithTheirRowsAndImages) {
    windows_->activate(kEditor);
    copyLater(QMap<QString, QByteArray>{{"image/png", pngBytes(400, 300)}});
    copyLater("text");
    // A copy from before the relaunch, as it still has the thumbnail key needed to look for the
    // file later.
    const WPasteboard image = history()[0];
    ASSERT_TRUE(image.imageCacheKey);
    // The files are written and removed in the background, so the test waits for them here and
    // below.
    QTRY_VERIFY(QFile::exists(images_.filePathOf(*image.thumbnailCacheKey)));
    EXPECT_EQ(images_.image(*image.thumbnailCacheKey)->size(), QSize(200, 200));

    // A later launch reads the entries back without thumbnail keys; the thumbnail still goes.
    service_ = makeService(std::make_unique<FakeActiveWindowMonitor>(), std::make_unique<FakePasteKeystroke>());
    ASSERT_EQ(history().size(), 2);
    EXPECT_FALSE(history()[0].thumbnailCacheKey);
    // The first ticks keep the whole list; a later one finds the clock past its first expiry.
    tick();
    // Counted from the start, the image was copied at second 1 and the text at second 2. This tick
    // ends at 86400, when the image is 86399 seconds old and stays. The next one makes it 86400, a
    // full day, and it goes, while the text is one second short of that.
    tick(24 * 3600 - 3);
    EXPECT_EQ(history().size(), 2);
    tick();
    EXPECT_EQ(texts(history()), QStringList{"text"});
    EXPECT_EQ(rowIDs(), historyIDs());
    QTRY_VERIFY(!QFile::exists(images_.filePathOf(*image.imageCacheKey)));
    QTRY_VERIFY(!QFile::exists(images_.filePathOf(*image.thumbnailCacheKey)));
    EXPECT_FALSE(images_.image(*image.imageCacheKey));
}

// A picture past the decoder's bound is listed at once and gets its thumbnail, decoded
// at that size off the main thread; its file keeps the copy's own bytes.
TEST_F(PasteboardServiceTest, aLargeCopiedPictureIsListedAndGetsItsThumbnail) {
    windows_->activate(kEditor);
    const QByteArray large = blankPng({5000, 5000});
    copyLater(QMap<QString, QByteArray>{{"image/png", large}});
    ASSERT_EQ(history().size(), 1);
    const WPasteboard image = history()[0];
    // Both keys are there at once, before the thumbnail itself has been made.
    ASSERT_TRUE(image.imageCacheKey && image.thumbnailCacheKey);
    // Decoding a picture of this size can take long on a slow machine, hence the wide limit.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(images_.filePathOf(*image.thumbnailCacheKey)), 120'000);
    EXPECT_EQ(images_.image(*image.thumbnailCacheKey)->size(), QSize(200, 200));
    EXPECT_FALSE(images_.imageInMemory(*image.imageCacheKey));
    QFile kept(images_.filePathOf(*image.imageCacheKey));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), large);
}

TEST_F(PasteboardServiceTest, clearRemovesTheLatestMinutes) {
    windows_->activate(kEditor);
    copyLater("ten minutes ago");
    // The missing second is added by the next copyLater(), so the copies lie exactly 300 and then
    // 240 seconds apart.
    tick(5 * 60 - 1);
    copyLater("five minutes ago");
    tick(4 * 60 - 1);
    copyLater("a minute ago");
    tick(60 - 1);

    // The clock stands at second 600 and the copies at 1, 301 and 541. Five minutes reach back to
    // 300, so the last two go and the first stays.
    service_->clear(5);
    EXPECT_EQ(texts(history()), QStringList{"ten minutes ago"});
    EXPECT_EQ(rowIDs(), historyIDs());
    service_->clear(2880);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(rows().isEmpty());
}

// Neither recorded nor announced: the change notification would tell who copied a password when.
TEST_F(PasteboardServiceTest, passwordsAreNeverRecorded) {
    struct Case {
        const char* name;
        QString application;
        QMap<QString, QByteArray> extra;
        bool recorded;
    };
    // The application's id decides in any case of letters and also without its prefix. For other
    // applications the hint decides, and just the value "secret" keeps the copy out.
    const Case cases[] = {
        {"password manager", "org.keepassxc.KeePassXC", {}, false},
        {"id in another case", "KEEPASSXC", {}, false},
        {"secret hint", "org.gnome.TextEditor", {{"x-kde-passwordManagerHint", "secret"}}, false},
        {"other hint", "org.gnome.TextEditor", {{"x-kde-passwordManagerHint", "other"}}, true},
    };
    QList<QStringList> announced;
    const rx::Disposable watch =
        notifications_.notifications(QString(PasteboardService::pasteboardDidChangeNotification))
            .subscribe([&](const Notification& notification) {
                announced.append(notification.userInfo.value(QStringLiteral("formats")).toStringList());
            });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        announced.clear();
        // Empties list and table, so that the counts below belong to this case alone.
        service_->clear(2880);
        windows_->activate({QStringLiteral("App"), c.application, {}});
        QMap<QString, QByteArray> types = c.extra;
        types.insert("text/plain", "hunter2");
        copyLater(types);
        EXPECT_EQ(history().size(), c.recorded ? 1 : 0);
        EXPECT_EQ(rows().size(), c.recorded ? 1 : 0);
        // Stops the test on a wrong count, as announced[0] is read next.
        ASSERT_EQ(announced.size(), c.recorded ? 1 : 0);
        if (c.recorded) {
            EXPECT_TRUE(announced[0].contains("text/plain"));
        }
    }
    watch.dispose();
}

TEST_F(PasteboardServiceTest, pastingWritesTheGroupBackAndKeepsItsSource) {
    windows_->activate(kEditor);
    copyLater({{"text/plain", "A"}, {"text/html", "<b>A</b>"}});
    copyLater("B");
    windows_->activate(kTerminal);

    service_->paste({history()[0]});
    EXPECT_EQ(keystroke_->sent, 0);  // after a short delay
    QTRY_COMPARE(keystroke_->sent, 1);
    // Formats other than the text come back as well, not just the string.
    EXPECT_EQ(clipboard_.content()->data("text/html"), "<b>A</b>");
    EXPECT_EQ(service_->currentPasteboardString(), QStringLiteral("A"));

    tick();
    ASSERT_EQ(texts(history()), (QStringList{"B", "A"}));
    // The pasted entry moves to the newest place, yet keeps the editor as its source although the
    // terminal is active now.
    EXPECT_EQ(history()[1].sourceAppId, kEditor.identifier);
    EXPECT_EQ(rowIDs(), historyIDs());
}

TEST_F(PasteboardServiceTest, anUnreadableClipboardIsTriedAgain) {
    windows_->activate(kEditor);
    clipboard_.readable = false;
    copyLater("later");
    EXPECT_TRUE(history().isEmpty());
    clipboard_.readable = true;
    // Nothing new is copied here: the check itself reads what it could not read before.
    tick();
    EXPECT_EQ(texts(history()), QStringList{"later"});
}

TEST_F(PasteboardServiceTest, startsBeforeTheStoredHistoryIsReadAndListsItWhenRead) {
    windows_->activate(kEditor);
    copyLater("A");
    copyLater("B");
    tick(9 * 60);
    copyLater("a minute ago");
    tick(60);

    relaunchWhileTheHistoryLoads();
    // No event loop has run since the start, so this shows that setup() did not wait for the read.
    EXPECT_FALSE(service_->historyLoaded());
    EXPECT_TRUE(history().isEmpty());
    // Copies made meanwhile are listed at once, and follow the stored ones once these are read.
    copyLater("C");
    copyLater("A");
    EXPECT_EQ(texts(history()), (QStringList{"C", "A"}));
    loadHistory();
    // The stored list was A, B, "a minute ago". A was copied again meanwhile, so its stored entry
    // gives way to the new one at the end.
    EXPECT_EQ(texts(history()), (QStringList{"B", "a minute ago", "C", "A"}));
    EXPECT_EQ(rowIDs(), historyIDs());

    // A clear asked for meanwhile takes the stored entries of its minutes too.
    relaunchWhileTheHistoryLoads();
    copyLater("D");
    service_->clear(5);
    EXPECT_TRUE(history().isEmpty());
    loadHistory();
    // D was copied at second 606, so five minutes reach back to 306. That takes "a minute ago"
    // from 543, C, A and D, and leaves B from second 2.
    EXPECT_EQ(texts(history()), QStringList{"B"});
    EXPECT_EQ(rowIDs(), historyIDs());
}
