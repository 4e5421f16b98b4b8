/*
 * Follows plugin installs from a link or package file through VxApp to the plugins folder, using
 * local servers and a test shell whose answer to the questions is set by the test. Tests that call
 * the install directly wait for its observable to end and look at the result. Those that go
 * through handleURL get no result, so they wait for the shell or for a usage event count to
 * change. The last test needs none of this and only classifies link texts.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/LogCapture.h"
#include "support/PackageServerFixture.h"
#include "support/SentEvents.h"

namespace {

class VxAppLinksTest : public PackageServerFixture {
  protected:
    void SetUp() override {
        PackageServerFixture::SetUp();
        // VxApp outlives the fixture, and the replacement below holds a pointer to the fixture.
        // The real opener is therefore kept and put back in TearDown.
        desktopOpen_ = app().openURL;
        app().openURL = [this](const QUrl& url) {
            opened_.append(url);
            // The caller is told that opening succeeded, although the address was only recorded
            // and nothing appears on the desktop.
            return true;
        };
    }
    void TearDown() override {
        app().openURL = desktopOpen_;
        PackageServerFixture::TearDown();
    }

    static VxApp& app() { return VxApp::shared(); }

    // Building the package also leaves it as a file in the packages folder, which is what is
    // wanted here. The version is not part of the file name, so asking for 1.1 after 1.0 gives the
    // same path with the newer content.
    QString packageFile(const QString& identifier, const QString& version = "1.0") const {
        package(identifier, version);
        return packages_.path() + "/" + identifier + ".tavoplugin";
    }

    // Runs the install until it ends, with what it left queued.
    RunResult<QString> run(const rx::Observable<QString>& install) {
        const RunResult<QString> result = awaitEnd(install);
        settle();
        return result;
    }

    // Both the service and the disk must agree, so a plugin that is only registered or only copied
    // does not count as installed.
    bool installed(const QString& identifier) const {
        return service().plugin(identifier).has_value() && QFileInfo::exists(pluginsFolder() + "/" + identifier);
    }

    QList<QUrl> opened_;
    std::function<bool(const QUrl&)> desktopOpen_;
};

TEST_F(VxAppLinksTest, OnlineInstallsRefuseWhatIsNotAnHttpsPackageOfTheExpectedPlugin) {
    LocalHttpServer plain;
    // The plain server offers a perfectly good package, so a refusal can only be due to the
    // address. Its list of requests must still be empty at the end.
    plain.route("/p.tavoplugin", {200, {}, package("com.example.online")});
    server_.route("/p.tavoplugin", {200, {}, package("com.example.online")});
    server_.route("/insecure", {302, {{"Location", plain.url("/p.tavoplugin").toUtf8()}}, {}});
    // Announces 70000000 bytes but sends only five. That is above 64 MB, so the announced length
    // alone must be enough for the refusal.
    server_.route("/huge", {200, {{"Content-Length", "70000000"}}, "short", false});
    // 204 is a success status, so this case gets past the status check and fails for its empty
    // body instead.
    server_.route("/empty", {204, {}, {}});
    struct Case {
        QString address;
        std::optional<QString> identifier;
        QString error;
    };
    // An https address without a host gets the same refusal as plain http. In the last case the
    // download itself is good, but its identifier is not the one the link promised.
    const Case cases[] = {
        {plain.url("/p.tavoplugin"), {}, "Only https addresses can install plugins."},
        {"https:///p.tavoplugin", {}, "Only https addresses can install plugins."},
        {server_.url("/missing"), {}, "The server answered with status 404."},
        {server_.url("/insecure"), {}, "A redirect left https."},
        {server_.url("/huge"), {}, "The package is larger than 64 MB."},
        {server_.url("/empty"), {}, "No data downloaded"},
        {server_.url("/p.tavoplugin"), "com.example.other",
         "Plugin identifier mismatched. Plugin identifier: com.example.other. Downloaded identifier: "
         "com.example.online."},
    };
    for (const Case& c : cases) {
        // The shell collects alerts over the whole test, so they are cleared to count those of
        // this case alone.
        shell_.alerts.clear();
        const RunResult<QString> result = run(app().installPluginFromOnline("Title", c.address, c.identifier));
        ASSERT_TRUE(result.error) << c.address.toStdString();
        // Only the end is compared, so the message may carry text in front of the reason.
        EXPECT_TRUE(result.error->message().endsWith(c.error)) << result.error->message().toStdString();
        // Told once, and no package was offered for installation.
        EXPECT_EQ(shell_.titles(), QStringList({"Failed to Install Plugin"})) << c.address.toStdString();
        if (!shell_.alerts.isEmpty()) {
            EXPECT_EQ(shell_.alerts[0].content, result.error->message());
        }
    }
    EXPECT_TRUE(plain.requests.isEmpty()) << "nothing is sent over plain http, not even after a redirect";
    EXPECT_FALSE(installed("com.example.online"));
}

TEST_F(VxAppLinksTest, ConfirmedOnlineInstallLandsInThePluginsFolderAndLeavesNoDownload) {
    server_.route("/p.tavoplugin", {200, {}, package("com.example.online", "2.5")});
    LogCapture log;

    // The package address has a query of its own, so it is percent-encoded. Otherwise its "?" and
    // "=" would be mixed up with the parameters of the outer link.
    const RunResult<QString> result = run(app().install(
        "tavo://installPlugin?title=Online&url=" + QUrl::toPercentEncoding(server_.url("/p.tavoplugin?token=secret")) +
        "&identifier=com.example.online"));

    ASSERT_EQ(result.value, "com.example.online") << (result.error ? result.error->message().toStdString() : "");
    EXPECT_TRUE(installed("com.example.online"));
    ASSERT_EQ(shell_.alerts.size(), 1);
    EXPECT_EQ(shell_.alerts[0].title, "Install Plugin com.example.online 2.5?");
    EXPECT_TRUE(shell_.alerts[0].content.contains("Identifier: com.example.online\nFrom: 127.0.0.1"));
    EXPECT_FALSE(log.messages().join('\n').contains("secret")) << "queries never reach the log";
    // The download's place is not known beforehand, so it is taken from the log. The check then
    // looks at the folder around the file, since removing the file alone would leave the folder
    // behind.
    const QRegularExpressionMatch downloaded =
        QRegularExpression(R"(Plugin downloaded to path: \((.*)\))").match(log.messages().join('\n'));
    ASSERT_TRUE(downloaded.hasMatch());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(downloaded.captured(1)).path())) << "the download's folder is removed";
}

TEST_F(VxAppLinksTest, PackageFilesAskFirstAndCancellingLeavesNothing) {
    const QString file = packageFile("com.example.local", "1.0");
    // Nothing is unpacked while the question is open.
    const QString work = Path::data().string() + "/work";
    // The placeholder makes the later comparison with an empty list fail if the question was never
    // shown, instead of passing unnoticed.
    QStringList unpackedWhileAsking{"not asked"};
    shell_.onShown = [&] {
        unpackedWhileAsking = QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    shell_.confirms = false;
    const RunResult<QString> cancelled = run(app().install(QUrl::fromLocalFile(file).toString()));
    // Cancelling is not an error: the install completes, but without delivering an identifier.
    EXPECT_TRUE(cancelled.completed);
    EXPECT_FALSE(cancelled.value);
    EXPECT_FALSE(installed("com.example.local"));
    EXPECT_TRUE(QDir(pluginsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(unpackedWhileAsking, QStringList());

    shell_.confirms = true;
    ASSERT_EQ(run(app().install(QUrl::fromLocalFile(file).toString())).value, "com.example.local");
    EXPECT_TRUE(installed("com.example.local"));
    // In Qt's permission flags 0x0070 is the group and 0x0007 is everyone else, so the mask leaves
    // out the owner's and user's bits and must give zero.
    EXPECT_EQ(QFile::permissions(pluginsFolder() + "/com.example.local") & 0x0077, 0)
        << "the folder is the user's only";
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // Installed already: the replace question names both versions.
    ASSERT_EQ(run(app().install(QUrl::fromLocalFile(packageFile("com.example.local", "1.1")).toString())).value,
              "com.example.local");
    // The alerts of the cancelled and the confirmed install are still in the list, so the question
    // about replacing is the last one.
    EXPECT_EQ(shell_.alerts.last().title, "Plugin com.example.local 1.0 is already installed");
    EXPECT_TRUE(shell_.alerts.last().content.startsWith("Version 1.0 is installed. Replace it with version 1.1?"));
    EXPECT_EQ(service().plugin("com.example.local")->version, "1.1");
}

TEST_F(VxAppLinksTest, HandledInstallsEndInSettingsOrInOneAlertInPlainWords) {
    app().handleURL(QUrl::fromLocalFile(packageFile("com.example.handled")).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell_.settingsShown.isEmpty(); }, 15000));
    EXPECT_EQ(shell_.settingsShown, QStringList{"com.example.handled"});
    // The mini window opened for the question goes before the settings show, not to cover them.
    EXPECT_EQ(shell_.windowSteps, QStringList({"mini shown", "mini hidden", "settings com.example.handled"}));

    const QString broken = packages_.path() + "/broken.tavoplugin";
    writeFile(broken, "not a zip");
    const qsizetype failures = sentEventCount("failedToInstallPlugin");
    shell_.alerts.clear();
    app().handleURL(QUrl::fromLocalFile(broken).toString());
    // Reported once the install has shown what it shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentEventCount("failedToInstallPlugin") == failures + 1; }, 15000));
    // What is still queued runs first, so a second alert that came late would be seen by the next
    // check.
    settle();
    EXPECT_EQ(shell_.titles(), QStringList({"Failed to Install Plugin"}));
    EXPECT_EQ(shell_.alerts[0].content, "The package cannot be installed: not a zip archive.");
}

// Links to bad packages in quick succession put up one alert; the failures while it is up
// are logged, and once it is answered the next failure is told again.
TEST_F(VxAppLinksTest, FailedInstallsPutUpOneAlertAtATimeAndLogTheRest) {
    const QString broken = QUrl::fromLocalFile(packages_.path() + "/broken.tavoplugin").toString();
    writeFile(packages_.path() + "/broken.tavoplugin", "not a zip");
    LogCapture log;
    const qsizetype failures = sentEventCount("failedToInstallPlugin");
    shell_.alerts.clear();
    for (int link = 0; link < 100; ++link) app().handleURL(broken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentEventCount("failedToInstallPlugin") == failures + 100; }, 30000));
    settle();
    EXPECT_EQ(shell_.titles(), QStringList({"Failed to Install Plugin"}));
    // Of the 100 failures one is told in the alert and the other 99 are logged, while each of them
    // still sends its usage event.
    EXPECT_EQ(log.messages()
                  .filter("An alert about a failed install is up; no other for: The package cannot be "
                          "installed: not a zip archive.")
                  .size(),
              99);

    shell_.alerts.clear();  // answered: the alert lets its actions go
    app().handleURL(broken);
    // The starting count is still the one from before the first hundred links, hence 101.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentEventCount("failedToInstallPlugin") == failures + 101; }, 15000));
    settle();
    EXPECT_EQ(shell_.titles(), QStringList({"Failed to Install Plugin"}));
}

TEST_F(VxAppLinksTest, CommandLinksAndUnknownOnes) {
    const qsizetype reveals = sentEventCount("revealLogsDir");
    const qsizetype unknown = sentEventCount("handleURLFailed");
    // A known text is put in first, so the later check proves that the link replaced it.
    QGuiApplication::clipboard()->setText("before");

    app().handleURL("tavo://copyDebugInfo");
    app().handleURL("tavo://revealLogsFolder");
    for (const char* link : {"tavo://copydebuginfo", "tavo://installPlugin?title=A", "https://example.com"})
        app().handleURL(link);
    drainMain();

    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("[\"appName\": ")) << copied.toStdString();
    EXPECT_TRUE(copied.contains(", \"stage\": \"Beta 16\", ") && copied.endsWith("\"]"));
    EXPECT_EQ(shell_.toasts, QStringList{"Debug Info Copied"});
    // Revealing the logs goes through the replaced opener, so the folder's address is recorded
    // here.
    EXPECT_EQ(opened_, QList<QUrl>{QUrl::fromLocalFile(Path::logs().string())});
    EXPECT_EQ(sentEventCount("revealLogsDir"), reveals + 1);
    // Three links must count as unknown: the command in lower case, the install link without a url
    // and the https address. The two valid commands must not add to this.
    EXPECT_EQ(sentEventCount("handleURLFailed"), unknown + 3);
}

TEST(PluginServiceURLType, ClassifiesLinksAndPackageFilesByTheirText) {
    using namespace URLKind;
    const std::pair<QString, URLType> cases[] = {
        {"file:///tmp/a.tavoplugin", Archive{}},
        {"file:///tmp/a.TAVOPLUGIN", Unknown{}},
        {"file:///tmp/a.zip", Unknown{}},
        {"/tmp/a.tavoplugin", Unknown{}},
        {"tavo://installPlugin?title=T&url=https%3A%2F%2Fx%2Fp%3Fa%3D1", Online{"T", "https://x/p?a=1", {}}},
        {"tavo://installPlugin?title=T&url=u&identifier=com.x", Online{"T", "u", "com.x"}},
        {"tavo://installPlugin?title=A&url=u&title=B", Online{"B", "u", {}}},
        {"tavo://installPlugin?url=u", Unknown{}},
        {"tavo://installPlugin?title&url=u", Unknown{}},
        {"tavo://installPlugin", Unknown{}},
        {"tavo://installplugin?title=T&url=u", Unknown{}},
        {"tavo://copyDebugInfo", Command{URLCommand::copyDebugInfo}},
        {"tavo://revealLogsFolder", Command{URLCommand::revealLogsFolder}},
        {"tavo://copydebuginfo", Unknown{}},
        {"tavo:///copyDebugInfo", Unknown{}},
        {"TAVO://copyDebugInfo", Unknown{}},
        {"https://copyDebugInfo", Unknown{}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PluginService::type(text), expected) << text.toStdString();
}

}  // namespace
