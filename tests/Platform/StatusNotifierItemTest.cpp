/*
 * Runs StatusNotifierItem against a test watcher on a private D-Bus daemon and checks what a panel
 * would see of it. The fixture puts three parties on that bus: the watcher, the item, and a
 * separate connection that calls the item's properties directly. A test shows an item with
 * setVisible(true) and waits until the watcher lists its service name before it reads properties
 * or counts signals. Most waits run the main thread's event loop, while answer() blocks that
 * thread on purpose, to show that property reads do not depend on it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "Platform/StatusNotifierItem.h"
#include "support/PrivateBus.h"
#include "support/TestStatusNotifierWatcher.h"

namespace {

constexpr int kWaitMs = 5000;

class StatusNotifierItemTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps GoogleTest from running the test body, so no test goes on without
    // a daemon or a started watcher.
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(watcher->start());
    }

    // Compares the whole list, so an extra item runs into the timeout just as a missing one does.
    // An empty list waits until the panel shows nothing.
    bool waitForItems(const QStringList& expected) {
        return QTest::qWaitFor([&] { return watcher->items() == expected; }, kWaitMs);
    }

    // A call on the item's properties as a panel sends it, from a connection of its own.
    QDBusPendingCall callProperties(const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(item.serviceName(), sni::kItemPath,
                                                           QStringLiteral("org.freedesktop.DBus.Properties"), method);
        call.setArguments(arguments);
        // Returns before the answer is there, so a test can have several calls under way at once.
        // Each has kWaitMs of its own.
        return panel.asyncCall(call, kWaitMs);
    }
    // Waits for the answer without running the main thread; the property's value.
    static QVariant answer(QDBusPendingCall read) {
        // This blocks without handling the thread's events, so an item that needed the main thread
        // to answer would let the call time out. A failed call carries no QDBusVariant, and the
        // result is then an invalid QVariant, which fails the caller's comparison.
        read.waitForFinished();
        return read.reply().arguments().value(0).value<QDBusVariant>().variant();
    }
    // The values are fixed, so a second call sets what is already there and must count as no
    // change.
    void showWeather() {
        item.setTitle(QStringLiteral("Weather"));
        item.setLabel(QStringLiteral("21°"));
        item.setToolTip(QStringLiteral("21°"), QStringLiteral("Sunny"));
    }
    // The change signals the panel has seen, by name, once `last` is among them.
    QStringList signalsUntil(QSignalSpy& changes, const QString& last) {
        // The names are collected afresh at each poll, because the predicate goes over the whole
        // spy every time. Argument 1 of a recorded change is the signal's name.
        QStringList names;
        const auto seen = [&] {
            names.clear();
            for (const QList<QVariant>& change : changes) names << change.at(1).toString();
            return names.contains(last);
        };
        EXPECT_TRUE(QTest::qWaitFor(seen, kWaitMs)) << last.toStdString();
        // Emptied so that the next call reports later changes only. A signal that comes after
        // `last` is not in this result but in the next one.
        changes.clear();
        return names;
    }

    // The order of these members matters. The bus comes first because the other three need its
    // address to be built, and it is destroyed last, after everything connected to it.
    PrivateBus bus;
    std::unique_ptr<TestStatusNotifierWatcher> watcher = std::make_unique<TestStatusNotifierWatcher>(bus.address());
    StatusNotifierItem item{QStringLiteral("app.tavo.plugin.weather"), bus.address()};
    // The address makes the connection name differ from bus to bus. Qt hands back an existing
    // connection when a name is already in use, which would leave a later test talking to an
    // earlier test's bus.
    QDBusConnection panel = QDBusConnection::connectToBus(bus.address(), QStringLiteral("panel ") + bus.address());
};

QImage filled(QRgb colour) {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(StatusNotifierPixmapTest, ConvertsImagesToBigEndianArgb) {
    EXPECT_TRUE(sni::pixmapsFromImages({QImage()}).isEmpty());

    // RGB32 has no alpha of its own, so the pixel must come out opaque: the bytes are alpha, red,
    // green, blue, or FF 01 02 03.
    QImage opaque(1, 1, QImage::Format_RGB32);
    opaque.setPixel(0, 0, qRgb(0x01, 0x02, 0x03));
    const sni::Pixmaps pixmaps = sni::pixmapsFromImages({opaque, QImage(), QImage(2, 2, QImage::Format_ARGB32)});
    ASSERT_EQ(pixmaps.size(), 2) << "one pixmap per size, none for a null image";
    EXPECT_EQ(pixmaps.first().bytes, QByteArray("\xFF\x01\x02\x03", 4));
    EXPECT_EQ(pixmaps.last().width, 2);
}

TEST_F(StatusNotifierItemTest, RegistersAndExportsItsProperties) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0x80112233);
    image.setPixel(1, 0, 0xFF445566);
    // The list holds the sides the picture is offered in, and the function gives the image for one
    // of them. This one ignores the side and returns 2 by 1 pixels, so a mix-up of width and
    // height would show.
    item.setPicture({{2}, [&](int) { return image; }});
    item.setTitle(QStringLiteral("Weather"));
    item.setLabel(QStringLiteral("21°"));
    item.setToolTip(QStringLiteral("21°"), QStringLiteral("Sunny"));
    item.setVisible(true);

    // %1 becomes this process's id. Items of one process share that part, so the number at the end
    // has to tell them apart.
    const QRegularExpression name(
        QStringLiteral("^org\\.kde\\.StatusNotifierItem-%1-\\d+$").arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(name.match(item.serviceName()).hasMatch()) << item.serviceName().toStdString();
    ASSERT_TRUE(waitForItems({item.serviceName()}));

    const std::vector<std::pair<QString, QVariant>> expected{
        {"Category", "ApplicationStatus"},
        {"Id", "app.tavo.plugin.weather"},
        {"Title", "Weather"},
        {"Status", "Active"},
        {"XAyatanaLabel", "21°"},
        {"ItemIsMenu", false},
    };
    for (const auto& [property, value] : expected) {
        EXPECT_EQ(watcher->itemProperty(item.serviceName(), property), value) << property.toStdString();
    }
    // The menu is sent as an object path and not as a string, so it is unpacked here instead of
    // being compared in the table above.
    EXPECT_EQ(watcher->itemProperty(item.serviceName(), "Menu").value<QDBusObjectPath>().path(), "/NO_DBUSMENU");

    const sni::Pixmaps pixmaps = watcher->iconPixmap(item.serviceName());
    ASSERT_EQ(pixmaps.size(), 1);
    EXPECT_EQ(pixmaps.first().width, 2);
    EXPECT_EQ(pixmaps.first().height, 1);
    // Two pixels of four bytes, left to right: 0x80112233 becomes 80 11 22 33. The colours stay as
    // they were set and are not multiplied by the half-transparent alpha.
    EXPECT_EQ(pixmaps.first().bytes, QByteArray("\x80\x11\x22\x33\xFF\x44\x55\x66", 8));
}

TEST_F(StatusNotifierItemTest, EachItemRegistersUnderItsOwnName) {
    StatusNotifierItem second(QStringLiteral("app.tavo.plugin.clock"), bus.address());
    item.setVisible(true);
    second.setVisible(true);
    EXPECT_NE(item.serviceName(), second.serviceName());
    // Only the number of items is waited for, so the order in which the two register does not
    // matter.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->items().size() == 2; }, kWaitMs));
    EXPECT_EQ(watcher->itemProperty(second.serviceName(), "Id"), "app.tavo.plugin.clock");
}

TEST_F(StatusNotifierItemTest, LabelChangeIsSignalledToThePanel) {
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));
    QSignalSpy changes(watcher.get(), &TestStatusNotifierWatcher::labelChanged);

    item.setLabel(QStringLiteral("42%"));

    ASSERT_TRUE(changes.wait(kWaitMs));
    EXPECT_EQ(changes.first().at(0).toString(), item.serviceName());
    EXPECT_EQ(changes.first().at(1).toString(), "42%");
}

TEST_F(StatusNotifierItemTest, ClicksReachTheOwnerWithTheScreenPoint) {
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));
    QSignalSpy activated(&item, &StatusItemHost::activated);
    QSignalSpy menu(&item, &StatusItemHost::contextMenuRequested);
    QList<QThread*> threads;
    // Connected without a receiver object, a lambda runs on the thread that emits the signal. The
    // list therefore shows where the item emits, not where a queued call would end up.
    const auto recordThread = [&] { threads << QThread::currentThread(); };
    QObject::connect(&item, &StatusItemHost::activated, recordThread);
    QObject::connect(&item, &StatusItemHost::contextMenuRequested, recordThread);

    watcher->activate(item.serviceName(), QPoint(640, 12));
    watcher->contextMenu(item.serviceName(), QPoint(700, 20));

    // There is no wait before this check: the signals must have been emitted by the time
    // activate() and contextMenu() return.
    ASSERT_EQ(activated.size(), 1) << "told before the panel's call is answered";
    EXPECT_EQ(activated.first().at(0).toPoint(), QPoint(640, 12));
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu.first().at(0).toPoint(), QPoint(700, 20));
    EXPECT_EQ(threads, QList<QThread*>({qApp->thread(), qApp->thread()}));
}

// The panel reads back each change while the main thread is held up: the reads
// are answered on the bus's thread, with the values the signals announced.
TEST_F(StatusNotifierItemTest, ReadsAreAnsweredWithoutTheMainThread) {
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));
    QSignalSpy changes(watcher.get(), &TestStatusNotifierWatcher::itemChanged);

    showWeather();
    item.setPicture({{1}, [](int) { return filled(0xFF102030); }});
    // The signals of showWeather() must have come by the time NewIcon does, as the picture was set
    // after them.
    QStringList seen = signalsUntil(changes, "NewIcon");
    // Sorting leaves the order of arrival out of the comparison, but a signal sent twice would
    // still fail it.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"NewIcon", "NewTitle", "NewToolTip", "XAyatanaNewLabel"}));

    // Sent first and collected last, so that it is still open while the single reads below are
    // made and answered.
    QDBusPendingCall all = callProperties("GetAll", {sni::kItemInterface});
    EXPECT_EQ(answer(callProperties("Get", {sni::kItemInterface, "Title"})).toString(), "Weather");
    EXPECT_EQ(answer(callProperties("Get", {sni::kItemInterface, "XAyatanaLabel"})).toString(), "21°");
    EXPECT_EQ(qdbus_cast<sni::ToolTip>(answer(callProperties("Get", {sni::kItemInterface, "ToolTip"}))).description,
              "Sunny");
    // The interface name is left empty here: the property must then be found by its own name
    // alone.
    const sni::Pixmaps pixmaps = qdbus_cast<sni::Pixmaps>(answer(callProperties("Get", {QString(), "IconPixmap"})));
    ASSERT_EQ(pixmaps.size(), 1);
    EXPECT_EQ(pixmaps.first().bytes, QByteArray("\xFF\x10\x20\x30", 4));
    all.waitForFinished();
    const QVariantMap values = qdbus_cast<QVariantMap>(all.reply().arguments().value(0));
    EXPECT_EQ(values.value("Title").toString(), "Weather");
    EXPECT_EQ(values.value("XAyatanaLabel").toString(), "21°");

    // A second round with a single change: one signal, and the very next read already gives the
    // new value.
    item.setLabel(QStringLiteral("22°"));
    EXPECT_EQ(signalsUntil(changes, "XAyatanaNewLabel"), QStringList({"XAyatanaNewLabel"}));
    EXPECT_EQ(answer(callProperties("Get", {sni::kItemInterface, "XAyatanaLabel"})).toString(), "22°");
}

TEST_F(StatusNotifierItemTest, UnchangedPropertiesSendNoSignal) {
    showWeather();
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));
    QSignalSpy changes(watcher.get(), &TestStatusNotifierWatcher::itemChanged);

    // Title, label and tooltip repeat what was set before the item was shown, and only the
    // description then changes. A needless signal for the title or the label would be listed
    // beside NewToolTip.
    showWeather();
    item.setToolTip(QStringLiteral("21°"), QStringLiteral("Cloudy"));

    EXPECT_EQ(signalsUntil(changes, "NewToolTip"), QStringList({"NewToolTip"}));
}

// Every property the introspection lists is answered, and none it leaves out;
// what cannot be answered is an error of the kind the protocol names.
TEST_F(StatusNotifierItemTest, PropertiesMatchTheIntrospectionAndRefuseWhatIsNotThere) {
    // An item without a label offers no label properties, so one is set to have them among the
    // properties compared.
    item.setLabel(QStringLiteral("21°"));
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));

    // BlockWithGui keeps the event loop running during the call, unlike waitForFinished() further
    // down, so an answer that needs the main thread can still come.
    const QDBusMessage introspection =
        panel.call(QDBusMessage::createMethodCall(item.serviceName(), sni::kItemPath,
                                                  QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                  QStringLiteral("Introspect")),
                   QDBus::BlockWithGui);
    const QString xml = introspection.arguments().value(0).toString();
    ASSERT_TRUE(xml.contains(QStringLiteral("<interface name=\"org.kde.StatusNotifierItem\">"))) << xml.toStdString();
    QStringList listed;
    const QRegularExpression property(QStringLiteral("<property name=\"(\\w+)\""));
    for (const QRegularExpressionMatch& match : property.globalMatch(xml)) listed << match.captured(1);
    QDBusPendingCall all = callProperties("GetAll", {QString()});
    all.waitForFinished();
    const QStringList answered = qdbus_cast<QVariantMap>(all.reply().arguments().value(0)).keys();
    // A QVariantMap gives its keys in sorted order, so the names from the XML are sorted as well
    // before the two lists are compared.
    listed.sort();
    EXPECT_EQ(answered, listed);

    // Each row is wrong in one respect only. Title exists, so the second row is refused for its
    // interface alone, and the last row for writing, not for an unknown name.
    const struct {
        const char* method;
        QVariantList arguments;
        QDBusError::ErrorType error;
    } refused[] = {
        {"Get", {sni::kItemInterface, "Colour"}, QDBusError::UnknownProperty},
        {"Get", {"org.kde.Other", "Title"}, QDBusError::UnknownInterface},
        {"GetAll", {"org.kde.Other"}, QDBusError::UnknownInterface},
        {"Set",
         {sni::kItemInterface, "Title", QVariant::fromValue(QDBusVariant("Other"))},
         QDBusError::PropertyReadOnly},
    };
    for (const auto& call : refused) {
        QDBusPendingCall reply = callProperties(call.method, call.arguments);
        reply.waitForFinished();
        EXPECT_EQ(reply.error().type(), call.error) << call.method << " " << reply.error().message().toStdString();
    }
}

// Panels that show no pixels from the bus load the picture by name: the path of a
// file of the picture at the usual panel size, under a new name for each picture,
// in the item's icon folder, which is the user's alone.
TEST_F(StatusNotifierItemTest, PictureIsAlsoOfferedByNameAsAPrivateFile) {
    // Each image is a square of the side asked for, in one colour. The file's size then tells
    // which of the three sides was written, and its first pixel tells which picture it came from.
    const auto picture = [](QRgb colour) {
        return StatusItemPicture{{16, 22, 32}, [colour](int side) {
                                     QImage image(side, side, QImage::Format_ARGB32);
                                     image.fill(colour);
                                     return image;
                                 }};
    };
    // Polls the icon name until there is one that differs from `before`. With an empty `before`
    // the first name will do. After a timeout the expectation fails and the last name read is
    // returned.
    const auto nameAfter = [&](const QString& before) {
        QString name;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                name = watcher->itemProperty(item.serviceName(), "IconName").toString();
                return !name.isEmpty() && name != before;
            },
            kWaitMs));
        return name;
    };
    item.setPicture(picture(0xFF102030));
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));

    const QString folder = watcher->itemProperty(item.serviceName(), "IconThemePath").toString();
    ASSERT_FALSE(folder.isEmpty());
    // Qt reports the rights of the file's owner and of the current user as separate bits, so both
    // sets are masked out. What remains is group and others: mode 0700 leaves nothing, while 0750
    // would leave the group's read and execute bits.
    EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser |
                                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::Permissions())
        << "the user's alone";
    const QString first = nameAfter({});
    EXPECT_EQ(QFileInfo(first).dir(), QDir(folder));
    const QImage written(first);
    EXPECT_EQ(written.size(), QSize(22, 22));
    EXPECT_EQ(written.pixel(0, 0), 0xFF102030);

    // The first picture's signal reached the bus before its name was read back, but may wait
    // in this thread's queue still: it is not the next picture's.
    QCoreApplication::processEvents();
    QSignalSpy changes(watcher.get(), &TestStatusNotifierWatcher::itemChanged);
    item.setPicture(picture(0xFF405060));
    EXPECT_EQ(signalsUntil(changes, "NewIcon"), QStringList({"NewIcon"})) << "one signal for pixels and name";
    const QString second = watcher->itemProperty(item.serviceName(), "IconName").toString();
    EXPECT_NE(second, first) << "the signal comes with the new name";
    EXPECT_EQ(QImage(second).pixel(0, 0), 0xFF405060);
    EXPECT_TRUE(QFile::exists(first)) << "kept for a panel still loading it";

    // A replaced file outlives one further picture. With the third one set, the first file must be
    // gone while the second, just replaced, is still there.
    item.setPicture(picture(0xFF708090));
    // Called only to wait: once the third picture's name can be read, the first file must already
    // have been deleted.
    nameAfter(second);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));

    const auto files = [&] { return QDir(folder).entryList(QDir::Files); };
    const QStringList before = files();
    {
        // Both items write to the same folder, so the other's picture adds one file to the count.
        // When the other item is destroyed at the end of the block, the listing must be exactly
        // what it was, with this item's files untouched.
        StatusNotifierItem other(QStringLiteral("app.tavo.plugin.clock"), bus.address());
        other.setPicture(picture(0xFF000000));
        other.setVisible(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return files().size() == before.size() + 1; }, kWaitMs));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return files() == before; }, kWaitMs)) << "an item's files go with it";
}

// MATE's panel shows an offered label in place of the item's picture, even an empty
// one: a label is offered only while there is one, and never there.
TEST_F(StatusNotifierItemTest, LabelsAreOfferedOnlyWhereAndWhileThereIsOne) {
    // True only if both label properties are among the answers. A failed call gives an empty map,
    // which the expectation catches, so it cannot pass for an item that offers no label.
    const auto offered = [&](const StatusNotifierItem& shown) {
        QDBusMessage call = QDBusMessage::createMethodCall(shown.serviceName(), sni::kItemPath,
                                                           QStringLiteral("org.freedesktop.DBus.Properties"), "GetAll");
        call << sni::kItemInterface;
        const QVariantMap all = qdbus_cast<QVariantMap>(panel.call(call).arguments().value(0));
        EXPECT_FALSE(all.isEmpty());
        return all.contains("XAyatanaLabel") && all.contains("XAyatanaLabelGuide");
    };
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));
    EXPECT_FALSE(offered(item));
    item.setLabel(QStringLiteral("42%"));
    EXPECT_TRUE(offered(item));
    item.setLabel(QString());
    EXPECT_FALSE(offered(item));

    // The variable says MATE only while the item is constructed and is set back before the label
    // is given, so the item has to decide at construction whether it offers labels.
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "MATE");
    StatusNotifierItem onMate(QStringLiteral("app.tavo.plugin.clock"), bus.address());
    qputenv("XDG_CURRENT_DESKTOP", desktop);
    onMate.setLabel(QStringLiteral("42%"));
    onMate.setVisible(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->items().contains(onMate.serviceName()); }, kWaitMs));
    EXPECT_FALSE(offered(onMate));
}

TEST_F(StatusNotifierItemTest, RegistersAgainWhenThePanelComesBack) {
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));

    // The old watcher is destroyed before the new one is made. A plain assignment would build the
    // new one while the old still existed, and the panel would never have been away.
    watcher.reset();
    watcher = std::make_unique<TestStatusNotifierWatcher>(bus.address());
    ASSERT_TRUE(watcher->start());

    // Nothing is called on the item in between: it has to notice the new watcher and register by
    // itself.
    EXPECT_TRUE(waitForItems({item.serviceName()}));
}

// The item's connection is made, and its name granted, after the owner's calls: the panel
// ends with what was asked last, and an item hidden or gone leaves no name on the bus.
TEST_F(StatusNotifierItemTest, QuickChangesEndAsLastAsked) {
    const struct {
        const char* name;
        bool listedFirst;  // the changes come once the item is on the panel: name requests cross them
        std::vector<bool> visibility;
        bool gone;  // the item is destroyed right after
    } cases[] = {
        {"shown then hidden", false, {true, false}, false},
        {"shown, hidden, shown", false, {true, false, true}, false},
        {"shown then gone", false, {true}, true},
        {"listed, then hidden, shown, hidden", true, {false, true, false}, false},
        {"listed, then hidden and shown", true, {false, true}, false},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(change.name);
        auto quick = std::make_unique<StatusNotifierItem>(QStringLiteral("app.tavo.plugin.clock"), bus.address());
        // Kept aside because the item may be destroyed before the checks below need its name.
        const QString name = quick->serviceName();
        if (change.listedFirst) {
            quick->setVisible(true);
            ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->items().contains(name); }, kWaitMs));
        }
        // The calls follow each other without a wait, so a later one can come while the bus work
        // of an earlier one is still open.
        for (const bool visible : change.visibility) quick->setVisible(visible);
        if (change.gone) quick.reset();
        // Connections are made in turn, so the quick one's outcome is in once a later item shows.
        StatusNotifierItem later(QStringLiteral("app.tavo.plugin.later"), bus.address());
        later.setVisible(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher->items().contains(later.serviceName()); }, kWaitMs));
        // The last call decides, unless the item is gone. True, false, true must end as shown, and
        // false, true, false as hidden, both in the watcher's list and as a name on the bus.
        const bool shown = !change.gone && change.visibility.back();
        EXPECT_EQ(watcher->items().contains(name), shown);
        EXPECT_EQ(panel.interface()->isServiceRegistered(name).value(), shown);
        // The item's connection is registered with Qt under its service name. Hiding gives up the
        // name on the bus but keeps the connection open; only destroying the item closes it.
        EXPECT_EQ(QDBusConnection(name).isConnected(), !change.gone);
    }
}

TEST_F(StatusNotifierItemTest, HiddenItemLeavesThePanel) {
    item.setVisible(true);
    ASSERT_TRUE(waitForItems({item.serviceName()}));

    item.setVisible(false);
    // The item's own state changes at once. The panel's list follows over the bus, so it has to be
    // waited for.
    EXPECT_FALSE(item.isVisible());
    EXPECT_TRUE(waitForItems({}));

    item.setVisible(true);
    EXPECT_TRUE(waitForItems({item.serviceName()}));
}

}  // namespace
