/*
 * Checks two pure helpers that turn raw hardware data into display names. The model name is built
 * from two firmware files placed under a temporary system root, so the machine's own files play no
 * part. The screen name comes from a width and height in millimetres. Both give an empty optional
 * when nothing usable is left.
 */
#include <gtest/gtest.h>

#include "Platform/DeviceInfo.h"
#include "support/SystemRoot.h"

TEST(DeviceInfo, ModelNameJoinsVendorAndProduct) {
    struct Case {
        QByteArray vendor, product;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"LENOVO\n", "20XW0055GE\n", QStringLiteral("LENOVO 20XW0055GE")},
        {"QEMU\n", "", QStringLiteral("QEMU")},
        {"", " Standard PC \n", QStringLiteral("Standard PC")},
        {" \n", "\n", std::nullopt},
        // Control characters would break the report's lines.
        {"Acme\r\nInjected: yes", "Box\x1b[31m", QStringLiteral("Acme Injected: yes Box [31m")},
    };
    for (const Case& c : cases) {
        // A fresh root for each case keeps one case's files from showing up in the next.
        SystemRoot root;
        root.write("/sys/class/dmi/id/sys_vendor", c.vendor).write("/sys/class/dmi/id/product_name", c.product);
        EXPECT_EQ(DeviceInfo::modelNameFrom(root.files()), c.expected) << c.vendor.toStdString();
    }
    EXPECT_EQ(DeviceInfo::modelNameFrom(SystemRoot().files()), std::nullopt) << "no firmware tables";
}

TEST(DeviceInfo, ScreenSizeIsTheRoundedDiagonal) {
    // The diagonal of 309.4 x 174.0 mm is about 355 mm, and 355 / 25.4 is 13.98, which rounds to
    // 14.
    EXPECT_EQ(DeviceInfo::sizeNameOfDiagonal({309.4, 174.0}), QStringLiteral("14-inch"));
    EXPECT_EQ(DeviceInfo::sizeNameOfDiagonal({597.0, 336.0}), QStringLiteral("27-inch"));
    EXPECT_EQ(DeviceInfo::sizeNameOfDiagonal({0, 0}), std::nullopt) << "a screen reporting no size";
    // The diagonal is about 7.07 mm or 0.28 inch, which would round to 0, so no name is given.
    EXPECT_EQ(DeviceInfo::sizeNameOfDiagonal({5, 5}), std::nullopt) << "under half an inch";
}
