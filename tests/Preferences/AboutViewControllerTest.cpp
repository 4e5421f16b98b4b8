#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <ctime>

#include "Preferences/AboutViewController.h"
#include "Preferences/PreferencesTestSupport.h"
#include "Preferences/TurningLogo.h"
#include "Util/ProductSite.h"
#include "support/SentEvents.h"

using namespace preferencestest;

namespace {

// The process's time zone for one test.
class LocalZone {
  public:
    // The old TZ is read in the initialiser, before set() replaces it. An empty saved value is
    // treated as unset when the destructor restores it.
    explicit LocalZone(const char* zone) : saved_(qgetenv("TZ")) { set(zone); }
    ~LocalZone() { set(saved_.isEmpty() ? nullptr : saved_.constData()); }

  private:
    static void set(const char* zone) {
        zone ? qputenv("TZ", zone) : qunsetenv("TZ");
        // Makes the C library read TZ again; changing the variable alone can leave local times in
        // the old zone.
        tzset();
    }
    QByteArray saved_;
};

class AboutViewControllerTest : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    // Built from folder, so it must stay declared after it; the folder then also outlives the
    // settings.
    UserDefaults settings{folder.filePath("settings.json")};
};

}  // namespace

TEST_F(AboutViewControllerTest, NoticeShowsTheLocalYear) {
    LocalZone newYork("America/New_York");
    // 04:59 on 1 January in UTC is still 23:59 on 31 December in New York.
    const QDateTime lastMinute(QDate(2027, 1, 1), QTime(4, 59), QTimeZone::utc());
    EXPECT_EQ(AboutViewController::rightsNotice(lastMinute), "Copyright © 2026 Tavo. All rights reserved.");
    // Sixty seconds later it is 05:00 UTC, which is midnight in New York, so the local year
    // becomes 2027.
    EXPECT_TRUE(AboutViewController::rightsNotice(lastMinute.addSecs(60)).contains("2027"));

    AboutViewController pane(settings);
    pane.view();
    EXPECT_TRUE(pane.copyrightLabel->text().contains(QString::number(QDate::currentDate().year())));
    EXPECT_TRUE(pane.versionLabel->text().startsWith("Beta v"));
}

TEST_F(AboutViewControllerTest, LinksOpenTheSitePagesOverHttpsOnly) {
    OpenedUrls opened;
    AboutViewController pane(settings);
    pane.view();
    ASSERT_TRUE(settings.set(ProductSite::kSettingKey, "https://example.org/"));
    pane.openTavoSite();
    pane.openTelegram();
    pane.openGithub();
    pane.openTwitter();
    EXPECT_EQ(opened.urls,
              (QList<QUrl>{QUrl("https://example.org/"), QUrl("https://example.org/link/telegram"),
                           QUrl("https://example.org/link/github"), QUrl("https://example.org/link/twitter")}));

    // The count so far is the base, so events sent earlier in the process do not matter.
    const qsizetype sent = sentEventCount("aboutOpenGithubURL");
    for (const char* site : {"http://example.org", "file:///etc", "javascript:alert(1)", "https://", ""}) {
        ASSERT_TRUE(settings.set(ProductSite::kSettingKey, site));
        pane.linkButtons[2]->click();
        EXPECT_EQ(opened.urls.size(), 4) << site << " opens nothing";
    }
    EXPECT_EQ(sentEventCount("aboutOpenGithubURL"), sent + 5) << "the event is sent all the same";
}

TEST_F(AboutViewControllerTest, LogoTurnsOnlyWhileShown) {
    AboutViewController pane(settings);
    QWidget* view = pane.view();
    // Building the view is not enough to start the logo; showing it is.
    EXPECT_FALSE(pane.circleImageView->isTurning());
    view->show();
    EXPECT_TRUE(pane.circleImageView->isTurning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane.circleImageView->angle() > 0; }));
    view->hide();
    EXPECT_FALSE(pane.circleImageView->isTurning());
    view->show();
    // The angle was above 0 before hiding. A limit of 5 rather than 0 leaves room for a little
    // turning between show() and this read.
    EXPECT_LT(pane.circleImageView->angle(), 5) << "each showing starts from the resting position";
}
