#include <gtest/gtest.h>

#include "Service/CalculateService.h"

TEST(CalculateService, EveryCallPublishesOneOutcome) {
    auto& service = CalculateService::shared();
    std::vector<std::optional<Decimal>> published;
    auto subscription = service.result.asObservable().subscribe([&](const auto& value) { published.push_back(value); });
    service.calc(u"2+3");
    service.calc(u"hello");
    service.calc(u"7");
    subscription.dispose();

    ASSERT_EQ(published.size(), 4u);  // the current value first
    EXPECT_EQ(published[1], Decimal(5));
    EXPECT_EQ(published[2], std::nullopt);
    EXPECT_EQ(published[3], Decimal(7));
    EXPECT_EQ(service.result.value(), Decimal(7));
}
