/*
 * Checks how the shared popover service stores, replaces, announces and clears the content of a
 * plugin. The fixture installs one plugin and records each announced identifier; tests send
 * content through store() and read it back from the service. Because the service outlives each
 * test, TearDown has to clear what was stored, or the next test would start with it.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <nlohmann/json.hpp>

#include "Service/PopoverService.h"
#include "support/InstalledPlugin.h"
#include "support/LogCapture.h"

namespace {

const QString kPlugin = QStringLiteral("popover.service.plugin");

// The decoded result is used without a check, so the text passed in must decode to a popover.
SurfaceData::PopOver content(const char* json) { return *SurfaceData::PopOver::fromJSON(nlohmann::json::parse(json)); }

class PopoverServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        subscription_ = PopoverService::shared().popoverUpdated.asObservable().subscribe(
            [this](const QString& identifier) { announced_.append(identifier); });
    }
    void TearDown() override {
        // The callback holds a pointer to this fixture, so it has to be disposed before the
        // fixture is destroyed.
        subscription_.dispose();
        PopoverService::shared().clearData({kPlugin});
    }

    // The outcome of an update: nothing on success, else the error's message.
    static std::optional<QString> store(const SurfaceData::PopOver& popover, const QString& identifier,
                                        bool noUpdateEmits) {
        std::optional<QString> failure;
        bool delivered = false;
        // The callbacks write to local variables, which works only because the update delivers
        // before subscribe returns. The expectation below would fail if neither or both had been
        // called.
        PopoverService::shared()
            .update(popover, identifier, noUpdateEmits)
            .subscribe([&](const rx::Unit&) { delivered = true; },
                       [&](const VxError& error) { failure = error.message(); });
        EXPECT_NE(delivered, failure.has_value());
        return failure;
    }

    // Keeps the plugin installed during a test; an update for an unknown identifier fails.
    InstalledPlugin plugin_{kPlugin};
    QStringList announced_;
    rx::Disposable subscription_;
};

TEST_F(PopoverServiceTest, StoresWithThePluginRowAndTimeAndAnnouncesUnlessAskedNotTo) {
    // Seconds with a fraction, the unit of lastUpdatedTime. Taken before the update, it is a lower
    // bound that the sender's value of 1 could not reach.
    const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    auto popover = content(R"({"type": "list", "data": [{"title": "a"}]})");
    popover.lastUpdatedTime = 1;  // whatever the sender says is replaced
    EXPECT_EQ(store(popover, kPlugin, false), std::nullopt);
    EXPECT_EQ(announced_, QStringList{kPlugin});

    const auto stored = PopoverService::shared().content(kPlugin);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->plugin);
    EXPECT_EQ(stored->plugin->identifier, kPlugin);
    EXPECT_GE(stored->lastUpdatedTime, before);
    EXPECT_EQ(stored->listData.size(), 1);

    // A silent update replaces the content whole without announcing it.
    EXPECT_EQ(store(content(R"({"type": "tabs", "data": []})"), kPlugin, true), std::nullopt);
    // Still the one entry from the first update, so the silent one added nothing.
    EXPECT_EQ(announced_, QStringList{kPlugin});
    EXPECT_EQ(PopoverService::shared().content(kPlugin)->type, SurfaceData::PopoverType::tabs);
    EXPECT_TRUE(PopoverService::shared().content(kPlugin)->listData.isEmpty());
}

TEST_F(PopoverServiceTest, UnknownPluginFailsAndStoresNothing) {
    EXPECT_EQ(store(content(R"({"type": "list", "data": [{"title": "a"}]})"), "not.installed", false),
              QStringLiteral("No plugin found for not.installed"));
    EXPECT_FALSE(PopoverService::shared().content("not.installed"));
    EXPECT_TRUE(announced_.isEmpty());
}

TEST_F(PopoverServiceTest, HasContentOnlyForSomethingWorthOpening) {
    // Only an empty list counts as nothing to open: a tabs popover without tabs does have content,
    // and so does a web view.
    const std::pair<const char*, bool> cases[] = {
        {R"({"type": "list", "data": []})", false},
        {R"({"type": "list", "data": [{"title": "a"}]})", true},
        {R"({"type": "tabs", "data": []})", true},
        {R"({"type": "webView", "data": {"url": "https://example.org"}})", true},
    };
    EXPECT_FALSE(PopoverService::shared().hasContent(kPlugin));
    for (const auto& [json, expected] : cases) {
        // Each case replaces the content of the one before, so the cases need no clearing in
        // between.
        store(content(json), kPlugin, true);
        EXPECT_EQ(PopoverService::shared().hasContent(kPlugin), expected) << json;
    }
}

// Tabs beyond the bound are left out when the content is stored, and the plugin's log
// says so once; the bound itself is kept whole without a line.
TEST_F(PopoverServiceTest, KeepsTabsUpToTheBoundAndLogsTheRestOnceForThePlugin) {
    // The sizes lie below the bound, on it, one past it and far past it, so an off-by-one in
    // either direction shows.
    const struct {
        qsizetype sent;
        qsizetype kept;
        bool logged;
    } cases[] = {
        {3, 3, false},
        {SurfaceData::PopOver::kMaxTabs, SurfaceData::PopOver::kMaxTabs, false},
        {SurfaceData::PopOver::kMaxTabs + 1, SurfaceData::PopOver::kMaxTabs, true},
        {40000, SurfaceData::PopOver::kMaxTabs, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        SurfaceData::PopOver popover = content(R"({"type": "tabs", "data": []})");
        for (qsizetype tab = 0; tab < c.sent; ++tab) {
            // Titles are the index of the tab, so the last title kept tells which end was cut.
            // With 3 sent and 3 kept it is "2".
            popover.tabsData.append({.title = QString::number(tab), .data = {{.uniqueID = "r", .title = "row"}}});
        }
        // Made after the tabs are built and anew for each case, so the single expected line can
        // only come from this update.
        LogCapture log;
        EXPECT_EQ(store(popover, kPlugin, false), std::nullopt);
        const auto stored = PopoverService::shared().content(kPlugin);
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->tabsData.size(), c.kept);
        EXPECT_EQ(stored->tabsData.last().title, QString::number(c.kept - 1)) << "the first tabs are kept";
        const auto lines = log.pluginLines(kPlugin, QStringLiteral("tabs"));
        // One line for the whole update, however many tabs are left out: 40000 sent still gives
        // one.
        ASSERT_EQ(lines.size(), c.logged ? 1U : 0U);
        if (c.logged) {
            EXPECT_EQ(lines[0].level, spdlog::level::warn);
            // The line gives the number left out, so one tab past the bound reads "1 more".
            EXPECT_TRUE(lines[0].message.contains(QStringLiteral("%1 more").arg(c.sent - c.kept)))
                << lines[0].message.toStdString();
        }
    }
}

TEST_F(PopoverServiceTest, ReloadClearsSilently) {
    store(content(R"({"type": "list", "data": [{"title": "a"}]})"), kPlugin, false);
    // Drops the announcement made by the store above, so that anything recorded later comes from
    // the clearing.
    announced_.clear();
    // The list may name a plugin without content; "other" has stored nothing here.
    PopoverService::shared().clearData({kPlugin, "other"});
    EXPECT_FALSE(PopoverService::shared().content(kPlugin));
    EXPECT_TRUE(announced_.isEmpty());
}

}  // namespace
