#include "UI/MonospaceFont.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "MenuBar/MenuBarText.h"
#include "support/LogCapture.h"

namespace {

// Also run under tests/fixtures/fonts/noto-mono-first.conf, where the desktop's
// fixed font is a face whose glyphs do not all share one advance.
TEST(MonospaceFont, EveryChoiceIsReallyFixedPitch) {
    EXPECT_TRUE(hasFixedPitch(fixedPitchSystemFont())) << QFontInfo(fixedPitchSystemFont()).family().toStdString();
    EXPECT_TRUE(hasFixedPitch(monospaceFont())) << QFontInfo(monospaceFont()).family().toStdString();
    for (const int pixelSize : {9, 13, 22}) {
        EXPECT_TRUE(hasFixedPitch(menuBarMonospaceFont(pixelSize))) << pixelSize;
    }
}

// Without the preferred family the fallback is used: worth a line of information, no error.
TEST(MonospaceFont, AMissingPreferredFamilyFallsBackWithoutAnError) {
    LogCapture log;
    const QFont fallback = monospaceFont(false);
    EXPECT_TRUE(hasFixedPitch(fallback)) << QFontInfo(fallback).family().toStdString();
    EXPECT_EQ(log.texts(spdlog::level::info), QStringList{"Failed to init Roboto Mono"});
    EXPECT_EQ(log.messages().size(), 1) << log.messages().join('\n').toStdString();
}

TEST(MonospaceFont, AProportionalFaceIsNotFixedPitch) {
    EXPECT_FALSE(hasFixedPitch(QFont(QStringLiteral("DejaVu Sans"))));
}

}  // namespace
