// The shipped Memory plugin against a machine's memory statistics: its panel
// share and its popover figures agree with each other and with `free`, which
// counts as used what is not available and as free what nobody holds.
#include <gtest/gtest.h>

#include <QFile>

#include "Plugin/JSEngine/Handler/OSHandler.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Service/MenuBarService.h"
#include "Service/PopoverService.h"
#include "Util/TextFormatting.h"
#include "support/PluginRow.h"
#include "support/SystemRoot.h"
#include "support/TempDatabase.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "app.tavo.memory";

// /proc/meminfo of a desktop with a large page cache, as `free` read it:
// total 24682124, used 3288456, free 17020988, available 21393668 (KiB).
const QByteArray kMeminfo = R"(MemTotal:       24682124 kB
MemFree:        17020988 kB
MemAvailable:   21393668 kB
Buffers:           33368 kB
Cached:          4446464 kB
SwapCached:            0 kB
Active:          3512040 kB
Inactive:        3035408 kB
Shmem:             13688 kB
SReclaimable:     227708 kB
SUnreclaim:        96560 kB
AnonPages:       2050112 kB
KernelStack:       16928 kB
PageTables:        30712 kB
SwapTotal:       2097148 kB
SwapFree:        2097148 kB
)";

QString kibibytes(qint64 count) { return formatBytes(count * 1024); }

TEST(ShippedMemoryPlugin, FiguresAgreeWithEachOtherAndWithFree) {
    TempDatabase database;
    SystemRoot root;
    root.write("/proc/meminfo", kMeminfo);
    ModuleServices services = *liveModuleServices();
    services.systemFiles = [files = root.files()] { return files; };
    TempPlugin plugin;
    QFile::copy(QStringLiteral(TAVO_SOURCE_DIR "/resources/preloaded/memory/index.js"), plugin.folder() + "/index.js");
    PluginRow(kPlugin).name("Memory").folder(plugin.folder()).store();

    const std::shared_ptr<JSEngine> engine = runPlugin(modulesWith(services), kPlugin, plugin.folder());
    ASSERT_TRUE(engine);
    ASSERT_TRUE(waitFor([] { return PopoverService::shared().content(kPlugin).has_value(); }));

    QMap<QString, QString> figures;
    // Held here: the rows of a temporary would be gone before the loop read them.
    const std::optional<SurfaceData::PopOver> content = PopoverService::shared().content(kPlugin);
    for (const SurfaceData::PopOverItem& row : content->listData) {
        figures.insert(row.title, row.accessory ? row.accessory->title.value_or(QString()) : QString());
    }
    const QMap<QString, QString> expected{
        {"Total", kibibytes(24682124)}, {"Used", kibibytes(24682124 - 21393668)},
        {"Free", kibibytes(17020988)},  {"Available", kibibytes(21393668)},
        {"Swap used", kibibytes(0)},
    };
    EXPECT_EQ(figures, expected);
    const auto data = MenuBarService::shared().menuBarData(kPlugin);
    ASSERT_TRUE(data && data->title);
    EXPECT_EQ(data->title->text, "13%") << "the share of the popover's used";

    stopPlugin(kPlugin);
    MenuBarService::shared().clearData({kPlugin});
    PopoverService::shared().clearData({kPlugin});
}

}  // namespace
