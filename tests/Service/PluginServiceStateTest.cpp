#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <future>

#include "App/Wiring/LiveModuleServices.h"
#include "DataModel/WMiniWin.h"
#include "Platform/ChildProcesses.h"
#include "Plugin/JSEngine/Handler/HandlerTypes.h"
#include "Plugin/JSEngine/JSEngine.h"
#include "Plugin/JSEngine/JSPluginCenter.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/DrainMain.h"
#include "support/FakeScriptHotKeys.h"
#include "support/LogCapture.h"
#include "support/PluginServiceFixture.h"
#include "support/SentEvents.h"

namespace {

// Binds a hot key and logs "tick" from a short interval timer.
const QByteArray kBusyScript = R"(
var hotkey = require('hotkey');
hotkey.bind({ keyCode: 4, modifiers: 4096 + 2048 }, function () {});
setInterval(function () { console.info('tick'); }, 10);
)";

class AlertShell : public VxAppShell {
  public:
    QList<AlertRequest> alerts;
    void showAlert(AlertRequest request) override { alerts.append(std::move(request)); }
};

// What a test awaits the end of the plugin's engine by; expired already when none runs.
std::weak_ptr<const void> engineRemains(const QString& identifier) {
    const std::shared_ptr<JSEngine> engine = JSPluginCenter::shared().engine(identifier);
    return engine ? engine->remains() : std::weak_ptr<const void>();
}

// A group with no process left, which its killed members become once reaped.
bool groupIsGone(pid_t group) { return ::kill(-group, 0) != 0; }

class PluginServiceStateTest : public PluginServiceFixture {
  protected:
    void SetUp() override {
        PluginServiceFixture::SetUp();
        JSPluginCenter::shared().setModules(nativeModules(liveModuleServices()));  // as the application does at launch
        JSPluginCenter::shared().setHotKeys(hotKeys_);
        changes_ = service().pluginChanges.asObservable().subscribe(
            [this](const DBEventBatch<WPlugin>& batch) { batches_.append(batch); });
    }
    void TearDown() override {
        changes_.dispose();
        publications_.dispose();
        for (const WPlugin& row : WPlugin::all()) JSPluginCenter::shared().removeEngine(row.identifier);
        JSPluginCenter::shared().setHotKeys(nullptr);
        PluginServiceFixture::TearDown();
    }

    // A JavaScript plugin that binds a hot key and ticks, loaded and running when enabled.
    void addBusyPlugin(const QString& identifier, bool keepAlive, bool enabled) {
        const QString folder = makePluginFolder(
            pluginsFolder(), identifier, manifest(identifier, {{"script", "index.js"}, {"keepAlive", keepAlive}}));
        writeFile(folder + "/index.js", kBusyScript);
        reloadAll();
        if (!enabled) {
            WPlugin row = *service().plugin(identifier);
            row.enabled = false;
            ASSERT_TRUE(WPlugin::update(row, {"enabled"}, {.where = WPlugin::col(u"identifier") == identifier}));
            JSPluginCenter::shared().removeEngine(identifier);
            reloadAll();
        }
    }

    // Counts the publications of `plugins` from now on.
    void countPublications() {
        publications_ =
            service().plugins.asObservable().skip(1).subscribe([this](const QList<WPlugin>&) { ++published_; });
    }

    static void failEveryUpdate() {
        MainDB::shared().run([](SQLite::Database& db) {
            db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON WPlugin BEGIN SELECT RAISE(ABORT, 'refused'); END");
        });
    }

    static std::optional<bool> listedEnabled(const QString& identifier) {
        for (const WPlugin& plugin : service().plugins.value()) {
            if (plugin.identifier == identifier) return plugin.enabled;
        }
        return std::nullopt;
    }

    std::shared_ptr<FakeScriptHotKeys> hotKeys_ = std::make_shared<FakeScriptHotKeys>();
    rx::Disposable changes_;
    rx::Disposable publications_;
    QList<DBEventBatch<WPlugin>> batches_;
    int published_ = 0;
};

