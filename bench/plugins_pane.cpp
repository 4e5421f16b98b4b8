// The preferences' Plugins pane with 500 installed plugins, each with a PNG icon
// (offscreen), main-thread times:
//  - rows, warm: the list rebuilt with every icon decoded already (target <= 10 ms);
//  - rows, cold: the same after "pluginReload" dropped every icon (target <= 150 ms);
//  - search keystroke: one more letter typed in the search field (target <= 2 ms),
//    once with rows never shown before (their icons decoded) and once again (warm);
//  - readme: a 200 KB readme read and rendered (on a readme thread in the pane);
//    then, from selecting a plugin to its normal readme shown in the web view helper,
//    with the helper running already and with the helper started for it (wall time,
//    the main thread free meanwhile), and the memory of the application and of the
//    helper with its page processes while the pane is open (proportional set sizes,
//    each process's shared pages divided among those sharing them, summed);
//  - Dock and Menu Bar lists: the plugin list republished to the shown Dock pane and
//    Menu Bar pane, each list made again and its visible rows given cells (target
//    <= 5 ms each).
// The baseline, measured in the same run because the machine is shared, is making
// and laying out 500 plain labels; every figure is also given as a ratio to it.
// Run: build/bench/bench_plugins_pane
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "Popover/WebViewHelperProcess.h"
#include "Preferences/ChoicePanesTestSupport.h"
#include "Preferences/PluginsPaneTestSupport.h"
#include "Util/NotificationCenter.h"
#include "Util/VxAppNotifications.h"
#include "support/TestEnvironment.h"

using namespace panetest;

namespace {

constexpr int kPlugins = 500;

struct Fixture {
    Fixture() {
        QList<WPlugin> rows;
        QStringList identifiers;
        for (int i = 0; i < kPlugins; ++i) {
            const QString identifier = QStringLiteral("com.example.plugin%1").arg(i);
            const QString folder = dir.path() + "/" + identifier;
            QDir().mkpath(folder);
            QImage icon(128, 128, QImage::Format_ARGB32);
            icon.fill(QColor::fromHsv(i * 7 % 360, 160, 220));
            icon.save(folder + "/icon.png");
            WPlugin row = PluginRow(identifier).name(QStringLiteral("Plugin %1 weather").arg(i)).folder(folder).row();
            row.enabled = i % 4 != 0;
            row.icon = QStringLiteral("icon.png");
            row.displayOn = withSurface(withSurface(0, Surface::dock), Surface::menubar);
            if (i % 3 == 0) row.selectedOn = withSurface(0, Surface::menubar);
            rows.append(row);
            identifiers.append(identifier);
        }
        QFile readme(rows.first().folder + "/README.md");
        readme.open(QIODevice::WriteOnly);
        QByteArray text;
        for (int i = 0; text.size() < 200 * 1024; ++i) {
            text += QStringLiteral("## Section %1\n\nSome *text* with a [link](https://example.org/%1) and `code`.\n\n")
                        .arg(i)
                        .toUtf8();
        }
        readme.write(text);
        readme.close();
        store.publish(rows);
        allIdentifiers = identifiers;
    }

    QTemporaryDir dir;
    FakePluginStore store;
    QStringList allIdentifiers;
};

double elapsedMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double baselineMs() {
    return elapsedMs([] {
        QWidget view;
        auto* layout = new QVBoxLayout(&view);
        for (int i = 0; i < kPlugins; ++i) layout->addWidget(new QLabel(QStringLiteral("Plugin %1").arg(i)));
        view.adjustSize();
    });
}

void report(benchmark::State& state, const char* name, double ms, double baseline) {
    state.counters[name] = ms;
    state.counters[std::string(name) + "_ratio"] = ms / baseline;
}

void BM_PluginsPane(benchmark::State& state) {
    Fixture fixture;
    VxPluginsViewController pane(fixture.store.dependencies(), fixture.store.actions());
    pane.view()->resize(780, 500);
    pane.view()->show();
    for (auto _ : state) {
        const double baseline = baselineMs();
        state.counters["baseline_ms"] = baseline;
        const double warm = elapsedMs([&] { fixture.store.publish(fixture.store.plugins.value()); });
        report(state, "rows_warm_ms", warm, baseline);
        const double cold = elapsedMs([&] {
            VxAppNotification::PluginReload{fixture.allIdentifiers}.post(NotificationCenter::defaultCenter());
            fixture.store.publish(fixture.store.plugins.value());
        });
        report(state, "rows_cold_ms", cold, baseline);

        pane.searchField()->setText(QStringLiteral("plugin 1"));
        const double keystroke = elapsedMs([&] { pane.searchField()->setText(QStringLiteral("plugin 12")); });
        report(state, "search_keystroke_ms", keystroke, baseline);
        pane.searchField()->setText(QStringLiteral("plugin 1"));
        const double keystroke2 = elapsedMs([&] { pane.searchField()->setText(QStringLiteral("plugin 12")); });
        report(state, "search_keystroke_warm_ms", keystroke2, baseline);
        pane.searchField()->clear();

        const WPlugin first = fixture.store.plugins.value().first();
        const double render = elapsedMs([&] { (void)ReadmeDocument::load(first); });
        report(state, "readme_200kb_render_ms", render, baseline);
    }
}
BENCHMARK(BM_PluginsPane)->Iterations(3)->Unit(benchmark::kMillisecond);

// Proportional set size of a process and its descendants, in MiB.
double pssMiB(qint64 pid, bool withChildren) {
    double kib = 0;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:")) kib += line.mid(4).trimmed().split(' ').value(0).toDouble();
        }
    }
    if (!withChildren) return kib / 1024;
    double children = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (!list.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& child : list.readAll().split(' ')) {
            if (!child.trimmed().isEmpty()) children += pssMiB(child.trimmed().toLongLong(), true);
        }
    }
    return kib / 1024 + children;
}

