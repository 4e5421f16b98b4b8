/*
 * Drives the plugin service through real folders on disk and checks what a reload leaves behind. A
 * test writes plugin folders, reloads, then compares the published plugin list, the identifiers
 * posted afterwards and the log lines of the script runs. Order matters within a test: a change on
 * disk counts only after the next reload, and a LogCapture is made just before the step whose
 * lines it has to see. The last tests cover the sandbox's path rules, the menu's reload and a
 * setup that starts without tables.
 */
#include <gtest/gtest.h>
#include <QThread>
#include <algorithm>

#include "App/Wiring/LiveModuleServices.h"
#include "Plugin/JSEngine/Handler/HandlerTypes.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "support/LogCapture.h"
#include "support/PluginServiceFixture.h"

namespace {

// Keeps the toasts in the order they came instead of showing them, so a test can compare both
// their texts and their number.
class ToastShell : public VxAppShell {
  public:
    void showToast(const QString& text) override { toasts.append(text); }
    QStringList toasts;
};

using PluginServiceTest = PluginServiceFixture;

// One reload meets four kinds of change at once: a gets a new version, b's manifest breaks, c's
// folder goes and d appears.
TEST_F(PluginServiceTest, ReloadFollowsAddedChangedBrokenAndRemovedFolders) {
    addPlugin("a", manifest("com.example.a"));
    addPlugin("b", manifest("com.example.b"));
    addPlugin("c", manifest("com.example.c"));
    // Neither a plain file nor a dot folder, even one with a valid manifest, may become a row: the
    // list below holds just a, b and c.
    writeFile(pluginsFolder() + "/not-a-folder.txt");
    addPlugin(".hidden", manifest("com.example.hidden"));
    ASSERT_TRUE(reloadAll().value);
    EXPECT_EQ(identifiersOf(service().plugins.value()),
              QStringList({"com.example.a", "com.example.b", "com.example.c"}));

    // The user's choices on b must survive its manifest breaking for a while.
    WPlugin b = *service().plugin("com.example.b");
    b.enabled = false;
    b.category = "news";
    // Writes the two named columns and only to the row with b's identifier, so the rest of the row
    // stays as the reload stored it.
    ASSERT_TRUE(WPlugin::update(b, {"enabled", "category"}, {.where = WPlugin::col(u"identifier") == b.identifier}));

    addPlugin("a", manifest("com.example.a", {{"version", "2.0"}}));
    // Cut-off JSON: the folder is still there but its manifest cannot be parsed. The service has
    // to tell this from c, whose folder is gone; b keeps its row and c loses it.
    writeFile(pluginsFolder() + "/b/config.json", "{\"name\": ");
    QDir(pluginsFolder() + "/c").removeRecursively();
    addPlugin("d", manifest("com.example.d"));

    // Starts after the first reload, when b was still enabled, so a run line from then cannot
    // upset the checks below.
    LogCapture log;
    const RunResult<bool> result = reloadAll();
    // One unreadable manifest does not fail the reload as a whole.
    EXPECT_EQ(result.value, true);
    EXPECT_TRUE(result.completed);

    const QList<WPlugin> plugins = service().plugins.value();
    // The indexes below rest on this order: 0 is a, 1 is b and 2 is d.
    EXPECT_EQ(identifiersOf(plugins), QStringList({"com.example.a", "com.example.b", "com.example.d"}));
    EXPECT_EQ(plugins[0].version, "2.0");
    EXPECT_FALSE(plugins[1].enabled);
    EXPECT_EQ(plugins[1].category, "news");
    EXPECT_FALSE(service().plugin("com.example.c"));
    EXPECT_TRUE(log.contains("Plugins to delete: [\"com.example.c\"]"));
    // The post names b too, although it is disabled and its manifest is broken: it lists the rows
    // kept, not the plugins run.
    EXPECT_EQ(posted_.last(), QStringList({"com.example.a", "com.example.b", "com.example.d"}));
    // Enabled plugins ran, the disabled one did not.
    EXPECT_FALSE(log.pluginLines("com.example.d", "run: com.example.d").empty());
    EXPECT_TRUE(log.pluginLines("com.example.b", "run: ").empty());
}

// Unlike in the test above, b stays enabled here, so the unreadable manifest alone is what stops
// the run. Three reloads follow each other: readable, broken, repaired.
TEST_F(PluginServiceTest, AKeptRowDoesNotRunUntilItsManifestReadsAgain) {
    addPlugin("b", manifest("com.example.b"));
    ASSERT_TRUE(reloadAll().value);
    writeFile(pluginsFolder() + "/b/config.json", "{\"name\": ");
    {
        // The inner scope keeps this capture apart from the next one, so the refusal and the later
        // run are each checked against their own reload.
        LogCapture log;
        ASSERT_TRUE(reloadAll().value);
        EXPECT_TRUE(service().plugin("com.example.b")) << "its row and the user's choices stay";
        EXPECT_TRUE(log.pluginLines("com.example.b", "run: ").empty());
        EXPECT_FALSE(log.pluginLines("com.example.b", "Not running: its config.json cannot be read.").empty());
    }
    addPlugin("b", manifest("com.example.b"));
    LogCapture log;
    ASSERT_TRUE(reloadAll().value);
    EXPECT_FALSE(log.pluginLines("com.example.b", "run: com.example.b").empty());
}

TEST_F(PluginServiceTest, EmptyPluginsFolderDeletesEveryRow) {
    addPlugin("a", manifest("com.example.a"));
    reloadAll();
    QDir(pluginsFolder() + "/a").removeRecursively();

    LogCapture log;
    EXPECT_EQ(reloadAll().value, true);
    EXPECT_TRUE(service().plugins.value().isEmpty());
    // The first reload posted a, so an empty last entry shows that a reload posts even when
    // nothing is left.
    EXPECT_EQ(posted_.last(), QStringList());
    EXPECT_TRUE(log.contains("No plugin found."));
}

// Both folders are read, but one row results. The log names the pair once, with the folders in
// order, and the one named last wins.
TEST_F(PluginServiceTest, TwoFoldersWithOneIdentifierAreToldOf) {
    addPlugin("first", manifest("com.example.twice"));
    addPlugin("second", manifest("com.example.twice"));
    LogCapture log;
    EXPECT_EQ(reloadAll().value, true);
    const auto told = log.pluginLines("com.example.twice", "Two plugin folders carry this identifier");
    // Has to be an ASSERT, since told[0] is read next.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].message.endsWith(pluginsFolder() + "/first, " + pluginsFolder() + "/second"))
        << told[0].message.toStdString();
    EXPECT_EQ(service().plugin("com.example.twice")->folder, pluginsFolder() + "/second");
}

// The three scripts differ in what they answer: JSON on standard output, nothing at all, and text
// on standard error only.
TEST_F(PluginServiceTest, RunsReportWhatTheScriptAnswered) {
    addPlugin("ok", manifest("com.example.ok"), "echo '{}'");
    addPlugin("silent", manifest("com.example.silent"), "true");
    // The text has 9 characters and echo adds a newline, which makes the 10 bytes named in the
    // expected error.
    addPlugin("failing", manifest("com.example.failing"), "echo 'token=abc' >&2");
    LogCapture log;
    reloadAll();
    // Child runs report once their child has ended, after the run queue let them go.
    const QString failed = "Error: script(10 bytes on standard error)";
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.errors().contains(failed); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.errors().contains("Error: true"); }, 10000));
    EXPECT_EQ(log.errors().count("Error: true"), 1);  // the silent one
    // The log gives the size of the error output but not its text. Checking this after the waits
    // matters: by then the failing script's report has been logged.
    EXPECT_FALSE(log.contains("token=abc"));
}