TEST_F(PluginServiceStateTest, EnablingAndDisablingFollowTheStoredRow) {
    const QString id = "com.example.busy";
    struct Case {
        const char* what;
        bool keepAlive;
        bool enabledBefore;
        std::optional<bool> request;  // nothing: an unknown identifier
        bool writeFails;
        bool enabledAfter;
        int publications;
        int changes;
        bool running;  // engine, hot key and timer
        const char* logged;
    };
    const std::vector<Case> cases{
        {"enable", false, false, true, false, true, 2, 1, true, "Plugin reloaded. ID: com.example.busy"},
        {"disable keep-alive", true, true, false, false, false, 1, 1, false,
         "[JS KeepAlive] Will stop auto run task for plugin: com.example.busy"},
        {"disable", false, true, false, false, false, 1, 1, false, ""},
        {"unchanged", false, true, true, false, true, 0, 0, true, "Old state is true, do nothing."},
        {"unknown", false, true, std::nullopt, false, true, 0, 0, true, "No plugin found for com.example.none"},
        {"failed write", false, true, false, true, true, 0, 0, true,
         "Failed to store enabled for plugin: com.example.busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const WPlugin& row : WPlugin::all()) JSPluginCenter::shared().removeEngine(row.identifier);
        MainDB::shared().run([](SQLite::Database& db) { db.exec("DROP TRIGGER IF EXISTS refuse"); });
        ASSERT_TRUE(WPlugin::remove());
        QDir(pluginsFolder()).removeRecursively();
        addBusyPlugin(id, c.keepAlive, c.enabledBefore);
        ASSERT_EQ(JSPluginCenter::shared().engine(id) != nullptr, c.enabledBefore);
        const std::weak_ptr<const void> remains = engineRemains(id);
        if (c.writeFails) failEveryUpdate();
        batches_.clear();
        published_ = 0;
        countPublications();

        LogCapture log;
        if (c.request) {
            service().setEnabled(*c.request, id);
        } else {
            service().toggleEnabled("com.example.none");
        }
        service().runQueue().waitForDone();
        drainMain();
        // A plugin that runs registers its hot key from its own script, which may come later.
        if (c.running) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return hotKeys_->registered.size() == 1; }));
        } else {
            // A stopped engine's entry script may still be binding its key on a script thread.
            EXPECT_TRUE(QTest::qWaitFor([&] { return remains.expired(); }, 30000));
        }

        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        EXPECT_EQ(service().plugin(id)->enabled, c.enabledAfter);
        EXPECT_EQ(listedEnabled(id), c.enabledAfter);
        EXPECT_EQ(published_, c.publications);
        ASSERT_EQ(batches_.size(), c.changes);
        if (c.changes == 1) {
            EXPECT_EQ(batches_[0][0].keys, QStringList({"enabled"}));
        }
        EXPECT_EQ(JSPluginCenter::shared().engine(id) != nullptr, c.running);
        EXPECT_EQ(hotKeys_->registered.size(), c.running ? 1 : 0);
        if (c.running) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !log.pluginLines(id, "tick").empty(); }, 2000));
        } else {
            EXPECT_TRUE(log.pluginLines(id, "tick").empty());
        }
        publications_.dispose();
    }
}

// A plugin whose folder was deleted goes at the next full reload as a disabled
// one does: engine, timers and hot keys end with its row.
TEST_F(PluginServiceStateTest, APluginWhoseFolderIsGoneStopsAtTheNextReload) {
    const QString id = "com.example.busy";
    for (const bool keepAlive : {true, false}) {
        SCOPED_TRACE(keepAlive);
        QDir(pluginsFolder()).removeRecursively();
        addBusyPlugin(id, keepAlive, true);
        const std::weak_ptr<const void> remains = engineRemains(id);
        ASSERT_FALSE(remains.expired());
        // The script registers its hot key on its own thread.
        ASSERT_TRUE(QTest::qWaitFor([&] { return hotKeys_->registered.size() == 1; }));

        QDir(pluginsFolder() + '/' + id).removeRecursively();
        reloadAll();
        // The engine ends on its own thread, its modules after it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return remains.expired(); }, 30000));
        LogCapture log;
        QTest::qWait(100);  // ten of its timer's intervals

        EXPECT_FALSE(service().plugin(id));
        EXPECT_EQ(JSPluginCenter::shared().engine(id), nullptr);
        EXPECT_TRUE(hotKeys_->registered.isEmpty());
        EXPECT_TRUE(log.pluginLines(id, "tick").empty());
    }
}

