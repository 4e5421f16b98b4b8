// Every refusal of a file a plugin names for its icon, a popover row's picture or its
// locale table is one line in the plugin's log, tagged with the plugin: a path out of
// its folder, a file that is not regular or too large, and for pictures bytes that are
// no picture, too many pixels or an SVG too complex to draw. Nothing else about the
// file reaches the log at warning level or above, tagged or not.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Plugin/PluginSandbox.h"
#include "Popover/PopUpImageLoader.h"
#include "Popover/VxPopUpCellModel.h"
#include "Service/PluginIconCache.h"
#include "Util/NotificationCenter.h"
#include "Util/PluginFile.h"
#include "support/HostilePictures.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"

namespace {

constexpr const char* kPlugin = "plugin.refusals";
constexpr int kWaitMs = 5000;

enum class Refused { outsideFolder, deviceLink, fifo, folder, tooLarge, notAPicture, tooManyPixels, tooComplex };

struct Shape {
    const char* name;
    Refused refused;
    const char* reason;  // part of the line
};

const Shape kFileShapes[] = {
    {"a link out of the folder", Refused::outsideFolder, "out of the plugin's folder"},
    {"a link to /dev/zero", Refused::deviceLink, "out of the plugin's folder"},
    {"a FIFO", Refused::fifo, "not a regular file"},
    {"a folder", Refused::folder, "not a regular file"},
    {"a sparse file over the limit", Refused::tooLarge, "too large"},
};
const Shape kPictureShapes[] = {
    {"text", Refused::notAPicture, "Not a picture"},
    {"a PNG claiming 60000 x 60000", Refused::tooManyPixels, "too large: 60000 x 60000"},
    {"an SVG of a billion circles", Refused::tooComplex, "too complex"},
};

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Puts the file at `path` in the refused shape; `outside` is a folder beside the plugin's.
bool place(const QString& path, Refused refused, PluginFileKind kind, const QString& outside,
           const QByteArray& working) {
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray name = QFile::encodeName(path);
    switch (refused) {
        case Refused::outsideFolder: {
            const QString target = outside + '/' + QFileInfo(path).fileName();
            return writeFile(target, working) && QFile::link(target, path);
        }
        case Refused::deviceLink: return QFile::link(QStringLiteral("/dev/zero"), path);
        case Refused::fifo: return ::mkfifo(name.constData(), 0600) == 0;
        case Refused::folder: return QDir().mkdir(path);
        case Refused::tooLarge: {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.resize(pluginFileLimit(kind) + 1);
        }
        case Refused::notAPicture: return writeFile(path, "not a picture");
        case Refused::tooManyPixels: return writeFile(path, pngClaiming({60000, 60000}));
        case Refused::tooComplex: return writeFile(path, svgBomb());
    }
    return false;
}

// Lets go of a reader a regression left waiting on the FIFO, so that it cannot hold a thread.
void releaseFifo(const QString& path) {
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
}

// One kind of file a plugin names: where it lies and how the application comes to read it.
struct Subject {
    const char* what;
    PluginFileKind kind;
    const char* kindWords;  // as the line names the kind
    QString name;
    QByteArray working;
    std::function<void(const QString& folder, const QString& name)> read;
};

void readIcon(const QString& folder, const QString& name) {
    NotificationCenter notifications;
    PictureCache pictures(PictureDecodePool::shared());
    PluginIconCache icons(notifications, pictures);
    auto plugin = std::make_shared<WPlugin>();
    plugin->identifier = kPlugin;
    plugin->folder = folder;
    plugin->icon = name;
    bool handed = false;
    icons.load(plugin, [&](const QImage&) { handed = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return handed; }, kWaitMs));
}

void readPopoverPicture(const QString& folder, const QString& name) {
    const auto sandboxed = [folder](const QString& path, const QString&) {
        return PluginSandbox::resolve(path, folder);
    };
    const std::optional<QUrl> url = VxPopUpCellModel::resolveImageURL(name, kPlugin, sandboxed);
    if (!url) return;
    PictureCache rowPictures(PictureDecodePool::shared());
    PopUpImageLoader loader(rowPictures);
    QObject receiver;
    bool handed = false;
    loader.load({*url, kPlugin, {64, 64}}, &receiver, [&](const QImage&, const QString&) { handed = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return handed; }, kWaitMs));
}

void readLocaleTable(const QString& folder, const QString&) {
    ASSERT_TRUE(writeFile(folder + "/index.js", "var i18n = require('i18n');\n"));
    auto engine = scripttest::runPlugin(scripttest::modulesWith({.uiLanguages = [] { return QStringList{"en"}; }}),
                                        kPlugin, folder);
    ASSERT_TRUE(engine);
    scripttest::stopPlugin(kPlugin);
}

}  // namespace

TEST(PluginPictureRefusals, EachRefusalIsOneLineTaggedWithThePlugin) {
    const Subject subjects[] = {
        {"icon", PluginFileKind::icon, "icon", "icon.png", pngBytes(4, 4), readIcon},
        {"popover picture", PluginFileKind::picture, "picture", "row.png", pngBytes(4, 4), readPopoverPicture},
        {"locale file", PluginFileKind::localeTable, "locale file", "locales/en.json", R"({"which": "en"})",
         readLocaleTable},
    };
    for (const Subject& subject : subjects) {
        std::vector<Shape> shapes(std::begin(kFileShapes), std::end(kFileShapes));
        if (subject.kind != PluginFileKind::localeTable)
            shapes.insert(shapes.end(), std::begin(kPictureShapes), std::end(kPictureShapes));
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(subject.what) + " as " + shape.name);
            QTemporaryDir root;
            const QString folder = root.filePath("plugin");
            const QString path = folder + '/' + subject.name;
            ASSERT_TRUE(QDir().mkpath(root.filePath("outside")));
            ASSERT_TRUE(place(path, shape.refused, subject.kind, root.filePath("outside"), subject.working));

            LogCapture log;
            subject.read(folder, subject.name);
            if (shape.refused == Refused::fifo) releaseFifo(path);

            const QString fileName = QFileInfo(path).fileName();
            QStringList tagged;
            QStringList untagged;
            for (const CapturedLine& line : log.lines()) {
                if (line.level < spdlog::level::warn || !line.message.contains(fileName)) continue;
                (line.plugin == QString(kPlugin) ? tagged : untagged).append(line.message);
            }
            ASSERT_EQ(tagged.size(), 1) << tagged.join('\n').toStdString();
            EXPECT_TRUE(tagged[0].startsWith(QStringLiteral("Refused the %1 ").arg(subject.kindWords)))
                << tagged[0].toStdString();
            EXPECT_TRUE(tagged[0].contains(shape.reason)) << tagged[0].toStdString();
            EXPECT_TRUE(untagged.isEmpty()) << untagged.join('\n').toStdString();
        }
    }
}