// The engine is kept in the shared center under the plugin's identifier and has the plugin's
// folder as its working directory.
TEST_F(PluginServiceTest, JavaScriptPluginRunsInItsOwnEngine) {
    const QString folder = pluginsFolder() + "/hello-js";
    QDir().mkpath(folder);
    for (const char* name : {"config.json", "index.js"})
        QFile::copy(QStringLiteral(TAVO_TEST_FIXTURES "/plugins/hello-js/") + name, folder + '/' + name);
    // As the application does at launch.
    JSPluginCenter::shared().setModules(nativeModules(liveModuleServices()));

    reloadAll();
    const auto engine = JSPluginCenter::shared().engine("com.example.hello-js");
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->cwd(), folder);
    // The center is shared by the whole process, so without this the engine would still be there
    // for later tests.
    JSPluginCenter::shared().removeEngine("com.example.hello-js");
}

TEST_F(PluginServiceTest, ReloadOnePluginReplacesItInPlaceOrAppendsIt) {
    addPlugin("a", manifest("com.example.a"));
    addPlugin("b", manifest("com.example.b"));
    reloadAll();
    addPlugin("a", manifest("com.example.a", {{"name", "Renamed"}}));
    // Folder name and identifier are the same here, unlike for a and b: there is no row yet that
    // links this identifier to a folder.
    addPlugin("com.example.new", manifest("com.example.new"));

    for (const char* identifier : {"com.example.a", "com.example.new"}) {
        const auto result = RunResult<rx::Unit>::of(service().reloadAndRunPlugin(identifier));
        EXPECT_TRUE(result.completed) << identifier;
        // Reloading one plugin posts that identifier alone, not the full list as a full reload
        // does.
        EXPECT_EQ(posted_.last(), QStringList({identifier}));
    }
    const QList<WPlugin> plugins = service().plugins.value();
    EXPECT_EQ(identifiersOf(plugins), QStringList({"com.example.a", "com.example.b", "com.example.new"}));
    EXPECT_EQ(plugins[0].name, "Renamed");
    // A new row is published with the database id it was given, as the surfaces need.
    for (const WPlugin& plugin : plugins) EXPECT_EQ(plugin.dbID, service().plugin(plugin.identifier)->dbID);
    // The comparison above would also hold if both ids were missing, so the new row's id is
    // checked to be there.
    EXPECT_TRUE(plugins[2].dbID.has_value());
}

