// The preferences' Plugins pane with 500 installed plugins, each with a PNG icon
// (offscreen), main-thread times:
//  - rows, warm: the list rebuilt with every icon decoded already (target <= 10 ms);
//  - rows, cold: the same after "pluginReload" dropped every icon (target <= 150 ms);
//  - search keystroke: one more letter typed in the search field (target <= 2 ms),
//    once with rows never shown before (their icons decoded) and once again (warm);
//  - readme: a 200 KB readme read, rendered and typeset (on a worker in the pane),
//    and shown in the readme view (main thread; target <= 20 ms);
//  - Dock and Menu Bar lists: the plugin list republished to the shown Dock pane and
//    Menu Bar pane, each list made again and its visible rows given cells (target
//    <= 5 ms each).
// The baseline, measured in the same run because the machine is shared, is making
// and laying out 500 plain labels; every figure is also given as a ratio to it.
// Run: build/bench/bench_plugins_pane
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Preferences/ChoicePanesTestSupport.h"
#include "Preferences/PluginsPaneTestSupport.h"
#include "Preferences/ReadmeTextDocument.h"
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
        std::optional<ReadmeDocument> document;
        const double render = elapsedMs([&] {
            document = std::get<ReadmeDocument>(ReadmeDocument::load(first));
            document->typesetPage =
                ReadmeTextDocument::typeset(*document, std::chrono::steady_clock::now() + std::chrono::seconds(5));
        });
        report(state, "readme_200kb_render_ms", render, baseline);
        const double show = elapsedMs([&] { pane.readmeView()->showDocument(*document); });
        report(state, "readme_200kb_show_ms", show, baseline);
    }
}
BENCHMARK(BM_PluginsPane)->Iterations(3)->Unit(benchmark::kMillisecond);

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
