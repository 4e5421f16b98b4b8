/*
 * Checks that a damaged JSON object still yields its leading members, each of them whole or not at
 * all, and that a text not starting with an object yields an empty one.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Util/JSONObjectSalvage.h"

// The complete members before the first fault, whatever the values hold.
TEST(JSONObjectSalvage, KeepsTheCompleteMembersBeforeTheFirstFault) {
    const struct {
        const char* name;
        // A fault also costs the valid members after it: with "b": 01x in the middle, "c": 3 is
        // lost and only "a" stays.
        QByteArray text;
        QByteArray salvaged;
    } cases[] = {
        {"whole", R"({"a": 1, "b": [1, {"c": "}"}]})", R"({"a": 1, "b": [1, {"c": "}"}]})"},
        {"cut in a nested object", R"( { "a": true, "b": {"c": [1, 2)", R"({"a": true})"},
        {"cut in a plain value", R"({"a": "x", "b": tru)", R"({"a": "x"})"},
        {"escaped quotes and brackets in texts", R"({"a": "say \"}\" ,", "b": null, "c": )",
         R"({"a": "say \"}\" ,", "b": null})"},
        {"a malformed value ends it", R"({"a": 1, "b": 01x, "c": 3})", R"({"a": 1})"},
        {"a missing colon ends it", R"({"a": 1, "b" 2, "c": 3})", R"({"a": 1})"},
        {"no object", R"([{"a": 1}])", "{}"},
        {"random start", "\xff\x01{\"a\": 1}", "{}"},
        {"empty", "", "{}"},
    };
    for (const auto& c : cases) {
        // Parsed objects are compared, so spacing does not matter.
        EXPECT_EQ(salvagedMembers(c.text), QJsonDocument::fromJson(c.salvaged).object()) << c.name;
    }
}
