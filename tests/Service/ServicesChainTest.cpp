/*
 * Starts the application's services through VxApp::setupServices, with a counting shell and ten
 * fake set-ups instead of real ones. Each test hands over the set-ups, lets the Qt event loop run
 * until an expected effect shows, then checks which set-ups were called, what was logged and what
 * the shell was asked to show. VxApp is shared by the tests, so the fixture installs its shell
 * before each one and takes it out afterwards.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "Service/VxApp.h"
#include "Util/Logger.h"
#include "Util/Path.h"
#include "support/LogCapture.h"
#include "support/SentEvents.h"

namespace {

class CountingShell : public VxAppShell {
  public:
    void showMiniWindow() override { ++shown; }
    void showAlert(AlertRequest request) override { alerts.append(request); }
    int shown = 0;
    QList<AlertRequest> alerts;
};

// Ten fake services that note when their set-up is called; one of them may fail,
// and the first delivers only later, as a real database set-up would.
struct FakeServices {
    std::vector<int> called;
    std::optional<size_t> failing;

    std::vector<ServiceSetup> setups() {
        std::vector<ServiceSetup> list;
        for (size_t index = 0; index < 10; ++index) {
            // The index is copied because the loop has moved on when the set-up runs. The captured
            // pointer means this object must outlive every call of its set-ups.
            list.push_back([this, index] {
                called.push_back(static_cast<int>(index));
                // An empty optional equals no index, so by default nothing fails. The call is
                // noted before this check, so a failing service still appears in the list: failing
                // = 3 leaves 0, 1, 2, 3.
                if (failing == index) return rx::Observable<bool>::error(VxError::db("No database"));
                if (index > 0) return rx::Observable<bool>::just(true);
                return rx::Observable<bool>::create([](rx::EmitterPtr<bool> emitter) {
                    // Delivery needs a turn of the event loop, so this service is still pending
                    // when setupServices returns. That gap lets a test see that the second one has
                    // not been started early.
                    QTimer::singleShot(10, [emitter] {
                        emitter->onNext(true);
                        emitter->onCompleted();
                    });
                    return rx::Disposable();
                });
            });
        }
        return list;
    }
};

class ServicesChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        VxApp::shared().installShell(&shell);
        addLogDestination(log, LogLevel::info);
    }
    // The shell is a member of the fixture, so the application must let go of it before the
    // fixture is destroyed.
    void TearDown() override { VxApp::shared().installShell(nullptr); }

    bool logged(const QString& text) {
        const auto lines = log->lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const CapturedLine& line) { return line.message == text; });
    }

    // Each event sent, as the reporting client queued it.
    std::vector<std::pair<QString, int>> sentEvents() {
        std::vector<std::pair<QString, int>> events;
        for (const QJsonValue& event : savedUsageEvents()) {
            events.emplace_back(event["name"].toString(), event["flag"].toInt());
        }
        return events;
    }

    CountingShell shell;
    std::shared_ptr<CapturingSink> log = std::make_shared<CapturingSink>();
    FakeServices services;
};

}  // namespace

TEST_F(ServicesChainTest, ServicesStartInOrderEachAfterThePreviousDelivered) {
    VxApp::shared().setupServices(false, services.setups());
    // The first service has not delivered yet, so the second is not started.
    EXPECT_EQ(services.called, std::vector<int>{0});
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.called.size() == 10; }, 2000));
    EXPECT_EQ(services.called, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(logged("All services intialized."));
    EXPECT_EQ(shell.shown, 1);
}

TEST_F(ServicesChainTest, LaunchAtLoginCompletesWithoutShowingTheMiniWindow) {
    VxApp::shared().setupServices(true, services.setups());
    // The completion line is awaited first, as a count of zero taken before the chain ended would
    // prove nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logged("All services intialized."); }, 2000));
    EXPECT_EQ(shell.shown, 0);
}

TEST_F(ServicesChainTest, FailingServiceStopsTheStartAndIsReportedAsCritical) {
    // Events saved earlier may still be in the list, so only the growth by one is checked.
    const auto eventsBefore = sentEvents().size();
    services.failing = 3;
    VxApp::shared().setupServices(false, services.setups());
    EXPECT_TRUE(QTest::qWaitFor([&] { return logged("Failed to setup services. Error: No database"); }, 2000));
    EXPECT_EQ(services.called, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(logged("All services intialized."));
    EXPECT_EQ(shell.shown, 0);
    // The user is told, not only the log.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.alerts.isEmpty(); }, 2000));
    EXPECT_EQ(shell.alerts[0].title, "Tavo Could Not Start");
    EXPECT_TRUE(shell.alerts[0].content.contains("No database")) << shell.alerts[0].content.toStdString();
    EXPECT_TRUE(shell.alerts[0].content.contains(Path::root().string()));
    const auto events = sentEvents();
    ASSERT_EQ(events.size(), eventsBefore + 1);
    EXPECT_EQ(events.back(), (std::pair<QString, int>{"failedToSetupServices", 2}));
}
