#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <QtEndian>
#include <atomic>
#include <cstdlib>

#include "Platform/AppearanceMonitor.h"
#include "Platform/XSettings.h"
#include "Platform/XcbAtoms.h"
#include "support/FakeBusService.h"
#include "support/PrivateBus.h"
#include "support/XvfbTestRun.h"

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");

// An integer, a colour and the theme's name, in XSETTINGS' layout and the given byte order.
QByteArray xsettingsBytes(const QString& themeName, bool bigEndian = false) {
    QByteArray bytes;
    const auto card32 = [&](quint32 value) {
        char at[4];
        bigEndian ? qToBigEndian(value, at) : qToLittleEndian(value, at);
        bytes.append(at, 4);
    };
    const auto name = [&](quint8 kind, const QByteArray& text) {
        char length[2];
        bigEndian ? qToBigEndian(quint16(text.size()), length) : qToLittleEndian(quint16(text.size()), length);
        bytes.append(char(kind)).append('\0').append(length, 2).append(text);
        bytes.append((4 - text.size() % 4) % 4, '\0');
        card32(0);  // last-change serial
    };
    bytes.append(char(bigEndian ? 1 : 0)).append(3, '\0');
    card32(7);  // serial
    card32(3);
    name(0, "Xft/DPI");
    card32(98304);
    name(2, "Gtk/ColorScheme");  // a colour: four 16-bit channels
    bytes.append(8, '\x7f');
    const QByteArray theme = themeName.toUtf8();
    name(1, "Net/ThemeName");
    card32(theme.size());
    bytes.append(theme).append((4 - theme.size() % 4) % 4, '\0');
    return bytes;
}

// A desktop's settings daemon on a connection of its own: owns the screen's XSETTINGS
// selection and publishes the theme's name on its window.
class FakeXSettingsManager {
  public:
    FakeXSettingsManager() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        root_ = screen->root;
        settings_ = atomNamed(connection_, "_XSETTINGS_SETTINGS");
    }
    ~FakeXSettingsManager() { xcb_disconnect(connection_); }

    void publish(const QString& themeName) {
        const QByteArray bytes = xsettingsBytes(themeName);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, settings_, settings_, 8, bytes.size(),
                            bytes.constData());
        sync();
    }
    // Takes the selection and tells the root window's listeners, as a starting daemon does.
    void takeOver() {
        const xcb_atom_t selection = atomNamed(connection_, "_XSETTINGS_S0");
        xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t announcement{};
        announcement.response_type = XCB_CLIENT_MESSAGE;
        announcement.format = 32;
        announcement.window = root_;
        announcement.type = atomNamed(connection_, "MANAGER");
        announcement.data.data32[0] = XCB_CURRENT_TIME;
        announcement.data.data32[1] = selection;
        announcement.data.data32[2] = window_;
        xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&announcement));
        sync();
    }
    void quit() {
        xcb_destroy_window(connection_, window_);
        sync();
    }

  private:
    // Returns once the server has carried out every request sent: it serves its clients in no
    // set order, so a flushed change could still be read as it was by the monitor's connection.
    void sync() { free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_window_t root_;
    xcb_atom_t settings_;
};

// The settings portal with a colour-scheme value. It answers on a thread of its own, as
// the monitor waits for the answer on the test's thread.
class FakeSettingsPortal : public FakeBusService {
  public:
    FakeSettingsPortal(const QString& address, uint scheme)
        : FakeBusService(address, kPortalService, kPortalPath), scheme_(scheme) {
        moveToThread(&thread_);
        thread_.start();
    }
    ~FakeSettingsPortal() override {
        thread_.quit();
        thread_.wait();
    }

    // The value read from now on, announcing nothing.
    void setScheme(uint scheme) { scheme_ = scheme; }
    // On the portal's thread, as its answers: a real portal sends its answers and signals in
    // the order it made them, and an answer read before a change must not follow its signal.
    void change(uint scheme) {
        QMetaObject::invokeMethod(
            this,
            [this, scheme] {
                scheme_ = scheme;
                emitSignal(kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"),
                           {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                            QVariant::fromValue(QDBusVariant(scheme))});
            },
            Qt::BlockingQueuedConnection);
    }

  protected:
    std::optional<QVariantList> handle(const QDBusMessage& message) override {
        if (message.member() != QStringLiteral("ReadOne")) return std::nullopt;
        return QVariantList{QVariant::fromValue(QDBusVariant(scheme_.load()))};
    }

  private:
    std::atomic<uint> scheme_;
    QThread thread_;
};

