#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QRasterWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "Service/PasteboardService.h"
#include "support/TempDatabase.h"
#include "support/XvfbTestRun.h"

namespace {

// The window the paste key lands in; it pastes the clipboard's text as a text field would.
class PasteTarget final : public QRasterWindow {
  public:
    QString received;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) received += QGuiApplication::clipboard()->text();
    }
};

// What a window manager does when a window gets the focus: names it on the root window.
// Returns the property's atom.
xcb_atom_t announceActiveWindow(xcb_window_t window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr);
    const xcb_atom_t property = atom->atom;
    free(atom);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, property, XCB_ATOM_WINDOW, 32, 1, &window);
    // A round trip, so the change is made before the connection goes.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return property;
}

// Sees a root window property change among the application's own X events: once it has
// been seen, every native event filter of the application has had it too.
class RootPropertyChanges final : public QAbstractNativeEventFilter {
  public:
    RootPropertyChanges() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~RootPropertyChanges() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (eventType == "xcb_generic_event_t" && (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            seen.append(reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom);
        }
        return false;
    }
    QList<xcb_atom_t> seen;
};

void copyWithXclip(const QByteArray& text) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write(text);
    xclip.closeWriteChannel();
    // xclip stays in the background serving the text; the started process ends at once.
    ASSERT_TRUE(xclip.waitForFinished());
}

// The programs the paste test types into, besides the tools the tests use.
const QStringList kPasteReceivers{QStringLiteral("xterm"), QStringLiteral("xfce4-terminal"), QStringLiteral("yad")};

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Gives the keyboard to the first window `pid` shows, once it shows one.
bool focusWindowOf(qint64 pid) {
    const QString window =
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                        QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)})
            .section(QLatin1Char('\n'), 0, 0);
    if (window.isEmpty()) return false;
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    return true;
}

void typeKeys(const QStringList& keys) { run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys); }

// A window of ours where the user picks a row with Return, as in the mini window.
class RowPicker final : public QRasterWindow {
  public:
    bool picked = false;

  protected:
    void keyPressEvent(QKeyEvent* event) override { picked = picked || event->key() == Qt::Key_Return; }
};

// A program of the desktop with the keyboard, ended with the test.
class Receiver {
  public:
    Receiver(const QString& program, const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
    }
    ~Receiver() {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
};

// Runs on a private X server in a child process started by PasteboardServiceX11.UnderXvfb.
class PasteboardServiceOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onX11Platform()) GTEST_SKIP() << "needs X11; PasteboardServiceX11.UnderXvfb runs it";
        // This program, as a desktop entry names it.
        const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        QDir().mkpath(applications);
        QFile entry(applications + QStringLiteral("/tavo-test-source.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Test Source\nExec=" +
                    QCoreApplication::applicationFilePath().toUtf8() + "\n");
        entry.close();

        service = std::make_unique<PasteboardService>(
            PasteboardService::Dependencies{generalClipboard(), makeActiveWindowMonitor(), makePasteKeystroke(), images,
                                            [] { return QDateTime::currentDateTimeUtc(); }, notifications, pictures});
        service->setup().subscribe([](bool) {});
        ASSERT_TRUE(QTest::qWaitFor([this] { return service->historyLoaded(); }));
    }

    QList<WPasteboard> history() const { return service->cachedHistory.value(); }

    TempDatabase database;
    QTemporaryDir cacheFolder;
    PictureDecodePool pictures;
    PictureCache kept{pictures};
    ImageCache images{cacheFolder.path(), kept};
    NotificationCenter notifications;
    std::unique_ptr<PasteboardService> service;
};

}  // namespace

TEST(PasteboardServiceX11, UnderXvfb) {
    for (const QString& tool : kPasteReceivers + QStringList{QStringLiteral("xclip"), QStringLiteral("xdotool")}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool.toStdString() << " is missing";
    }
    runTestsUnderXvfb(QStringLiteral("PasteboardServiceOnX11.*"));
}

TEST_F(PasteboardServiceOnX11, RecordsAnotherProgramsCopyAndPastesItBack) {
    PasteTarget target;
    target.resize(200, 40);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    target.requestActivate();
    RootPropertyChanges changes;
    const xcb_atom_t activeWindow = announceActiveWindow(static_cast<xcb_window_t>(target.winId()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.seen.contains(activeWindow); }, 5000))
        << "the property change reaches the monitor";

    copyWithXclip("copied by xclip");
    ASSERT_TRUE(QTest::qWaitFor([&] { return history().size() == 1; }, 5000));
    EXPECT_EQ(history()[0].string, QStringLiteral("copied by xclip"));
    EXPECT_EQ(history()[0].sourceAppId, QStringLiteral("tavo-test-source"));
    EXPECT_EQ(history()[0].sourceAppName, QStringLiteral("Test Source"));

    copyWithXclip("copied later");
    ASSERT_TRUE(QTest::qWaitFor([&] { return history().size() == 2; }, 5000));

    ASSERT_TRUE(QTest::qWaitForWindowActive(&target));
    service->paste({history()[0]});
    EXPECT_TRUE(QTest::qWaitFor([&] { return target.received == QStringLiteral("copied by xclip"); }, 5000))
        << target.received.toStdString();

    // Other programs read the entry from the clipboard too.
    QProcess reader;
    reader.start(QStringLiteral("xclip"),
                 {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 5000));
    EXPECT_EQ(reader.readAllStandardOutput(), "copied by xclip");
}