TEST_F(PluginServiceStateTest, ReloadingAKeepAlivePluginReleasesEachEarlierEngine) {
    const QString id = "com.example.busy";
    addBusyPlugin(id, true, true);
    // Its script listens on its own thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !JSPluginCenter::shared().events(id).empty(); }));
    const size_t events = JSPluginCenter::shared().events(id).size();
    std::vector<std::weak_ptr<JSEngine>> engines;
    std::vector<std::weak_ptr<Handler>> modules;  // what a script object of the engine owns
    for (int i = 0; i < 30; ++i) {
        const std::shared_ptr<JSEngine> before = JSPluginCenter::shared().engine(id);
        EXPECT_TRUE(awaitEnd(service().reloadAndRunPlugin(id)).completed) << i;
        const auto replaced = [&] {
            const std::shared_ptr<JSEngine> now = JSPluginCenter::shared().engine(id);
            return now != nullptr && now != before;
        };
        ASSERT_TRUE(QTest::qWaitFor(replaced, 5000)) << i;
        const std::shared_ptr<JSEngine> engine = JSPluginCenter::shared().engine(id);
        engines.push_back(engine);
        // Required by the entry script, on the plugin's thread.
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->injectedHandler("hotkey") != nullptr; })) << i;
        modules.push_back(engine->injectedHandler("hotkey"));
    }
    engines.pop_back();  // the running one
    modules.pop_back();
    const auto released = [&] {
        const auto expired = [](const auto& weak) { return weak.expired(); };
        return std::all_of(engines.begin(), engines.end(), expired) &&
               std::all_of(modules.begin(), modules.end(), expired);
    };
    EXPECT_TRUE(QTest::qWaitFor(released, 10000));
    EXPECT_EQ(JSPluginCenter::shared().events(id).size(), events);
}

