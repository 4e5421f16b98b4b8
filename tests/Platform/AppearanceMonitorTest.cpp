#include <gtest/gtest.h>

#include <QDBusVariant>

#include "Platform/AppearanceMonitor.h"

TEST(AppearanceMonitor, ColorSchemeValuesAsThePortalSendsThem) {
    const QVariant dark = QVariant::fromValue(uint(1));
    const QVariant nestedLight = QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(2)))));
    const struct {
        QVariant value;
        std::optional<bool> expected;
    } cases[] = {
        {dark, true},
        {QVariant::fromValue(QDBusVariant(dark)), true},
        {nestedLight, false},
        {QVariant::fromValue(uint(0)), std::nullopt},  // no preference
        {QVariant::fromValue(uint(7)), std::nullopt},
        {QVariant(QStringLiteral("dark")), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(prefersDarkFromColorScheme(value), expected) << value.typeName();
    }
}

TEST(AppearanceMonitor, PaletteLightnessDecidesWithoutThePortal) {
    EXPECT_TRUE(isDarkPalette(QPalette(QColor(0x30, 0x30, 0x30))));
    EXPECT_FALSE(isDarkPalette(QPalette(QColor(0xf0, 0xf0, 0xf0))));
}
