// One redraw of the Dock tile at 2x: a new tile with icon, title and detail,
// rendered and set as the application's window icon. Target: under 2 ms.
// The baseline fills and converts an image of the same size, so the ratio
// between the two stays comparable on a busy machine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

#include "UI/DefaultDockTile.h"
#include "support/TestEnvironment.h"

namespace {

constexpr qreal kRatio = 2.0;

QImage pluginIcon() {
    QImage icon(128, 128, QImage::Format_ARGB32);
    icon.fill(QColor(0x2F80ED));
    return icon;
}

void BM_Baseline_FillAndConvertTileImage(benchmark::State& state) {
    for (auto _ : state) {
        QImage image(QSize(DefaultDockTile::kSide, DefaultDockTile::kSide) * kRatio,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        benchmark::DoNotOptimize(QPixmap::fromImage(image));
    }
}
BENCHMARK(BM_Baseline_FillAndConvertTileImage)->Unit(benchmark::kMillisecond);

void BM_RenderTileAndSetWindowIcon(benchmark::State& state) {
    const QImage icon = pluginIcon();
    int count = 0;
    for (auto _ : state) {
        DefaultDockTile tile(QSize(DefaultDockTile::kSide, DefaultDockTile::kSide), Appearance::light);
        tile.setIcon(icon, kRatio);
        tile.mainLabel->setText(QString::number(++count));
        tile.secondaryLabel->setText(QStringLiteral("unread mails"));
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(tile.render(kRatio))));
    }
}
BENCHMARK(BM_RenderTileAndSetWindowIcon)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TestEnvironment environment;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
