/*
 * Feeds error counts to the shared MessageService and checks the resulting message, singular for 1
 * and plural for 2.
 */
#include <gtest/gtest.h>

#include "Service/MessageService.h"

TEST(MessageService, ErrorCountBecomesTheMessage) {
    MessageService& service = MessageService::shared();
    bool delivered = false;
    service.setup().subscribe([&](const bool& value) { delivered = value; });
    EXPECT_TRUE(delivered);
    EXPECT_EQ(service.newMessages.value(), std::nullopt);

    const struct {
        int count;
        std::optional<Message> expected;
    } steps[] = {{1, Message{"1 issue"}}, {2, Message{"2 issues"}}, {0, std::nullopt}, {-3, std::nullopt}};
    // Order matters: 0 follows a visible message, so it shows that the message is cleared.
    for (const auto& [count, expected] : steps) {
        service.errorCount.accept(count);
        EXPECT_EQ(service.newMessages.value(), expected) << count;
    }
}