TEST_F(PasteboardServiceOnX11, recordsEveryOneOfManyQuickCopiesWithoutAnActiveWindow) {
    constexpr int kCopies = 30;
    QStringList copied;
    for (int i = 0; i < kCopies; ++i) {
        copied.append(QStringLiteral("quick copy %1").arg(i));
        copyWithXclip(copied.last().toUtf8());
        ASSERT_TRUE(QTest::qWaitFor([&] { return history().size() == i + 1; }, 5000)) << history().size();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return history().size() >= kCopies; }, 5000)) << history().size();
    QStringList recorded;
    for (const WPasteboard& entry : history()) recorded.append(entry.string.value_or(QString()));
    EXPECT_EQ(recorded, copied);
}

// What the user meets: a history row chosen while a terminal or a text field has the
// keyboard arrives there. Terminals read the primary selection on the paste key and
// take Ctrl+V for "insert the next key literally", GTK fields read the clipboard.
TEST_F(PasteboardServiceOnX11, aRowPastedIntoTerminalsAndAGtkFieldArrivesInEach) {
    const QByteArray row = "pasted row";
    copyWithXclip(row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return history().size() == 1; }, 5000));
    // The user picks the row in a window of ours, the keyboard goes back to the program
    // and the row is pasted there. The pick is the latest event the application has seen
    // when it takes the selections over, later than any selection made before in the
    // program. Pasting records the row again, as the newest copy under a new row: each
    // paste takes the row as the history lists it then.
    RowPicker picker;
    picker.resize(200, 40);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    const auto pickAndPasteInto = [&](qint64 pid) {
        picker.picked = false;
        run(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(picker.winId())});
        typeKeys({QStringLiteral("Return")});
        if (!QTest::qWaitFor([&] { return picker.picked; }, 5000) || !focusWindowOf(pid)) return false;
        service->paste({history().last()});
        return true;
    };
    QTemporaryDir folder;
    // A terminal in raw mode hands the shell the pasted characters without a Return;
    // the shell tells when it reads.
    const QString ready = folder.filePath(QStringLiteral("ready"));
    const QString received = folder.filePath(QStringLiteral("received"));
    const QString readRow =
        QStringLiteral("stty -icanon -echo; : > %1; head -c %2 > %3").arg(ready).arg(row.size()).arg(received);
    const struct {
        const char* name;
        QString program;
        QStringList arguments;
    } terminals[] = {
        {"xterm", QStringLiteral("xterm"), {QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"), readRow}},
        {"a VTE terminal",
         QStringLiteral("xfce4-terminal"),
         {QStringLiteral("--disable-server"), QStringLiteral("-x"), QStringLiteral("sh"), QStringLiteral("-c"),
          readRow}},
    };
    for (const auto& terminal : terminals) {
        QFile::remove(ready);
        QFile::remove(received);
        Receiver receiver(terminal.program, terminal.arguments);
        ASSERT_TRUE(receiver.process.waitForStarted()) << terminal.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ready); }, 10000)) << terminal.name;
        ASSERT_TRUE(pickAndPasteInto(receiver.process.processId())) << terminal.name;
        const auto arrived = [&] {
            QFile file(received);
            return file.open(QIODevice::ReadOnly) && file.readAll() == row;
        };
        EXPECT_TRUE(QTest::qWaitFor(arrived, 10000)) << terminal.name;
    }

    // The field's text, selected, becomes the primary selection: that tells what it holds.
    Receiver field(QStringLiteral("yad"), {QStringLiteral("--entry")});
    ASSERT_TRUE(field.process.waitForStarted());
    ASSERT_TRUE(focusWindowOf(field.process.processId()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto fieldHolds = [&](const QString& text, const QStringList& keys) {
        return [&, text, keys] {
            typeKeys(keys + QStringList{QStringLiteral("ctrl+a")});
            return !clipboard->ownsSelection() && clipboard->text(QClipboard::Selection) == text;
        };
    };
    // Typing reaches the field once it is ready; then it is emptied for the paste.
    ASSERT_TRUE(QTest::qWaitFor(fieldHolds("x", {QStringLiteral("ctrl+a"), QStringLiteral("x")}), 10000));
    typeKeys({QStringLiteral("BackSpace")});
    ASSERT_TRUE(pickAndPasteInto(field.process.processId()));
    EXPECT_TRUE(QTest::qWaitFor(fieldHolds(QString::fromUtf8(row), {}), 10000))
        << clipboard->text(QClipboard::Selection).toStdString();
}