// An entry script that never ends holds no reload up: Reload All returns, and the
// other plugins run again.
TEST_F(PluginServiceStateTest, ReloadAllReturnsWhileAnEntryScriptIsBusy) {
    const QString busy = "com.example.endless";
    const QString folder = makePluginFolder(pluginsFolder(), busy, manifest(busy, {{"script", "index.js"}}));
    writeFile(folder + "/index.js", "while (true) {}");
    const QString marker = pluginsFolder() + "/healthy-ran";
    addPlugin("healthy", manifest("com.example.healthy"), "touch ../healthy-ran; echo '{}'");

    service().reloadAllPluginsAndRun().subscribe([](const bool&) {});
    const auto spinning = [&] {
        const std::shared_ptr<JSEngine> engine = JSPluginCenter::shared().engine(busy);
        return engine != nullptr && engine->busyElsewhere();
    };
    ASSERT_TRUE(QTest::qWaitFor(spinning, 10000));
    const std::weak_ptr<JSEngine> first = JSPluginCenter::shared().engine(busy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
    QFile::remove(marker);

    auto ended = std::make_shared<bool>(false);
    service().reloadAllPluginsAndRun().subscribe([](const bool&) {}, [](const VxError&) {}, [ended] { *ended = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return *ended; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000)) << "the healthy plugin runs again";
    // The reload's own engine may take its place in the center after the reload returned:
    // removing the plugin before that would leave the endless script to its time limit.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return spinning() && JSPluginCenter::shared().engine(busy) != first.lock(); }, 10000))
        << "the reload runs the busy plugin again";
    JSPluginCenter::shared().removeEngine(busy);  // stops the endless script the reload started again
}

// Keeps every worker of the run queue busy until released, so that runs queued meanwhile
// have not started (their engines not made, let alone registered).
class HeldRunQueue {
  public:
    explicit HeldRunQueue(QThreadPool& queue) {
        for (int i = 0; i < queue.maxThreadCount(); ++i) queue.start([released = released_] { released.wait(); });
    }
    ~HeldRunQueue() { release(); }
    void release() {
        if (!releasedOnce_.exchange(true)) release_.set_value();
    }

  private:
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    std::atomic<bool> releasedOnce_ = false;
};

// A stop (disable, reload) that comes after a run was asked for wins over that run's
// engine, however late the engine starts; a run asked for after a stop still starts.
TEST_F(PluginServiceStateTest, AStopWinsOverEveryRunAskedForBeforeIt) {
    const QString id = "com.example.late";
    enum class Step { enable, disable, reload, awaitSpinning };
    struct Case {
        const char* what;
        bool enabledBefore;
        bool holdRunQueue;  // else the entry script holds the run: it spins
        std::vector<Step> steps;
        size_t runs;  // entry scripts that started after the steps began
        bool running;
        const char* logged;
    };
    const char* const refused = "Not running: the plugin was stopped after this run was asked for.";
    const std::vector<Case> cases{
        {"enable, then disable before the run starts", false, true, {Step::enable, Step::disable}, 0, false, refused},
        {"reload, then disable before the run starts", true, true, {Step::reload, Step::disable}, 0, false, refused},
        {"disable, then enable", true, true, {Step::disable, Step::enable}, 1, true, "Plugin reloaded. ID: "},
        {"reload, disable, enable", true, true, {Step::reload, Step::disable, Step::enable}, 1, true, refused},
        {"reload twice: only the later run starts", true, true, {Step::reload, Step::reload}, 1, true, refused},
        {"enable, then disable while the entry script runs",
         false,
         false,
         {Step::enable, Step::awaitSpinning, Step::disable},
         1,
         false,
         "Stopped the running script of plugin: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(pluginsFolder()).removeRecursively();
        ASSERT_TRUE(WPlugin::remove());
        const QString folder = makePluginFolder(pluginsFolder(), id, manifest(id, {{"script", "index.js"}}));
        writeFile(folder + "/index.js", "console.info('entry started'); setInterval(function () {}, 10);");
        reloadAll();
        if (!c.enabledBefore) {
            const std::weak_ptr<const void> remains = engineRemains(id);
            service().setEnabled(false, id);
            // Its entry script may still run on a script thread, and its line would count with the steps'.
            ASSERT_TRUE(QTest::qWaitFor([&] { return remains.expired(); }, 30000));
        }
        const std::shared_ptr<JSEngine> before = JSPluginCenter::shared().engine(id);
        ASSERT_EQ(before != nullptr, c.enabledBefore);
        // Its entry script has run on its thread before the steps are counted.
        if (before) {
            ASSERT_TRUE(scripttest::waitForQueuedCalls(*before));
        }
        if (!c.holdRunQueue) writeFile(folder + "/index.js", "console.info('entry started'); while (true) {}");

        LogCapture log;
        std::optional<HeldRunQueue> held;
        if (c.holdRunQueue) held.emplace(service().runQueue());
        for (const Step step : c.steps) {
            switch (step) {
                case Step::enable: service().setEnabled(true, id); break;
                case Step::disable: service().setEnabled(false, id); break;
                case Step::reload: service().reloadAndRunPlugin(id).subscribe([](const rx::Unit&) {}); break;
                case Step::awaitSpinning:
                    // The entry script's first line, not only a held gate: the gate is held a
                    // moment before the script starts, and a stop then refuses the script instead.
                    ASSERT_TRUE(QTest::qWaitFor(
                        [&] {
                            const auto engine = JSPluginCenter::shared().engine(id);
                            return engine != nullptr && engine->busyElsewhere() &&
                                   log.pluginLines(id, "entry started").size() == 1;
                        },
                        10000));
                    break;
            }
        }
        if (held) held->release();
        service().runQueue().waitForDone();  // every run asked for has registered its engine or was refused
        drainMain();
        // A registered engine runs its entry script on its own thread.
        if (const auto engine = JSPluginCenter::shared().engine(id)) {
            ASSERT_TRUE(scripttest::waitForQueuedCalls(*engine));
        }

        EXPECT_EQ(log.pluginLines(id, "entry started").size(), c.runs);
        EXPECT_EQ(JSPluginCenter::shared().engine(id) != nullptr, c.running);
        // A running script is stopped on its own thread, which tells it as the call leaves.
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.contains(c.logged); }));
        EXPECT_FALSE(log.contains("time limit"));
    }
}

TEST_F(PluginServiceStateTest, MenuToggleNeedsAnIdentifierAndNamesItsMenu) {
    addPlugin("p", manifest("com.example.p"));
    reloadAll();
    const qsizetype sent = sentEventCount("menuToggleEnabled");
    VxApp::shared().toggleEnabled(QVariant(), "statusMenu");
    VxApp::shared().toggleEnabled(QVariant(42), "statusMenu");
    EXPECT_TRUE(service().plugin("com.example.p")->enabled);
    EXPECT_EQ(sentEventCount("menuToggleEnabled"), sent);

    VxApp::shared().toggleEnabled(QVariant(QStringLiteral("com.example.p")), "");
    EXPECT_FALSE(service().plugin("com.example.p")->enabled);
    EXPECT_EQ(sentEventCount("menuToggleEnabled"), sent + 1);
}