// A normal readme (headings, code, a list, links, a 1200 x 800 picture) from the selection
// of its plugin to the page shown in the helper: the helper started for it, then running.
void BM_ReadmePage(benchmark::State& state) {
    QTemporaryDir dir;
    QImage shot(1200, 800, QImage::Format_RGB32);
    shot.fill(Qt::darkCyan);
    shot.save(dir.path() + "/shot.png");
    QFile readme(dir.path() + "/README.md");
    readme.open(QIODevice::WriteOnly);
    readme.write(
        "# Weather\n\nShows the weather.\n\n## Settings\n\n```\ncity = Oslo\n```\n\n- one\n- two\n\n"
        "[site](https://example.org)\n\n![shot](shot.png)\n");
    readme.close();
    for (auto _ : state) {
        FakePluginStore store;
        store.publish(
            {PluginRow("a").name("A").folder(dir.path()).row(), PluginRow("b").name("B").folder(dir.path()).row()});
        VxPluginsViewController pane(store.dependencies(), store.actions());
        pane.view()->resize(780, 500);
        pane.view()->show();
        if (!QTest::qWaitForWindowExposed(pane.view())) state.SkipWithError("the pane was not shown");
        const auto shownMs = [&](const QString& identifier) {
            return elapsedMs([&] {
                pane.showPluginSettings(identifier);
                if (!QTest::qWaitFor([&] { return pane.readmeSettled(); }, 60'000)) {
                    state.SkipWithError("the readme did not settle");
                }
            });
        };
        state.counters["readme_shown_helper_started_ms"] = shownMs("a");
        state.counters["readme_shown_helper_running_ms"] = shownMs("b");
        QTest::qWait(1000);
        state.counters["host_pss_mib"] = pssMiB(QCoreApplication::applicationPid(), false);
        WebViewHelperProcess* helper = store.webViews->helper();
        state.counters["helper_pss_mib"] = helper != nullptr ? pssMiB(helper->processId(), true) : 0;
    }
}
BENCHMARK(BM_ReadmePage)->Iterations(3)->Unit(benchmark::kMillisecond);

// The time to take in a republished plugin list in the shown pane.
double republishMs(choicetest::FakeChoices& choices, QWidget* view) {
    view->show();
    choices.publish(choices.plugins.value());  // icons decoded, as for the warm rows
    return elapsedMs([&] { choices.publish(choices.plugins.value()); });
}

void BM_ChoicePanes(benchmark::State& state) {
    Fixture fixture;
    choicetest::FakeChoices choices;
    choices.publish(fixture.store.plugins.value());
    for (auto _ : state) {
        const double baseline = baselineMs();
        state.counters["baseline_ms"] = baseline;
        // One pane at a time, so each figure is that pane's work alone.
        {
            VxDockViewController dock(choices.dock(), choices.dockActions());
            report(state, "dock_list_ms", republishMs(choices, dock.view()), baseline);
        }
        VxMenuBarViewController menuBar(choices.menuBar(), choices.menuBarActions(), choices.defaults);
        report(state, "menubar_list_ms", republishMs(choices, menuBar.view()), baseline);
    }
}
BENCHMARK(BM_ChoicePanes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