// An identifier without a plugin ends in a database error, one with path parts in it is turned
// down as invalid, and neither leads to a post.
TEST_F(PluginServiceTest, ReloadOnePluginRefusesWhatItCannotRead) {
    struct Case {
        QString identifier;
        VxError error;
    };
    const std::vector<Case> cases{
        {"com.example.absent", VxError::db("Can't createOrUpdate plugin for: com.example.absent")},
        {"../escape", VxError::app("Invalid plugin identifier: ../escape")},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, so the comparison covers this one call.
        const int posts = posted_.size();
        const auto result = RunResult<rx::Unit>::of(service().reloadAndRunPlugin(c.identifier));
        EXPECT_EQ(result.error, c.error) << c.identifier.toStdString();
        EXPECT_EQ(posted_.size(), posts);
    }
}

TEST_F(PluginServiceTest, SandboxResolvesAgainstTheInstalledFolder) {
    const QString folder = addPlugin("p", manifest("com.example.p"));
    reloadAll();
    // The canonical path has symbolic links resolved. The service answers with it even when the
    // path it was given starts with the plain folder.
    const QString canonical = QDir(folder).canonicalPath();
    struct Case {
        QString path;
        std::optional<QString> expected;  // below the canonical folder; nullopt: refused
    };
    // For the sibling, the path begins with the same characters as the folder, but "-sibling"
    // follows where a slash would have to. It is therefore treated like /etc/hosts and placed
    // whole below the plugin's folder. Climbing out with ".." is refused instead.
    const std::vector<Case> cases{
        {"icons/a.png", "/icons/a.png"},
        {folder + "/index.sh", "/index.sh"},
        {folder, ""},
        {"/etc/hosts", "/etc/hosts"},                    // absolute paths elsewhere are taken relative to the folder
        {folder + "-sibling/x", folder + "-sibling/x"},  // a sibling only shares the prefix
        {"../q/x", std::nullopt},
    };
    for (const Case& c : cases) {
        // An empty string and nullopt mean different things here: "" expects the folder itself,
        // nullopt expects no path at all.
        const std::optional<QString> expected =
            c.expected ? std::optional<QString>(canonical + *c.expected) : std::nullopt;
        EXPECT_EQ(service().sandboxed(c.path, "com.example.p"), expected) << c.path.toStdString();
    }

    LogCapture log;
    EXPECT_FALSE(service().sandboxed("a", "com.example.unknown"));
    EXPECT_TRUE(log.errors().contains("No plugin found for identifier: com.example.unknown"));
}

// No plugin is added, so there is nothing to run, and the toast is there by the time the call
// returns.
TEST_F(PluginServiceTest, MenuReloadShowsAToastWhenDone) {
    ToastShell shell;
    VxApp::shared().installShell(&shell);
    VxApp::shared().reloadAllPlugin();
    // The shell is a local object while the application is shared, so the pointer has to be taken
    // back before the shell goes out of scope.
    VxApp::shared().installShell(nullptr);
    EXPECT_EQ(shell.toasts, QStringList({"All plugins reloaded."}));
}

TEST_F(PluginServiceTest, SetupCreatesTheTablesAndLoadsThePlugins) {
    // Starts without tables, so setup has to create them before it first reads the plugins.
    TempDatabase bare(TempDatabase::Tables::leaveOut);
    addPlugin("a", manifest("com.example.a"));
    LogCapture log;
    const auto result = RunResult<bool>::of(service().setup());
    // Nothing reads a table before it is made (a first launch logged "no such table").
    EXPECT_TRUE(log.errors().filter("no such table").isEmpty()) << log.errors().join('\n').toStdString();
    // Lets the runs that setup queued finish before the test goes on.
    service().runQueue().waitForDone();
    EXPECT_EQ(result.value, true);
    EXPECT_EQ(identifiersOf(service().plugins.value()), QStringList({"com.example.a"}));
    // Half the processor's threads but at least two: 8 threads give 4, while 2 threads give max(2,
    // 1) = 2.
    EXPECT_EQ(service().runQueue().maxThreadCount(), std::max(2, QThread::idealThreadCount() / 2));
    EXPECT_EQ(service().updateQueue().maxThreadCount(), 3);
}

}  // namespace
