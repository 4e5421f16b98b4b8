/*
 * Checks how plugin updates are found, installed and reported to the user, against a server whose
 * content each test sets up. A test publishes a version, adds an installed plugin whose manifest
 * link points to it, reloads, and then starts a check or an update. A run yields a pair of
 * identifier lists, ok and fail, and the service turns outcomes into alerts that the shell
 * records. Work goes on after a call returns, so the tests wait before they compare. The first two
 * tests look at the alert texts alone and need no server.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "Service/PluginUpdateAlerts.h"
#include "support/LogCapture.h"
#include "support/PackageServerFixture.h"
#include "support/PluginRow.h"
#include "support/SentEvents.h"

namespace {

class PluginUpdateFlowTest : public PackageServerFixture {
  protected:
    // Waits for a run's pair; it arrives on the main thread.
    static RunResult<UpdateRunResult> awaitRun(const rx::Observable<UpdateRunResult>& run) {
        RunResult<UpdateRunResult> result = awaitEnd(run);
        settle();
        return result;
    }
    // The display name that alerts show for a plugin, so expected texts can be built from
    // identifiers.
    static QString name(const QString& identifier) { return "Plugin " + identifier; }
    // Works on a copy and makes comparisons independent of which check finished first.
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }
    // Waits until the shell has shown `count` alerts and every update has reported.
    void awaitAlerts(qsizetype count) {
        // Both conditions are needed: an alert can be up while another update still runs, and no
        // update may be under way before the alert is shown. The test is for at least `count`, so
        // a surplus alert shows up in the comparison of titles. After 30 seconds this records a
        // failure but lets the test go on.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return shell_.alerts.size() >= count && service().updatesUnderWay() == 0; }, 30000));
        settle();
    }
};

TEST(PluginUpdateAlerts, ListFiveNamesAndDotsForMore) {
    QList<WPlugin> rows;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) rows.append(PluginRow(name).row());
    struct Case {
        qsizetype rows;
        bool limited;
        QString text;
    };
    // Five names still fit under the limit. With six, the sixth gives way to the dots, unless the
    // list is not limited.
    const Case cases[] = {
        {0, true, ""},
        {1, true, "a"},
        {5, true, "a\nb\nc\nd\ne"},
        {6, true, "a\nb\nc\nd\ne\n..."},
        {6, false, "a\nb\nc\nd\ne\nf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pluginNameLines(rows.mid(0, c.rows), c.rows, c.limited), c.text) << c.rows << c.limited;
}

// The counted titles say "plugin" for one and "plugins" for more.
TEST(PluginUpdateAlerts, CountedTitlesFollowTheCount) {
    // Each alert is built for 1 and for 2, the counts on either side of the change from singular
    // to plural.
    const struct {
        AlertRequest one;
        AlertRequest two;
        QString oneTitle;
        QString twoTitle;
    } cases[] = {
        {checkFailureAlert(1, "x"), checkFailureAlert(2, "x"), "1 plugin could not be checked",
         "2 plugins could not be checked"},
        {updateFailureAlert(1, "x"), updateFailureAlert(2, "x"), "1 plugin could not be updated",
         "2 plugins could not be updated"},
        {updateOfferAlert(1, "x", {}), updateOfferAlert(2, "x", {}), "Updates available for 1 plugin",
         "Updates available for 2 plugins"},
        {updateSuccessAlert(1, "x", {}), updateSuccessAlert(2, "x", {}), "1 plugin updated", "2 plugins updated"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.one.title, c.oneTitle);
        EXPECT_EQ(c.two.title, c.twoTitle);
    }
    // The number in the title is the count passed in, whatever the text of names holds.
    EXPECT_EQ(updateOfferAlert(6, "x", {}).title, "Updates available for 6 plugins");
}

// Nine plugins give three outcomes: six have a newer version and land in ok, two cannot be checked
// and land in fail, and the current one is in neither list.
TEST_F(PluginUpdateFlowTest, ACheckCountsEveryPluginOffersTheUpdatesAndNamesTheFailures) {
    QStringList newer;
    for (int i = 1; i <= 6; ++i) {
        const QString id = QStringLiteral("com.example.newer%1").arg(i);
        newer.append(id);
        publish(id, "1.1");
        addUpdatable(id, manifestURL(id));
    }
    publish("com.example.current", "1.0");
    addUpdatable("com.example.current", manifestURL("com.example.current"));
    // An empty manifest link counts as a failed check, not as being up to date.
    addUpdatable("com.example.ours", "", "Tavo");
    addUpdatable("com.example.theirs", server_.url("/missing.json"), "Someone");
    reloadAll();

    const RunResult<UpdateRunResult> found = awaitRun(service().checkAllPluginsUpdates());
    ASSERT_TRUE(found.value);
    EXPECT_TRUE(found.completed);
    EXPECT_EQ(sorted(found.value->ok), newer);
    EXPECT_EQ(sorted(found.value->fail), QStringList({"com.example.ours", "com.example.theirs"}));

    // Compared as a difference, because events sent earlier may already be on record.
    const qsizetype ourFailures = sentEventCount("pluginByTavoFailedToCheck");
    service().showCheckAllResult(*found.value);
    // The test never answers the offer itself. The third alert shows that the offered updates went
    // ahead after the first two were shown.
    awaitAlerts(3);
    // Two plugins failed, but the event goes out once, for the one whose author is Tavo.
    EXPECT_EQ(sentEventCount("pluginByTavoFailedToCheck"), ourFailures + 1);
    EXPECT_EQ(lastEventProperties("pluginByTavoFailedToCheck").value("id").toString(), "com.example.ours");
    ASSERT_EQ(shell_.titles(),
              QStringList({"Updates available for 6 plugins", "2 plugins could not be checked", "6 plugins updated"}));
    // The pattern matches the empty start of each string, so the prefix is inserted and nothing is
    // replaced: "com.example.newer1" becomes "Plugin com.example.newer1". The change is made in
    // place on the list from mid(), so newer keeps the bare identifiers for the loop below.
    const QString firstFive =
        QStringList(newer.mid(0, 5)).replaceInStrings(QRegularExpression("^"), "Plugin ").join('\n');
    EXPECT_EQ(shell_.alerts[0].content, firstFive + "\n...");
    EXPECT_EQ(shell_.alerts[1].content, name("com.example.ours") + "\n" + name("com.example.theirs"));
    EXPECT_EQ(shell_.alerts[2].content, firstFive + "\n...");
    for (const QString& id : newer) EXPECT_EQ(service().plugin(id)->version, "1.1") << id.toStdString();
    EXPECT_TRUE(service().pluginUpdateList.value().isEmpty()) << "the summary starts a fresh check";
}

// Covers runs without any plugin, with an unknown one and with a current one, then the same
// through the command for a single plugin.
TEST_F(PluginUpdateFlowTest, RunsWithNothingToDoEndAndSayNoUpdates) {
    // Read without waiting, which works only because there is nothing to fetch. The run further
    // down has a manifest to load and needs awaitRun.
    const RunResult<UpdateRunResult> none = RunResult<UpdateRunResult>::of(service().checkAllPluginsUpdates());
    EXPECT_EQ(none.value, UpdateRunResult{}) << "no plugins: the pair comes at once";
    EXPECT_TRUE(none.completed);
    service().showCheckAllResult(*none.value);
    awaitAlerts(1);
    EXPECT_EQ(shell_.titles(), QStringList{qtTrId("Plugin-UpdateAll-NoUpdates-Title")});

    publish("com.example.current", "1.0");
    addUpdatable("com.example.current", manifestURL("com.example.current"));
    addUpdatable("com.example.broken", server_.url("/missing.json"));
    reloadAll();
    const RunResult<UpdateRunResult> current =
        awaitRun(service().updatePlugins({"com.example.unknown", "com.example.current"}));
    EXPECT_EQ(current.value, UpdateRunResult{}) << "neither the unknown plugin nor the current one is left waiting";

    // Drops the first summary, so the counts given to awaitAlerts start from zero again.
    shell_.alerts.clear();
    LogCapture log;
    // An unknown identifier is logged and shows no alert: three updatePlugin calls follow, but
    // only two titles are expected.
    service().updatePlugin("com.example.unknown");
    EXPECT_TRUE(log.messages().contains("No plugin with com.example.unknown"));
    service().updatePlugin("com.example.current");
    awaitAlerts(1);
    // Started only after the previous alert has arrived, which fixes the order of the titles. The
    // alerts are not cleared in between, so the next wait is for two.
    service().updatePlugin("com.example.broken");
    awaitAlerts(2);
    EXPECT_EQ(shell_.titles(),
              QStringList({qtTrId("Plugin-UpdateAll-NoUpdates-Title"), "1 plugin could not be checked"}));
    EXPECT_EQ(shell_.alerts[1].content, name("com.example.broken"));
}

// One plugin's update (its menu's "Check for Update", the Plugins pane's button) tells a
// plugin that could not be checked apart from one whose update failed.
TEST_F(PluginUpdateFlowTest, OnePluginsUpdateTellsAFailedCheckFromAFailedUpdate) {
    addUpdatable("com.example.unchecked", "");
    publish("com.example.newer", "1.1");
    addUpdatable("com.example.newer", manifestURL("com.example.newer"));
    publish("com.example.refused", "1.1");
    // The manifest still offers 1.1 but the package answers 404. The check therefore succeeds, the
    // update fails, and the installed version stays 1.0.
    server_.route("/com.example.refused.tavoplugin", {404, {}, {}});
    addUpdatable("com.example.refused", manifestURL("com.example.refused"));
    reloadAll();

    const struct {
        const char* identifier;
        QString title;
        QString version;
    } cases[] = {
        {"com.example.unchecked", "1 plugin could not be checked", "1.0"},
        {"com.example.newer", "1 plugin updated", "1.1"},
        {"com.example.refused", "1 plugin could not be updated", "1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        shell_.alerts.clear();
        service().updatePlugin(c.identifier);
        awaitAlerts(1);
        EXPECT_EQ(shell_.titles(), QStringList{c.title});
        // Guards alerts[0] below: a wait that runs out does not stop the test.
        ASSERT_FALSE(shell_.alerts.isEmpty());
        EXPECT_EQ(shell_.alerts[0].content, name(c.identifier));
        EXPECT_EQ(service().plugin(c.identifier)->version, c.version);
    }
}

// What the menu's and the Plugins pane's check-all command does: says it started, counts
// the event, and shows what the check found.
TEST_F(PluginUpdateFlowTest, CheckingEveryPluginFromTheAppToastsCountsAndShowsTheOutcome) {
    // No plugin is installed in this test, so the check ends with the alert for no updates.
    const qsizetype sent = sentEventCount("checkAllPluginUpdate");
    VxApp::shared().checkPluginUpdates();
    // Compared before any wait: the toast has to be up when the call returns, not when the check
    // ends.
    EXPECT_EQ(shell_.toasts, QStringList{qtTrId("Plugin-UpdateAll-Checking")});
    EXPECT_EQ(sentEventCount("checkAllPluginUpdate"), sent + 1);
    awaitAlerts(1);
    EXPECT_EQ(shell_.titles(), QStringList{qtTrId("Plugin-UpdateAll-NoUpdates-Title")});
}

TEST_F(PluginUpdateFlowTest, TheDailyCheckPublishesTheListOnlyWhenItChanges) {
    // Sets a known empty list before subscribing, so the first update found counts as a change.
    service().pluginUpdateList.accept({});
    QList<QStringList> published;
    // A new subscriber is first given the current value. Skipping it leaves only later changes in
    // `published`.
    const rx::Disposable watching = service().pluginUpdateList.asObservable().skip(1).subscribe(
        [&published](const QStringList& list) { published.append(list); });
    publish("com.example.daily", "1.1");
    addUpdatable("com.example.daily", manifestURL("com.example.daily"));
    reloadAll();
    // Resetting the timer is what sets off a check here. The wait lets one check end before the
    // next begins, so each is compared with the list the previous one left.
    const auto dailyCheck = [] {
        service().resetUpdateTimer();
        EXPECT_TRUE(QTest::qWaitFor([] { return service().updatesUnderWay() == 0; }, 20000));
        settle();
    };

    dailyCheck();
    // Finds the same update again, so the list is unchanged and nothing more may be published.
    dailyCheck();
    EXPECT_EQ(published, QList<QStringList>{{"com.example.daily"}});
    // The server now has the version already installed. The update disappears, and going from one
    // entry to none is a change that has to be published.
    publish("com.example.daily", "1.0");
    dailyCheck();
    EXPECT_EQ(published, QList<QStringList>({{"com.example.daily"}, {}}));
    // The callback holds a reference to the local `published`, so the subscription has to end
    // before that list does.
    watching.dispose();
}

}  // namespace
