/*
 * Feeds printed script output to decodeScriptResult and checks the record or error it delivers,
 * along with the log lines it writes. The members of a printed object are read independently, so a
 * mistyped one is dropped alone. Empty text also succeeds, with nothing in the record, while
 * missing output and text that is no single JSON object end in an error.
 */
#include <gtest/gtest.h>

#include "Plugin/Output.h"
#include "support/LogCapture.h"

namespace {
const QString kPlugin = QStringLiteral("com.example.weather");

struct Decoded {
    std::optional<Output> output;
    std::optional<VxError> error;
};

Decoded decode(const std::optional<QString>& stdOut) {
    Decoded result;
    // The callbacks write into a local by reference, so decoding must deliver before subscribe
    // returns; a later delivery would write to a dead object.
    decodeScriptResult(stdOut, kPlugin)
        .subscribe({[&](const Output& output) { result.output = output; },
                    [&](const VxError& error) { result.error = error; }, [] {}});
    return result;
}
}  // namespace

TEST(Output, decodesTheFieldsOfAPrintedObject) {
    // A null `error` counts as no error, `unknown` is ignored, and `mainWindow` fills
    // `miniWinData`, its `uniqueID` becoming `jsID`.
    const QString printed = QStringLiteral(R"({
        "error": null, "context": "refreshed", "unknown": [1, 2],
        "dock": {"title": "21°", "detail": "Sunny"},
        "menuBar": {"title": {"text": "21°"}, "uniqueID": "w"},
        "mainWindow": {"uniqueID": "w", "title": "Weather", "accessory": {"badge": "!"}}
    })");
    LogCapture log;
    const Decoded decoded = decode(printed);
    ASSERT_TRUE(decoded.output);
    const Output& output = *decoded.output;
    EXPECT_FALSE(output.error);
    EXPECT_EQ(output.context, "refreshed");
    EXPECT_EQ(output.dockData, (SurfaceData::DockData{.title = "21°", .detail = "Sunny"}));
    ASSERT_TRUE(output.menuBarData && output.menuBarData->title);
    EXPECT_EQ(output.menuBarData->title->text, "21°");
    EXPECT_EQ(output.menuBarData->jsID, "w");
    ASSERT_TRUE(output.miniWinData);
    EXPECT_EQ(output.miniWinData->jsID, "w");
    EXPECT_EQ(output.miniWinData->title, "Weather");
    EXPECT_EQ(output.miniWinData->accessory->badge, "!");
    EXPECT_EQ(output.rawStdOut, printed);
    EXPECT_EQ(log.pluginLines(kPlugin, "stdOut: " + printed).size(), 1U);
}

TEST(Output, partialAndMistypedMembersLeaveTheRestIntact) {
    // The text in `dock` and the number in `mainWindow` leave those members unset, but the error
    // beside them still arrives.
    const Decoded decoded = decode(QStringLiteral(R"({"error": "API key missing", "dock": "21°", "mainWindow": 3})"));
    ASSERT_TRUE(decoded.output);
    EXPECT_EQ(decoded.output->error, "API key missing");
    EXPECT_FALSE(decoded.output->dockData);
    EXPECT_FALSE(decoded.output->miniWinData);
    EXPECT_FALSE(decoded.output->menuBarData);

    const Decoded empty = decode(QStringLiteral("{}"));
    ASSERT_TRUE(empty.output);
    EXPECT_FALSE(empty.output->error || empty.output->dockData || empty.output->menuBarData ||
                 empty.output->miniWinData || empty.output->context);
    EXPECT_EQ(empty.output->rawStdOut, "{}");
}

TEST(Output, emptyOrMissingOutput) {
    LogCapture log;
    const Decoded missing = decode(std::nullopt);
    EXPECT_EQ(missing.error, VxError::script("stdOut is nil!"));
    // Missing output is reported through the error alone, with no log line.
    EXPECT_TRUE(log.messages().isEmpty());

    // A null QString still fills the optional, so this is output that is present but empty, unlike
    // the nullopt above.
    const Decoded empty = decode(QString());
    ASSERT_TRUE(empty.output);
    EXPECT_FALSE(empty.output->rawStdOut);
    EXPECT_EQ(log.pluginLines(kPlugin, "Script return empty result.").size(), 1U);
}

TEST(Output, outputThatIsNoJSONObjectFails) {
    // Blank text is not treated as empty: a single space already fails. An array around an object,
    // a missing closing brace and two objects in a row are refused as well.
    const QString cases[] = {
        QStringLiteral(" "),
        QStringLiteral("\n"),
        QStringLiteral("[{\"dock\": {}}]"),
        QStringLiteral("\"text\""),
        QStringLiteral("42"),
        QStringLiteral("{\"dock\": {\"title\": \"21°\"}"),
        QStringLiteral("Traceback (most recent call last):\n  File \"main.py\", line 3"),
        QStringLiteral("{\"a\": 1}\n{\"b\": 2}"),
    };
    for (const QString& printed : cases) {
        // A fresh capture for each text keeps the exact counts below free of lines from the round
        // before.
        LogCapture log;
        const Decoded decoded = decode(printed);
        EXPECT_FALSE(decoded.output) << printed.toStdString();
        EXPECT_EQ(decoded.error, VxError::app("Failed to decode script json result.")) << printed.toStdString();
        EXPECT_EQ(log.pluginLines(kPlugin, "stdOut: " + printed).size(), 1U);
        // The printed text stays out of the error line, which reaches the log file.
        const auto errors = log.pluginLines(kPlugin, "Can't parse json object.");
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0].level, spdlog::level::err);
    }
}