// A connection of the test's own to the private bus, as the application has to its session bus.
struct BusConnection {
    explicit BusConnection(const QString& address)
        : name(QUuid::createUuid().toString()), bus(QDBusConnection::connectToBus(address, name)) {}
    ~BusConnection() { QDBusConnection::disconnectFromBus(name); }
    QString name;
    QDBusConnection bus;
};

QPalette paletteOfWindow(QColor window) { return QPalette(Qt::white, window); }

}  // namespace

TEST(AppearanceMonitor, ColorSchemeValuesAsThePortalSendsThem) {
    const QVariant dark = QVariant::fromValue(uint(1));
    const QVariant nestedLight = QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(2)))));
    const struct {
        QVariant value;
        std::optional<bool> expected;
    } cases[] = {
        {dark, true},
        {QVariant::fromValue(QDBusVariant(dark)), true},
        {nestedLight, false},
        {QVariant::fromValue(uint(0)), std::nullopt},  // no preference
        {QVariant::fromValue(uint(7)), std::nullopt},
        {QVariant(QStringLiteral("dark")), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(prefersDarkFromColorScheme(value), expected) << value.typeName();
    }
}

// A portal that starts after the application (both start at login) is read when it
// comes and followed from then on, whatever it first said.
TEST(AppearanceMonitor, FollowsAPortalThatStartsLater) {
    PrivateBus privateBus;
    ASSERT_FALSE(privateBus.address().isEmpty());
    for (const uint first : {0U, 1U}) {
        SCOPED_TRACE(first);
        BusConnection connection(privateBus.address());
        AppearanceMonitor monitor(connection.bus, nullptr);
        QSignalSpy changes(&monitor, &AppearanceMonitor::changed);
        ASSERT_FALSE(monitor.isDark()) << "no portal, no desktop theme";

        FakeSettingsPortal portal(privateBus.address(), first);
        if (first == 1) {
            ASSERT_TRUE(changes.wait()) << "the new portal's preference";
            EXPECT_TRUE(monitor.isDark());
        }
        for (const uint scheme : first == 0 ? QList<uint>{1, 0} : QList<uint>{0, 1, 0}) {
            // The portal's first answer and its change signal may both say the new scheme.
            portal.change(scheme);
            EXPECT_TRUE(QTest::qWaitFor([&] { return monitor.isDark() == (scheme == 1); }, 5000)) << "to " << scheme;
        }
    }
}

TEST(AppearanceMonitor, DarkThemeNames) {
    for (const char* dark : {"Adwaita-dark", "Arc-Dark", "Greybird-dark", "Mint-Y-Dark-Aqua"}) {
        EXPECT_TRUE(isDarkThemeName(QString::fromLatin1(dark))) << dark;
    }
    for (const char* light : {"Adwaita", "Greybird", "Arc", ""}) {
        EXPECT_FALSE(isDarkThemeName(QString::fromLatin1(light))) << light;
    }
}

TEST(XSettings, ReadsStringsAndIntegersInEitherByteOrderAndRefusesWhatIsCutShort) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const QByteArray bytes = xsettingsBytes(QStringLiteral("Adwaita-dark"), bigEndian);
        const auto settings = parseXSettings(bytes);
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(settings->value(QStringLiteral("Net/ThemeName")), QVariant(QStringLiteral("Adwaita-dark")));
        EXPECT_EQ(settings->value(QStringLiteral("Xft/DPI")), QVariant(98304));
        EXPECT_FALSE(settings->contains(QStringLiteral("Gtk/ColorScheme"))) << "colours are passed over";
        for (qsizetype size = 0; size < bytes.size(); ++size) {
            EXPECT_FALSE(parseXSettings(bytes.left(size)).has_value()) << "cut at " << size;
        }
    }
    QByteArray unknownKind = xsettingsBytes(QStringLiteral("Adwaita"));
    unknownKind[12] = 3;  // the first setting's kind
    EXPECT_FALSE(parseXSettings(unknownKind).has_value());
    QByteArray unknownOrder = xsettingsBytes(QStringLiteral("Adwaita"));
    unknownOrder[0] = 2;
    EXPECT_FALSE(parseXSettings(unknownOrder).has_value());
}

TEST(AppearanceMonitorX11, UnderXvfb) { runTestsUnderXvfb(QStringLiteral("AppearanceMonitorOnX11.*")); }

