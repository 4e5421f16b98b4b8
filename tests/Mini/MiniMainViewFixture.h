/*
 * Builds the real controller and view model on sources and services whose answers are members of
 * the fixture. A test writes those members to steer the view, and reads the counters and lists
 * that the callbacks fill to see what the view asked for. SetUp constructs the controller from
 * sources() and services() and shows its view, so members read at construction must be set in
 * their initialisers. Most callbacks read the members when called, so later changes also take
 * effect. The callbacks capture the fixture, so the controller has to go before the fixture does.
 */
#pragma once
// A mini window main view on a private state: the view model's sources, the
// rows' services and the view's services are fakes the test controls (the
// rows' popovers and the application menu are the application's); the view is
// shown offscreen.
#include <gtest/gtest.h>

#include <QTest>

#include "MenuBar/MainMenuItems.h"
#include "Mini/FakeMiniSources.h"
#include "Mini/MiniMainViewController.h"
#include "Mini/MiniRowList.h"
#include "Mini/MiniRowTableModel.h"
#include "Popover/PopoverServices.h"
#include "UI/VxTableView.h"
#include "Util/NotificationCenter.h"
#include "Util/Rx/Subject.h"
#include "Util/UserDefaults.h"
#include "Util/VxAppNotifications.h"
#include "support/TimerWaits.h"

class MiniMainViewTest : public testing::Test {
  public:
    void SetUp() override {
        // The default center is shared by the whole process and this callback captures the
        // fixture, so TearDown has to remove it by its token.
        clickToken = NotificationCenter::defaultCenter().addObserver(
            VxAppNotification::miniWinClicked, [this](const Notification& note) {
                clicks.append({note.userInfo.value(VxAppNotification::miniWinKeyPluginID).toString(),
                               note.userInfo.value(VxAppNotification::miniWinKeyUniqueID).toString()});
            });
        controller = std::make_unique<MiniMainViewController>(sources(), services());
        QWidget* view = controller->view();
        view->show();
        // A failed ASSERT in SetUp keeps the test body from running, so no test acts on a view
        // that was never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    }

    void TearDown() override {
        // The controller goes first, while the members its callbacks refer to still exist and the
        // clicks are still being recorded.
        controller.reset();
        NotificationCenter::defaultCenter().removeObserver(clickToken);
    }

    MiniMainViewModel::Sources sources() {
        return {
            items.asObservable(),
            [this] { return items.value(); },
            [this](const QString& identifier, qint64 index) {
                // The request is recorded even when moveAnswer is false, so a test can tell a
                // refused move from one never asked for.
                moves.append({identifier, index});
                return moveAnswer;
            },
            apps.asObservable(),
            [this](const QString&) {
                // Publishing the stored results again plays the search's answer, whatever the text
                // was. While the flag is false, a typed text stays unanswered until the test calls
                // apps.accept itself.
                if (answersSearches) apps.accept(apps.value());
            },
            [this](const MDSearchItem& item) { return appIcons.value(item.bundleID.value_or(QString())); },
            rx::Observable<std::optional<Decimal>>::just(std::nullopt),
            [](const QString&) {},
            history.asObservable(),
            rx::Observable<QStringList>::just({}),
            [] { return SearchEngine::google; },
            rowServices.services(),
            [this] { ++hides; },
            notifications,
            UserDefaults::standard(),
        };
    }

    MiniMainViewController::Services services() {
        return {
            [this] { return clipboard; },
            [this](int minutes) { cleared.append(minutes); },
            history.asObservable(),
            [this](const QString&) { return reloads->asObservable(); },
            [this] { ++inputSourceSwitches; },
            [this] { ++inputSourceRestores; },
            [] {},
            [this] { return now; },
            [this](const QString& identifier) -> std::optional<SurfaceData::PopOver> {
                // Absence is reported as nullopt, so a stored but default PopOver still counts as
                // content.
                if (!popovers.contains(identifier)) return std::nullopt;
                return popovers.value(identifier);
            },
            PopoverServices::live(),
            [](QObject* parent) { return mainMenuItems(MenuServices::live(), parent); },
            [this] { return heldPasteHistoryKey; },
            {[this] { return settingsHintShown; },
             [this] {
                 // Clears the flag that the first callback reads, so the hint counts as shown only
                 // until it is taken back.
                 settingsHintShown = false;
                 return true;
             }},
            notifications,
        };
    }

    MiniMainViewModel& model() { return controller->viewModel(); }

    // Rows put straight on screen, as a list builder would publish them.
    QList<MiniMainViewCellModelPtr> showRows(const QList<MiniMainViewCellModelPtr>& rows) {
        model().cellModels.accept(rows);
        // Runs the timers due within the row list's reload cushion, so that a delayed reload is
        // over before the test looks at the table.
        EXPECT_TRUE(passTimersDueWithin(MiniRowList::kReloadCushionMs));
        return rows;
    }

    MiniMainViewCellModelPtr pluginRow(const QString& identifier, const QString& uniqueID, qint64 index = 0) {
        return std::make_shared<MiniMainViewCellModel>(identifier, uniqueID, index, Category::fav,
                                                       rowServices.services());
    }
    MiniMainViewCellModelPtr footerRow() {
        return std::make_shared<MiniMainViewCellModel>(
            MiniMainViewCellModel::kFavFooterIdentifier, MiniMainViewCellModel::kFavFooterUniqueID,
            MiniMainViewCellModel::kFavFooterIndex, Category::fav, rowServices.services());
    }

    // The tab state, as after hovering the settings button with nothing typed.
    void enterTabState() { model().inputViewIsActivated.accept(false); }

    // Moves only the time the view is told; no timer fires because of it. For example, 1500 puts
    // now one and a half seconds later.
    void advanceClock(qint64 ms) { now = now.addMSecs(ms); }

    FakeRowServices rowServices;  // what the rows act on and read
    int hides = 0;
    std::optional<PasteHistoryHotKey> heldPasteHistoryKey;  // none: the desktop holds no key for the application
    bool settingsHintShown = false;
    rx::Relay<QList<SurfaceData::MiniWinData>> items;
    // The application search: its results, answered for every text once `answersSearches`, and their icons.
    rx::Relay<std::vector<MDSearchItem>> apps;
    bool answersSearches = false;
    QHash<QString, QImage> appIcons;  // by bundle identifier
    rx::Relay<QList<WPasteboard>> history;
    // Looked up at each reload request, so a subject put here later serves the requests that
    // follow.
    std::shared_ptr<rx::Subject<rx::Unit>> reloads = std::make_shared<rx::Subject<rx::Unit>>();
    QList<std::pair<QString, qint64>> moves;
    bool moveAnswer = true;
    std::optional<QString> clipboard;
    QList<int> cleared;
    int inputSourceSwitches = 0;
    int inputSourceRestores = 0;
    // A fixed start in UTC keeps the results independent of the machine's clock and time zone.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    QList<std::pair<QString, QString>> clicks;
    QHash<QString, SurfaceData::PopOver> popovers;  // the plugins' popover content
    NotificationCenter& notifications = NotificationCenter::defaultCenter();
    NotificationCenter::Token clickToken = 0;
    // Declared last, so it is destroyed before the members its callbacks use even if TearDown did
    // not reset it.
    std::unique_ptr<MiniMainViewController> controller;
};