TEST_F(PluginServiceStateTest, CategoryAndSurfacesAreStoredAndPublished) {
    addPlugin("a", manifest("com.example.a"));
    addPlugin("b", manifest("com.example.b"));
    reloadAll();
    WPlugin a = *service().plugin("com.example.a");
    WMiniWin item;
    item.pluginID = a.dbID;
    ASSERT_TRUE(WMiniWin::insert(item));
    countPublications();

    LogCapture log;
    service().setCategory(Category::news, a);
    EXPECT_EQ(service().plugin("com.example.a")->category, "news");
    EXPECT_EQ(service().plugins.value()[0].category, "news");
    ASSERT_EQ(batches_.size(), 1);
    EXPECT_EQ(batches_[0][0].keys, QStringList({"category"}));
    EXPECT_TRUE(log.contains("Move miniwin to first place. ret: "));

    WPlugin b = *service().plugin("com.example.b");
    LogCapture withoutItem;
    service().setCategory(Category::apps, b);
    EXPECT_FALSE(withoutItem.contains("Move miniwin"));

    a.selectedOn = 2 | 8;
    EXPECT_TRUE(service().setSelectedOn(a));
    EXPECT_EQ(service().plugin("com.example.a")->selectedOn, 10);
    EXPECT_EQ(service().plugins.value()[0].selectedOn, 10);
    EXPECT_EQ(batches_.size(), 2);  // surfaces emit no change
    EXPECT_EQ(published_, 3);

    failEveryUpdate();
    a.selectedOn = 1;
    EXPECT_FALSE(service().setSelectedOn(a));
    service().setCategory(Category::fav, a);
    EXPECT_EQ(published_, 3);
    EXPECT_EQ(batches_.size(), 2);
}

TEST_F(PluginServiceStateTest, SavedSettingsAreStoredAndThePluginRunsAgain) {
    const nlohmann::json setting{{"title", "City"}, {"type", "text"}, {"key", "city"}, {"value", "Bern"}};
    addPlugin("p", manifest("com.example.p", {{"preferences", {setting}}}));
    reloadAll();
    PrefItem item = *PrefItem::fromJSON(setting);
    item.value = "Oslo";
    LogCapture log;
    service().saveSettings({item}, "com.example.p");
    service().runQueue().waitForDone();
    const QString stored = *service().plugin("com.example.p")->prefsJSON;
    EXPECT_EQ(nlohmann::json::parse(stored.toStdString())[0]["value"], "Oslo");
    EXPECT_FALSE(stored.contains(' '));
    EXPECT_TRUE(log.contains("Plugin (com.example.p) reloaded."));
    EXPECT_FALSE(log.pluginLines("com.example.p", "run: ").empty());

    service().saveSettings({item}, "com.example.none");
    EXPECT_TRUE(log.errors().contains("Can't find plugin for com.example.none"));
}

TEST_F(PluginServiceStateTest, RemovalTrashesTheFolderAndDeletesTheRows) {
    const QString folder = addPlugin("p", manifest("com.example.p"));
    addPlugin("q", manifest("com.example.q"));
    reloadAll();
    WMiniWin item;
    item.pluginID = service().plugin("com.example.p")->dbID;
    ASSERT_TRUE(WMiniWin::insert(item));
    const qsizetype succeeded = sentEventCount("uninstallPlugin");

    LogCapture log;
    const auto removal = service().removePlugin("com.example.p");
    EXPECT_FALSE(service().plugin("com.example.p")->enabled);  // disabled before anything subscribes
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const auto result = RunResult<rx::Unit>::of(removal);
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(log.contains("Disable plugin first."));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo(Path::applicationSupport().string() + "/Trash/files/p/index.sh").isFile());
    EXPECT_FALSE(service().plugin("com.example.p"));
    EXPECT_EQ(WMiniWin::all().size(), 0);
    EXPECT_EQ(identifiersOf(service().plugins.value()), QStringList({"com.example.q"}));
    EXPECT_EQ(sentEventCount("uninstallPlugin"), succeeded + 1);

    EXPECT_EQ(RunResult<rx::Unit>::of(service().removePlugin("com.example.p")).error,
              VxError::db("No plugin found for identifier: com.example.p"));
}

TEST_F(PluginServiceStateTest, RemovingALinkedPluginTrashesOnlyTheLink) {
    QTemporaryDir elsewhere;
    const QString target = makePluginFolder(elsewhere.path(), "dev", manifest("com.example.linked"));
    writeFile(target + "/index.sh", "echo '{}'");
    ASSERT_TRUE(QFile::link(target, pluginsFolder() + "/linked"));
    reloadAll();
    EXPECT_TRUE(RunResult<rx::Unit>::of(service().removePlugin("com.example.linked")).completed);
    EXPECT_FALSE(QFileInfo(pluginsFolder() + "/linked").isSymLink());
    EXPECT_TRUE(QFileInfo(target + "/config.json").isFile());
}

