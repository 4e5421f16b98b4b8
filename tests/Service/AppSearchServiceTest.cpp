/*
 * Runs the application search on real desktop entry files in a temporary folder. The service reads
 * the entries after setup(), search() sets the text, and the matching applications come out
 * through appsUpdated, which the fixture records as lists of names. Since results may arrive
 * later, the tests wait for the latest list to match rather than counting updates. The icon tests
 * build a service of their own with a theme function that notes each name it is asked for.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

#include "Service/AppSearchService.h"

namespace {
class AppSearchServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder must exist before addEntry() can create a file in it, and the entry before
        // the service reads the folder.
        QDir().mkpath(applications());
        addEntry("org.example.Notes", "Notes", "notes");
        service_ = std::make_unique<AppSearchService>(
            AppSearchService::Options{{applications()}, folder_.filePath("appLaunches.json"), {}});
        // Subscribing delivers the current, empty list at once, so published_ has an entry from
        // the start and publishes() may call last().
        subscription_ = service_->appsUpdated.asObservable().subscribe([this](const auto& items) {
            std::lock_guard lock(mutex_);
            QStringList names;
            for (const auto& item : items) names << item.displayName;
            published_.append(names);
        });
    }
    // Members are destroyed in reverse order, so published_ and mutex_ go before service_. Ending
    // the subscription first keeps a late update from touching them.
    void TearDown() override { subscription_.dispose(); }

    QString applications() const { return folder_.filePath("applications"); }

    void addEntry(const QString& id, const QString& name, const QString& exec) {
        QFile file(applications() + "/" + id + ".desktop");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n").toUtf8());
    }

    // Waits until the latest published list is the expected one.
    bool publishes(const QStringList& expected) {
        return QTest::qWaitFor([&] {
            std::lock_guard lock(mutex_);
            return published_.last() == expected;
        });
    }

    QTemporaryDir folder_;
    std::unique_ptr<AppSearchService> service_;
    rx::Disposable subscription_;
    std::mutex mutex_;
    QList<QStringList> published_;
};
}  // namespace

TEST_F(AppSearchServiceTest, TextTypedBeforeTheEntriesAreReadIsSearchedOnArrival) {
    service_->search(u"no");
    EXPECT_EQ(published_.size(), 1);  // only the initial empty list
    service_->setup().subscribe([](bool) {});
    EXPECT_TRUE(publishes({"Notes"}));

    // A query of blanks clears the results at once, so no wait is needed.
    service_->search(u"   ");
    EXPECT_EQ(published_.last(), QStringList());
}

TEST_F(AppSearchServiceTest, NewlyInstalledApplicationJoinsTheShownResults) {
    service_->setup().subscribe([](bool) {});
    service_->search(u"n o");
    ASSERT_TRUE(publishes({"Notes"}));
    // No search() follows: the service has to notice the new file and apply the current text to it
    // by itself.
    addEntry("org.example.Notebook", "Notebook", "notebook");
    EXPECT_TRUE(publishes({"Notes", "Notebook"}));
}

TEST_F(AppSearchServiceTest, LaunchRunsTheCommandAndMovesTheApplicationUp) {
    // The name holds blanks and a semicolon and is quoted in the command. It must reach touch as
    // one argument; split anywhere, this file would not appear.
    const QString marker = folder_.filePath("launched; rm -rf x");
    addEntry("org.example.Toucher", "Notes Toucher", "touch \"" + marker + "\"");
    service_->setup().subscribe([](bool) {});
    service_->search(u"notes");
    ASSERT_TRUE(publishes({"Notes", "Notes Toucher"}));

    // A copy, because launching reorders the published list. Index 1 is Notes Toucher, as the wait
    // above has just confirmed.
    std::vector<MDSearchItem> shown = service_->appsUpdated.value();
    ASSERT_TRUE(service_->launch(shown[1]));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }));
    EXPECT_TRUE(publishes({"Notes Toucher", "Notes"}));
    EXPECT_TRUE(QFile::exists(folder_.filePath("appLaunches.json")));

    MDSearchItem broken;
    // A command with an unclosed quote cannot be split into arguments, so the launch reports
    // failure.
    broken.item.exec = "\"unclosed";
    EXPECT_FALSE(service_->launch(broken));
}

// The theme is asked once per entry, also when it has no icon for it, and again
// only after the entry changed.
TEST(AppSearchServiceIcons, AnEntryIsLookedUpOnceUntilItChangesAndAMissIsKept) {
    QTemporaryDir folder;
    QStringList asked;
    AppSearchService::Options options{{}, folder.filePath("appLaunches.json"), {}};
    options.themeIcon = [&asked](const QString& name) {
        asked << name;
        return QIcon();
    };
    AppSearchService service(options);
    MDSearchItem entry;
    entry.bundleID = "org.example.Missing";
    entry.item.icon = "org.example.missing";
    entry.changedDate = QDateTime::currentDateTime().addSecs(-60);

    for (int keystroke = 0; keystroke < 3; ++keystroke) EXPECT_TRUE(service.icon(entry).isNull());
    // Three calls lead to two questions: the entry's own icon name, then the generic one. Neither
    // is found, and that result is kept.
    EXPECT_EQ(asked, QStringList({"org.example.missing", "application-x-executable"}));

    // This date lies after the first lookup, so the kept result no longer counts and both names
    // are asked again: 2 + 2 = 4.
    entry.changedDate = QDateTime::currentDateTime().addSecs(60);
    service.icon(entry);
    EXPECT_EQ(asked.size(), 4) << "a changed entry is looked up again";
}

// Once the entries are read, their icons are drawn a turn at a time, so the rows
// of the first keystroke ask the theme nothing.
TEST_F(AppSearchServiceTest, IconsAreDrawnAheadOnceTheEntriesAreRead) {
    addEntry("org.example.Notepad", "Notepad", "notepad");
    QStringList asked;
    AppSearchService::Options options{{applications()}, folder_.filePath("appLaunches.json"), {}};
    options.themeIcon = [&asked](const QString& name) {
        asked << name;
        QPixmap picture(64, 64);
        picture.fill(Qt::blue);
        return QIcon(picture);
    };
    AppSearchService service(options);
    service.setup().subscribe([](bool) {});
    // Two entries, Notes from SetUp() and Notepad, each found under its first name, so no generic
    // icon is asked for. This happens before any search.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 2; }));

    std::vector<MDSearchItem> shown;
    auto subscription =
        service.appsUpdated.asObservable().observeOnMain().subscribe([&](const auto& items) { shown = items; });
    service.search(u"note");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }));
    for (const MDSearchItem& item : shown) {
        EXPECT_EQ(service.icon(item).deviceIndependentSize(),
                  QSizeF(AppSearchService::kIconSize, AppSearchService::kIconSize));
    }
    EXPECT_EQ(asked.size(), 2);
    // The handler writes to shown, which is destroyed before the service, so the subscription has
    // to end first.
    subscription.dispose();
}
