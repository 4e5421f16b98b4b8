/*
 * Drives the plugin updater against local servers and checks what it delivers, logs, shows and
 * installs. A test first sets the manifest and package routes, then installs a plugin at 1.0 and
 * passes its row to check(), which runs the updater on the service's queue and hands back what was
 * delivered. Between runs a test changes the configURL in its own copy of the row, so one
 * installed plugin meets many manifests. The server, the recorded alerts and the request list come
 * from the fixture and add up over a test, so a test that counts alerts per run has to clear them
 * in between.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "support/LogCapture.h"
#include "support/PackageServerFixture.h"

namespace {

using Result = PluginUpdater::Result;

// Gathers what one run delivers. The values are a list, so a result delivered twice would show,
// and a run has ended once either the error or the completion is set.
struct CheckOutcome {
    QList<Result> values;
    std::optional<VxError> error;
    bool completed = false;
};

class PluginUpdaterTest : public PackageServerFixture {
  protected:
    // The plugin installed at version 1.0 with its update manifest at `configURL`.
    static WPlugin installed(const QString& identifier, const QString& configURL) {
        addUpdatable(identifier, configURL);
        // The reload comes after the plugin is added so that the lookup below can find it; a
        // plugin the service does not know gives an empty row.
        reloadAll();
        return service().plugin(identifier).value_or(WPlugin());
    }

    // The check waits for its requests on a worker while this thread serves them.
    static CheckOutcome check(const WPlugin& row, bool checkOnly, bool noAlert) {
        // The updater and the outcome are shared with the callbacks because the wait below can
        // give up after 20 seconds. With captures by reference, a late delivery would then write
        // to a stack frame that is gone.
        auto updater = std::make_shared<PluginUpdater>(row, service(), VxApp::shared());
        auto outcome = std::make_shared<CheckOutcome>();
        service().updateQueue().start([updater, outcome, checkOnly, noAlert] {
            // Delivery moves to the main thread, the one that waits below, so the outcome is
            // written and read by a single thread and needs no lock.
            updater->checkForUpdates(checkOnly, noAlert)
                .observeOnMain()
                .subscribe([outcome](const Result& value) { outcome->values.append(value); },
                           [outcome](const VxError& error) { outcome->error = error; },
                           [outcome] { outcome->completed = true; });
        });
        // Waiting this way keeps the event loop turning, which the server's answers and the
        // deliveries both need; a blocking wait would stall them. After a time-out the outcome has
        // neither error nor completion, and the caller's own expectations fail too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->completed || outcome->error.has_value(); }, 20000));
        settle();
        return *outcome;
    }
};

TEST_F(PluginUpdaterTest, ChecksReadTheUpdateManifestOverHttpsOnly) {
    const QString id = "com.example.checked";
    const QString download = server_.url("/p.tavoplugin");
    LocalHttpServer plain;
    // Over plain http the manifest is valid and newer, so only the scheme can be the reason it is
    // refused.
    plain.route("/newer.json", {200, {}, updateManifest(id, "1.1", download)});
    server_.route("/newer.json", {200, {}, updateManifest(id, "1.10", download)});
    server_.route("/same.json", {200, {}, updateManifest(id, "1.0", download)});
    server_.route("/older.json", {200, {}, updateManifest(id, "0.9", download)});
    server_.route("/no-download.json", {200, {}, updateManifest(id, "2.0", "")});
    // The body is a good manifest for 2.0, so this case fails only if the status is looked at and
    // not just the body.
    server_.route("/error.json", {404, {}, updateManifest(id, "2.0", download)});
    server_.route("/page.json", {200, {}, "<html>not json</html>"});
    server_.route("/array.json", {200, {}, "[1, 2]"});
    // Both oversized routes hold the same body, one byte over the limit, and differ only in the
    // route's last flag. Spaces are no valid JSON either, so the expected size error shows that
    // the limit is applied before parsing.
    server_.route("/huge.json", {200, {}, QByteArray(PluginUpdater::kMaxManifestBytes + 1, ' ')});
    server_.route("/unannounced.json", {200, {}, QByteArray(PluginUpdater::kMaxManifestBytes + 1, ' '), false});
    // A case has either a value, when the run must succeed, or an error text. The text is compared
    // with the end of the message only, so whatever comes before it is left open.
    struct Case {
        QString configURL;
        std::optional<Result> value;
        QString error;  // how the failure ends
    };
    const Case cases[] = {
        {server_.url("/newer.json"), Result::needsUpdate, {}},
        {server_.url("/same.json"), Result::noNewVersion, {}},
        {server_.url("/older.json"), Result::noNewVersion, {}},
        {"", {}, "No configURL specified."},
        {"not a url ::", {}, "No configURL specified."},
        {plain.url("/newer.json"), {}, "The configURL is not an https address: " + plain.url("/newer.json")},
        {server_.url("/error.json"), {}, "The server answered with status 404."},
        {server_.url("/page.json"), {}, "Failed to parse config.json (Invalid response json)"},
        {server_.url("/array.json"), {}, "Failed to parse config.json (Invalid response json)"},
        {server_.url("/no-download.json"), {}, "Invalid download url from config.json: "},
        {server_.url("/huge.json"), {}, "The update manifest is larger than 1 MB."},
        {server_.url("/unannounced.json"), {}, "The update manifest is larger than 1 MB."},
    };
    WPlugin row = installed(id, server_.url("/newer.json"));
    for (const Case& c : cases) {
        row.configURL = c.configURL;
        // A new capture for each case keeps the count of log lines to that case alone.
        LogCapture log;
        // Alerts are allowed here on purpose: the later check that none appeared would prove
        // little if they were switched off.
        const CheckOutcome outcome = check(row, true, false);
        if (c.value) {
            EXPECT_EQ(outcome.values, QList<Result>{*c.value}) << c.configURL.toStdString();
            EXPECT_TRUE(outcome.completed);
            EXPECT_TRUE(log.errors().filter("Could not check").isEmpty()) << c.configURL.toStdString();
        } else {
            ASSERT_TRUE(outcome.error) << c.configURL.toStdString();
            EXPECT_TRUE(outcome.error->message().endsWith(c.error)) << outcome.error->message().toStdString();
            // One line per plugin that could not be checked, naming it and why.
            EXPECT_EQ(log.errors().filter("Could not check"),
                      QStringList{"Could not check com.example.checked for updates: " + outcome.error->message()});
        }
    }
    EXPECT_TRUE(plain.requests.isEmpty()) << "an http update manifest is never asked for";
    EXPECT_TRUE(shell_.alerts.isEmpty()) << "checks show no alerts";
    for (const auto& request : server_.requests)
        EXPECT_NE(request.target, "/p.tavoplugin") << "checks download nothing";
    // The first case found 1.10 to be newer, yet the installed version has not moved.
    EXPECT_EQ(service().plugin(id)->version, "1.0");

    // The row still points at the oversized manifest of the last case, but the expected error is
    // about the plugin, so a missing plugin has to be noticed before the manifest matters.
    row.identifier = "com.example.gone";
    EXPECT_EQ(check(row, true, false).error->message(), "No plugin for com.example.gone");
}

TEST_F(PluginUpdaterTest, UpdatesInstallOnlyAPackageOfTheSamePlugin) {
    const QString id = "com.example.updated";
    // Both the package address here and the manifest address used later carry a query, so the log
    // can be searched for either one.
    server_.route("/update.json", {200, {}, updateManifest(id, "1.1", server_.url("/p.tavoplugin?token=secret"))});
    server_.route("/other.json", {200, {}, updateManifest(id, "1.2", server_.url("/other.tavoplugin"))});
    server_.route("/big.json", {200, {}, updateManifest(id, "1.2", server_.url("/big.tavoplugin"))});
    server_.route("/p.tavoplugin", {200, {}, package(id, "1.1")});
    server_.route("/other.tavoplugin", {200, {}, package("com.example.other", "1.2")});
    // The announced 70,000,000 bytes are above 64 MB (67,108,864), while the body has five bytes,
    // so the refusal has to come from the announced length.
    server_.route("/big.tavoplugin", {200, {{"Content-Length", "70000000"}}, "short", false});
    server_.route("/broken.json", {200, {}, updateManifest(id, "1.2", server_.url("/broken.tavoplugin"))});
    server_.route("/broken.tavoplugin", {200, {}, "not a zip"});
    WPlugin row = installed(id, server_.url("/other.json"));

    // The manifest names the right plugin and only the package inside belongs to another, so the
    // mismatch cannot be found before the download. The failing runs come first, while 1.0 is
    // still installed.
    const CheckOutcome other = check(row, false, true);
    ASSERT_TRUE(other.error);
    EXPECT_TRUE(other.error->message().startsWith("Plugin identifier mismatched."))
        << other.error->message().toStdString();
    EXPECT_FALSE(service().plugin("com.example.other"));

    row.configURL = server_.url("/big.json");
    const CheckOutcome big = check(row, false, true);
    ASSERT_TRUE(big.error);
    EXPECT_TRUE(big.error->message().endsWith("The package is larger than 64 MB."));
    EXPECT_EQ(service().plugin(id)->version, "1.0") << "a failed update changes nothing";

    row.configURL = server_.url("/broken.json");
    const CheckOutcome broken = check(row, false, true);
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.error->message(), "The package cannot be installed: not a zip archive.")
        << "a package that cannot be opened fails quietly too";

    // Capturing starts after the failed runs, so the lines below belong to the successful update
    // alone.
    LogCapture log;
    row.configURL = server_.url("/update.json?key=secret");
    const CheckOutcome updated = check(row, false, true);
    EXPECT_EQ(updated.values, QList<Result>{Result::updated});
    EXPECT_TRUE(updated.completed);
    EXPECT_EQ(service().plugin(id)->version, "1.1");
    EXPECT_TRUE(shell_.alerts.isEmpty()) << "updates without alerts show none";
    const QString lines = log.messages().join('\n');
    EXPECT_FALSE(lines.contains("secret")) << "queries never reach the log";
    // The log lines are joined with newlines, so the multiline option is needed for the end anchor
    // to match at the end of each line.
    EXPECT_TRUE(
        lines.contains(QRegularExpression(R"(Moving file to file:///\S+$)", QRegularExpression::MultilineOption)));
    const QRegularExpressionMatch downloaded =
        QRegularExpression(R"(New plugin bundle downloaded to path: \((.*)\))").match(lines);
    ASSERT_TRUE(downloaded.hasMatch());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(downloaded.captured(1)).path())) << "the download's folder is removed";
}

TEST_F(PluginUpdaterTest, WithBothFlagsOffTheUpdaterTellsAndOffersToInstallAgain) {
    const QString id = "com.example.asked";
    server_.route("/same.json", {200, {}, updateManifest(id, "1.0", server_.url("/p.tavoplugin"))});
    server_.route("/newer.json", {200, {}, updateManifest(id, "1.1", server_.url("/p.tavoplugin"))});
    server_.route("/p.tavoplugin", {200, {}, package(id, "1.1")});
    // No route is set for this address, which is how the first run gets its 404.
    WPlugin row = installed(id, server_.url("/missing.json"));

    EXPECT_TRUE(check(row, false, false).error);
    ASSERT_EQ(shell_.titles(), QStringList{qtTrId("Plugin-General-Error")});
    EXPECT_TRUE(shell_.alerts[0].content.endsWith("The server answered with status 404."));

    // Alerts are cleared before each run so that the titles and indexes below count from that run.
    shell_.alerts.clear();
    server_.route("/broken.json", {200, {}, updateManifest(id, "1.1", server_.url("/broken.tavoplugin"))});
    server_.route("/broken.tavoplugin", {200, {}, "not a zip"});
    row.configURL = server_.url("/broken.json");
    EXPECT_TRUE(check(row, false, false).error);
    EXPECT_EQ(shell_.titles(), QStringList{qtTrId("Plugin-General-Error")})
        << "one alert for a package that cannot be opened";

    shell_.alerts.clear();
    // The shell now declines the question, so the run must end with the plain result and leave 1.0
    // in place.
    shell_.confirms = false;
    row.configURL = server_.url("/same.json");
    EXPECT_EQ(check(row, false, false).values, QList<Result>{Result::noNewVersion});
    ASSERT_EQ(shell_.alerts.size(), 1);
    EXPECT_EQ(shell_.alerts[0].content, "Version 1.0 is the latest. Install it again?");
    EXPECT_EQ(service().plugin(id)->version, "1.0");

    shell_.alerts.clear();
    // The same manifest still says 1.0 while the package holds 1.1. That difference is what shows
    // that the package really was installed after the yes.
    shell_.confirms = true;
    const CheckOutcome again = check(row, false, false);
    EXPECT_EQ(again.values, QList<Result>{Result::updated}) << "delivered once, after the install";
    EXPECT_EQ(service().plugin(id)->version, "1.1") << "the published package is installed again";
    // The order matters: the question comes first, the report after the install.
    EXPECT_EQ(shell_.titles(), QStringList({qtTrId("Plugin-Update-Replace-Title"), "Plugin " + id + " Updated"}));
    EXPECT_EQ(shell_.alerts[1].content, "Updated from version 1.0 to 1.0.");
}

}  // namespace
