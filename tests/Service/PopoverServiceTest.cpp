#include <gtest/gtest.h>

#include <QDateTime>
#include <nlohmann/json.hpp>

#include "Service/PopoverService.h"
#include "support/InstalledPlugin.h"

namespace {

const QString kPlugin = QStringLiteral("popover.service.plugin");

SurfaceData::PopOver content(const char* json) { return *SurfaceData::PopOver::fromJSON(nlohmann::json::parse(json)); }

class PopoverServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        subscription_ = PopoverService::shared().popoverUpdated.asObservable().subscribe(
            [this](const QString& identifier) { announced_.append(identifier); });
    }
    void TearDown() override {
        subscription_.dispose();
        PopoverService::shared().clearData({kPlugin});
    }

    // The outcome of an update: nothing on success, else the error's message.
    static std::optional<QString> store(const SurfaceData::PopOver& popover, const QString& identifier,
                                        bool noUpdateEmits) {
        std::optional<QString> failure;
        bool delivered = false;
        PopoverService::shared()
            .update(popover, identifier, noUpdateEmits)
            .subscribe([&](const rx::Unit&) { delivered = true; },
                       [&](const VxError& error) { failure = error.message(); });
        EXPECT_NE(delivered, failure.has_value());
        return failure;
    }

    InstalledPlugin plugin_{kPlugin};
    QStringList announced_;
    rx::Disposable subscription_;
};

TEST_F(PopoverServiceTest, StoresWithThePluginRowAndTimeAndAnnouncesUnlessAskedNotTo) {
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
    const std::pair<const char*, bool> cases[] = {
        {R"({"type": "list", "data": []})", false},
        {R"({"type": "list", "data": [{"title": "a"}]})", true},
        {R"({"type": "tabs", "data": []})", true},
        {R"({"type": "webView", "data": {"url": "https://example.org"}})", true},
    };
    EXPECT_FALSE(PopoverService::shared().hasContent(kPlugin));
    for (const auto& [json, expected] : cases) {
        store(content(json), kPlugin, true);
        EXPECT_EQ(PopoverService::shared().hasContent(kPlugin), expected) << json;
    }
}

TEST_F(PopoverServiceTest, ReloadClearsSilently) {
    store(content(R"({"type": "list", "data": [{"title": "a"}]})"), kPlugin, false);
    announced_.clear();
    PopoverService::shared().clearData({kPlugin, "other"});
    EXPECT_FALSE(PopoverService::shared().content(kPlugin));
    EXPECT_TRUE(announced_.isEmpty());
}

}  // namespace