TEST_F(PluginServiceStateTest, RemovalThatCannotTrashKeepsRowAndFolder) {
    addPlugin("p", manifest("com.example.p"));
    reloadAll();
    // A row whose folder is no entry of the plugins folder is never trashed.
    QTemporaryDir elsewhere;
    WPlugin row = *service().plugin("com.example.p");
    row.folder = elsewhere.path();
    ASSERT_TRUE(WPlugin::update(row, {"folder"}, {.where = WPlugin::col(u"identifier") == row.identifier}));
    const qsizetype events = sentEventCount("uninstallPlugin");

    const auto result = RunResult<rx::Unit>::of(service().removePlugin("com.example.p"));
    EXPECT_EQ(result.error, VxError::db("Failed to trash plugin folder."));
    EXPECT_TRUE(QFileInfo(elsewhere.path()).isDir());
    EXPECT_TRUE(service().plugin("com.example.p"));
    EXPECT_EQ(identifiersOf(service().plugins.value()), QStringList({"com.example.p"}));
    EXPECT_EQ(sentEventCount("uninstallPlugin"), events + 1);
}

TEST_F(PluginServiceStateTest, RemovalAsksFirst) {
    addPlugin("p", manifest("com.example.p", {{"version", "2.5"}}));
    reloadAll();
    AlertShell shell;
    VxApp::shared().installShell(&shell);
    service().removePluginWithConfirm("com.example.none");
    EXPECT_TRUE(shell.alerts.isEmpty());

    service().removePluginWithConfirm("com.example.p");
    VxApp::shared().installShell(nullptr);
    ASSERT_EQ(shell.alerts.size(), 1);
    const AlertRequest& alert = shell.alerts[0];
    EXPECT_EQ(alert.title, "Delete \"Plugin com.example.p\" 2.5?");
    EXPECT_EQ(alert.confirmTitle, "Delete");
    EXPECT_EQ(alert.cancelTitle, "Cancel");
    EXPECT_TRUE(service().plugin("com.example.p"));
    alert.onConfirmed();
    EXPECT_FALSE(service().plugin("com.example.p"));
}

class PluginChildrenTest : public PluginServiceFixture {
  protected:
    // Starts the plugin's run and waits until its child is listed.
    static pid_t startSleepingChild(const QString& identifier) {
        addPlugin(identifier, manifest(identifier), "sleep 30 & sleep 30");
        service().reloadAllPluginsAndRun().subscribe([](const bool&) {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ChildProcesses::shared().sessions(identifier).isEmpty(); }, 10000));
        const QList<pid_t> groups = ChildProcesses::shared().sessions(identifier);
        return groups.isEmpty() ? 0 : groups.first();
    }
};

TEST_F(PluginChildrenTest, DisablingEndsTheRunningChildsGroup) {
    const pid_t group = startSleepingChild("com.example.sleeper");
    ASSERT_GT(group, 0);
    service().setEnabled(false, "com.example.sleeper");
    EXPECT_TRUE(ChildProcesses::shared().sessions("com.example.sleeper").isEmpty());
    service().runQueue().waitForDone();
    EXPECT_TRUE(QTest::qWaitFor([&] { return groupIsGone(group); }, 5000));
}

TEST_F(PluginChildrenTest, QuittingEndsEveryGroup) {
    const pid_t group = startSleepingChild("com.example.sleeper");
    ASSERT_GT(group, 0);
    VxApp::shared().applicationWillTerminate();
    service().runQueue().waitForDone();
    EXPECT_TRUE(QTest::qWaitFor([&] { return groupIsGone(group); }, 5000));
}

TEST_F(PluginChildrenTest, SleepingChildrenLeaveTheRunQueueFree) {
    // More sleepers than the run queue has workers, listed before the plugin that must still run.
    const int sleepers = service().runQueue().maxThreadCount() + 1;
    for (int i = 0; i < sleepers; ++i) {
        const QString identifier = QStringLiteral("com.example.a-sleeper%1").arg(i);
        addPlugin(identifier, manifest(identifier), "sleep 30");
    }
    const QString marker = pluginsFolder() + "/ran";
    addPlugin("z", manifest("com.example.z"), "touch ../ran; echo '{}'");
    service().reloadAllPluginsAndRun().subscribe([](const bool&) {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ChildProcesses::shared().sessions("com.example.a-sleeper0").size() == 1; },
                                10000));
    ChildProcesses::shared().endAll();
}

}  // namespace
