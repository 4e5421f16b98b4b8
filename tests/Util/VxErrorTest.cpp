/*
 * Pins down the text of an error: one made with a text returns it unaltered, trailing space
 * included, and one made without falls back to its case name, as in `Unknown (pluginExists)`.
 */
#include <gtest/gtest.h>

#include "Util/VxError.h"

TEST(VxError, MessageIsThePayloadOrTheCaseName) {
    const struct {
        VxError error;
        QString message;
    } cases[] = {
        {VxError::db("Failed to update db."), "Failed to update db."},
        {VxError::app(""), ""},
        {VxError::script("Task timeout. "), "Task timeout. "},
        {VxError::pluginExists(), "Unknown (pluginExists)"},
        {VxError::unknown(), "Unknown (unknown)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.message);
    EXPECT_EQ(VxError::pluginExists().caseName(), "pluginExists");
}
