#include "UI/MonospaceFont.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "MenuBar/MenuBarText.h"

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

TEST(MonospaceFont, AProportionalFaceIsNotFixedPitch) {
    EXPECT_FALSE(hasFixedPitch(QFont(QStringLiteral("DejaVu Sans"))));
}

}  // namespace
