// Every file a plugin's folder supplies is read only as a regular file within its
// limit: a FIFO, a folder, a link to a device or an oversized file gives nothing,
// at once (a FIFO with no writer never blocks a reader), with a line in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

#include "MenuBar/MenuBarIconLoader.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "Plugin/PluginSandbox.h"
#include "Popover/PopUpImageLoader.h"
#include "Preferences/ReadmeDocument.h"
#include "Service/PluginIconCache.h"
#include "Util/NotificationCenter.h"
#include "Util/PictureDecodePool.h"
#include "Util/PluginFile.h"
#include "support/LogCapture.h"
#include "support/PngBytes.h"

namespace {

// Has to stay below kUnblockAfterMs: a reader stuck on a FIFO is let go only after 4000 ms, so its
// row takes longer than these 2000 ms and fails on time.
constexpr int kPromptMs = 2000;        // far above a refusal, far below a stalled read
constexpr int kUnblockAfterMs = 4000;  // when a reader still waits on a FIFO, a writer frees it

enum class Shape { fifo, folder, deviceLink, sparseOverLimit, regular };

const char* shapeName(Shape shape) {
    switch (shape) {
        case Shape::fifo: return "FIFO";
        case Shape::folder: return "folder";
        case Shape::deviceLink: return "link to /dev/zero";
        case Shape::sparseOverLimit: return "sparse file over the limit";
        case Shape::regular: return "regular file";
    }
    return "";
}

// Parent folders come first because names such as "locales/en.json" lie below the plugin's folder.
// False means the shape could not be made, and the test stops there instead of judging a read of
// the wrong file.
bool makeFile(const QString& path, Shape shape, PluginFileKind kind, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray name = QFile::encodeName(path);
    switch (shape) {
        case Shape::fifo: return ::mkfifo(name.constData(), 0600) == 0;
        case Shape::folder: return QDir().mkdir(path);
        case Shape::deviceLink: return QFile::link(QStringLiteral("/dev/zero"), path);
        case Shape::sparseOverLimit: {
            QFile file(path);
            // One byte past the limit is the smallest size that must be refused. Resizing sets the
            // length without writing any content.
            return file.open(QIODevice::WriteOnly) && file.resize(pluginFileLimit(kind) + 1);
        }
        case Shape::regular: {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        }
    }
    return false;
}

// Frees a reader that opened the FIFO and waits for a writer: the row then fails
// on its time instead of hanging the test program.
class FifoUnblocker {
  public:
    explicit FifoUnblocker(const QString& path) : path_(QFile::encodeName(path)) {
        // Started in the constructor's body, when path_ and done_ are already initialised, since
        // the thread uses both at once.
        thread_ = std::thread([this] {
            QElapsedTimer waited;
            waited.start();
            while (!done_) {
                // Once the time is up this tries again every 20 ms until destruction, so a reader
                // that opens the FIFO later, or a second time, is freed as well.
                if (waited.elapsed() > kUnblockAfterMs) {
                    // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody has it
                    // open for reading, so this thread cannot get stuck itself. Closing the writer
                    // straight away gives a waiting reader the end of the file.
                    const int writer = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0) ::close(writer);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoUnblocker() {
        // The flag must be set before the join, or the loop would never end. The thread notices it
        // after its current sleep of about 20 ms.
        done_ = true;
        thread_.join();
    }

  private:
    QByteArray path_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// One kind of plugin file: where it lies in the folder, what a working one holds, and
// whether the part of the application that reads it got a picture or a text from it.
struct Reader {
    const char* what;
    PluginFileKind kind;
    QString name;
    QByteArray content;
    std::function<bool(const QString& folder, const QString& file)> read;
};

constexpr const char* kPlugin = "plugin.files";

// Runs the icon cache on a plugin made up for this folder. A null image handed to the callback
// counts as not read, and so does no answer at all. The wait of up to 8000 ms outlasts the
// unblocker's 4000 ms, so a reader freed late can still answer before the locals go away.
bool iconRead(const QString& folder, const QString& file) {
    NotificationCenter notifications;
    PictureCache pictures(PictureDecodePool::shared());
    PluginIconCache icons(notifications, pictures);
    auto plugin = std::make_shared<WPlugin>();
    plugin->identifier = kPlugin;
    plugin->folder = folder;
    plugin->icon = QFileInfo(file).fileName();
    std::optional<QImage> icon;
    icons.load(plugin, [&](const QImage& image) { icon = image; });
    (void)QTest::qWaitFor([&] { return icon.has_value(); }, kUnblockAfterMs * 2);
    return icon && !icon->isNull();
}

// The first request may return nothing while the file is still being read, so this waits until the
// loader no longer reports reading for the plugin and asks again. The second answer is the one
// that counts, and both requests must use the same path, plugin and version.
bool menuBarIconRead(const QString& folder, const QString& file) {
    NotificationCenter notifications;
    MenuBarIconLoader icons(
        notifications, [folder](const QString& path, const QString&) { return PluginSandbox::resolve(path, folder); },
        PictureDecodePool::shared());
    const QString path = QDir(folder).relativeFilePath(file);
    if (icons.menuBarIcon(path, kPlugin, 1)) return true;
    (void)QTest::qWaitFor([&] { return !icons.reading(kPlugin); }, kUnblockAfterMs * 2);
    return icons.menuBarIcon(path, kPlugin, 1).has_value();
}

// The file's URL goes to the loader directly, without PluginSandbox::resolve, so a link to a
// device gets as far as the reading itself.
bool popoverPictureRead(const QString&, const QString& file) {
    PictureCache rowPictures(PictureDecodePool::shared());
    PopUpImageLoader loader(rowPictures);
    QObject receiver;
    std::optional<QImage> picture;
    loader.load({QUrl::fromLocalFile(file), kPlugin, {32, 32}}, &receiver,
                [&](const QImage& image, const QString&) { picture = image; });
    (void)QTest::qWaitFor([&] { return picture.has_value(); }, kUnblockAfterMs * 2);
    return picture && !picture->isNull();
}

// The load answers directly, so there is no wait here; anything but the ReadmeDocument alternative
// counts as not read.
bool readmeRead(const QString& folder, const QString&) {
    WPlugin plugin;
    plugin.identifier = kPlugin;
    plugin.folder = folder;
    return std::holds_alternative<ReadmeDocument>(ReadmeDocument::load(plugin));
}

// The index.js written here leaves i18n as a global that the later eval can reach. With "en" as
// the only interface language, the lookup of 'which' yields "en" when locales/en.json was read,
// and any other text counts as refused.
bool localeTableRead(const QString& folder, const QString&) {
    QFile script(folder + "/index.js");
    if (!script.open(QIODevice::WriteOnly)) return false;
    script.write("var i18n = require('i18n');\n");
    script.close();
    auto engine = scripttest::runPlugin(scripttest::modulesWith({.uiLanguages = [] { return QStringList{"en"}; }}),
                                        kPlugin, folder);
    if (!engine) return false;
    const QString value = scripttest::eval(*engine, "String(i18n.getValueFor('which'))");
    scripttest::stopPlugin(kPlugin);
    return value == "en";
}

// What a script's `require` of the file gives, as text.
QString required(const QString& folder, const QString& file, const QString& member) {
    // An empty index.js is enough to get an engine for the folder; the require under test is
    // evaluated from outside afterwards.
    QFile script(folder + "/index.js");
    if (!script.open(QIODevice::WriteOnly)) return {};
    script.close();
    auto engine = scripttest::runPlugin(scripttest::unservedModules(), kPlugin, folder);
    if (!engine) return {};
    const QString name = QDir(folder).relativeFilePath(file);
    // The "|| {}" replaces a null or undefined result with an empty object, so the member reads as
    // "undefined" instead of throwing. For data/x.json the script is
    // String((require('data/x.json') || {}).which), which gives "json".
    const QString value = scripttest::eval(*engine, "String((require('" + name + "') || {})." + member + ")");
    scripttest::stopPlugin(kPlugin);
    return value;
}

bool requiredJSONRead(const QString& folder, const QString& file) { return required(folder, file, "which") == "json"; }

bool requiredScriptRead(const QString& folder, const QString& file) {
    return required(folder, file, "which") == "script";
}

}  // namespace

TEST(PluginFolderFiles, OnlyRegularFilesWithinTheirLimitAreRead) {
    // The contents are valid for their reader, so the regular shape must succeed; without that
    // row, a reader that refuses everything would pass. Seven readers in five shapes make 35 rows.
    const Reader readers[] = {
        {"icon", PluginFileKind::icon, "icon.png", pngBytes(4, 4), iconRead},
        {"menu bar icon", PluginFileKind::menuBarIcon, "images/bar.png", pngBytes(4, 4), menuBarIconRead},
        {"popover picture", PluginFileKind::picture, "row.png", pngBytes(4, 4), popoverPictureRead},
        {"readme", PluginFileKind::readme, "README.md", "# Hello\n", readmeRead},
        {"locale file", PluginFileKind::localeTable, "locales/en.json", R"({"which": "en"})", localeTableRead},
        {"required JSON file", PluginFileKind::json, "data/x.json", R"({"which": "json"})", requiredJSONRead},
        {"required script", PluginFileKind::script, "lib/x.js", "({ which: 'script' });", requiredScriptRead},
    };
    const Shape shapes[] = {Shape::fifo, Shape::folder, Shape::deviceLink, Shape::sparseOverLimit, Shape::regular};
    for (const Reader& reader : readers) {
        for (const Shape shape : shapes) {
            SCOPED_TRACE(std::string(reader.what) + " as " + shapeName(shape));
            // Each row gets a fresh folder, so no file or path is left over from the row before.
            QTemporaryDir root;
            const QString folder = root.filePath("plugin");
            const QString file = folder + '/' + reader.name;
            ASSERT_TRUE(makeFile(file, shape, reader.kind, reader.content));
            // Declared after root and so destroyed before it: the thread has ended by the time the
            // folder is removed. It must exist before the read starts, because a blocking read
            // would never reach a later line.
            std::optional<FifoUnblocker> unblocker;
            if (shape == Shape::fifo) unblocker.emplace(file);

            LogCapture log;
            QElapsedTimer timer;
            timer.start();
            const bool read = reader.read(folder, file);
            EXPECT_LT(timer.elapsed(), kPromptMs) << "the read must not wait on the file";
            EXPECT_EQ(read, shape == Shape::regular);
            // The checks below concern refusals, and a file that was read has none to show.
            if (shape == Shape::regular) continue;
            // A link out of the folder is refused by the sandbox where the path is resolved
            // before reading; the popover's pictures come resolved, so there the reading refuses it.
            const auto refusal = [&](const QString& message) {
                return message.contains(QStringLiteral("Refused the ")) ||
                       (shape == Shape::deviceLink && message.contains(QStringLiteral("outside sandbox")));
            };
            QStringList lines;
            for (const QString& message : log.messages()) {
                if (refusal(message) && message.contains(QFileInfo(file).fileName())) lines.append(message);
            }
            EXPECT_GE(lines.size(), 1) << log.messages().join('\n').toStdString();
            // Two places with different wording can refuse a device link, so one matching line is
            // enough for it. The other shapes must give exactly one line, and that line must state
            // the limit.
            if (shape == Shape::deviceLink) continue;
            EXPECT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
            // The division drops any fraction, so the limits are expected to be whole MiB: a limit
            // of 3 * kMiB is looked for as "3 MiB".
            const QString limit = QString::number(pluginFileLimit(reader.kind) / kMiB) + " MiB";
            EXPECT_TRUE(lines.value(0).contains(limit)) << lines.value(0).toStdString();
        }
    }
}