TEST(AppearanceMonitorOnX11, PortalPreferenceElseDesktopThemeNeverTheApplicationsPalette) {
    if (!onX11Platform()) GTEST_SKIP() << "needs X11; AppearanceMonitorX11.UnderXvfb runs it";
    PrivateBus privateBus;
    ASSERT_FALSE(privateBus.address().isEmpty());
    FakeXSettingsManager desktop;
    desktop.takeOver();
    const QPalette original = QGuiApplication::palette();
    std::optional<FakeSettingsPortal> settingsPortal(std::in_place, privateBus.address(), 0);
    struct Case {
        std::optional<uint> portal;  // nothing: no portal runs
        bool paletteDark;
        const char* theme;
        bool dark;
    };
    // The rows with a portal come first: the portal goes for the rest.
    const Case cases[] = {
        {1, false, "Adwaita", true},       {1, true, "Adwaita", true},       {1, false, "Adwaita-dark", true},
        {1, true, "Adwaita-dark", true},   {2, false, "Adwaita", false},     {2, true, "Adwaita", false},
        {2, false, "Adwaita-dark", false}, {2, true, "Adwaita-dark", false}, {0, false, "Adwaita", false},
        {0, true, "Adwaita", false},       {0, false, "Adwaita-dark", true}, {0, true, "Adwaita-dark", true},
        {{}, false, "Adwaita", false},     {{}, true, "Adwaita", false},     {{}, false, "Adwaita-dark", true},
        {{}, true, "Adwaita-dark", true},
    };
    for (const auto& [portal, paletteDark, theme, dark] : cases) {
        SCOPED_TRACE(QStringLiteral("portal %1, palette %2, theme %3")
                         .arg(portal ? QString::number(*portal) : QStringLiteral("none"),
                              paletteDark ? QStringLiteral("dark") : QStringLiteral("light"),
                              QString::fromLatin1(theme))
                         .toStdString());
        desktop.publish(QString::fromLatin1(theme));
        QGuiApplication::setPalette(paletteOfWindow(paletteDark ? QColor(0x20, 0x20, 0x20) : QColor(0xf0, 0xf0, 0xf0)));
        BusConnection connection(privateBus.address());
        if (portal) {
            settingsPortal->setScheme(*portal);
        } else if (settingsPortal) {
            settingsPortal.reset();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !connection.bus.interface()->isServiceRegistered(kPortalService); }));
        }
        const AppearanceMonitor monitor(connection.bus);
        EXPECT_EQ(monitor.isDark(), dark);
    }
    QGuiApplication::setPalette(original);
}

TEST(AppearanceMonitorOnX11, FollowsThePortalBackToTheDesktopThemeAndTheThemesChanges) {
    if (!onX11Platform()) GTEST_SKIP() << "needs X11; AppearanceMonitorX11.UnderXvfb runs it";
    PrivateBus privateBus;
    ASSERT_FALSE(privateBus.address().isEmpty());
    FakeXSettingsManager desktop;
    desktop.publish(QStringLiteral("Adwaita"));
    desktop.takeOver();
    FakeSettingsPortal portal(privateBus.address(), 1);
    BusConnection connection(privateBus.address());
    AppearanceMonitor monitor(connection.bus);
    QSignalSpy changes(&monitor, &AppearanceMonitor::changed);
    ASSERT_TRUE(monitor.isDark());
    // The application darkens its palette, as it does when it follows the desktop.
    const QPalette original = QGuiApplication::palette();
    QGuiApplication::setPalette(paletteOfWindow(QColor(0x20, 0x20, 0x20)));

    portal.change(0);  // what a desktop's Light writes
    ASSERT_TRUE(changes.wait());
    EXPECT_FALSE(monitor.isDark()) << "back to the desktop's light theme";

    desktop.publish(QStringLiteral("Adwaita-dark"));
    ASSERT_TRUE(changes.wait());
    EXPECT_TRUE(monitor.isDark());
    desktop.publish(QStringLiteral("Adwaita-dark"));  // the same kind of theme: no news
    desktop.quit();
    ASSERT_TRUE(changes.wait()) << "the settings daemon's end";
    EXPECT_FALSE(monitor.isDark()) << "no daemon, no dark theme";
    EXPECT_EQ(changes.count(), 3);

    FakeXSettingsManager restarted;
    restarted.publish(QStringLiteral("Arc-Dark"));
    restarted.takeOver();
    ASSERT_TRUE(changes.wait()) << "a new daemon";
    EXPECT_TRUE(monitor.isDark());

    portal.change(2);
    ASSERT_TRUE(changes.wait());
    EXPECT_FALSE(monitor.isDark()) << "a stated preference outweighs the theme";
    QGuiApplication::setPalette(original);
}
