#pragma once
// What the machine is, as far as a problem report needs it: the maker's model
// name from the firmware tables and the primary screen's size.
#include <QSizeF>
#include <QString>
#include <optional>

#include "Platform/SystemFiles.h"

struct DeviceInfo {
    std::optional<QString> modelName;       // e.g. "LENOVO 20XW0055GE"
    std::optional<QString> screenSizeName;  // the rounded diagonal, e.g. "14-inch"
    QSizeF pixelSize;                       // of the primary screen, in device pixels; empty without one

    // The firmware's model name (`sys_vendor` and `product_name` of the DMI
    // tables) and the primary screen. Main thread.
    static DeviceInfo current(const SystemFiles& files = SystemFiles());
    // Vendor and product joined; none when both are missing or blank.
    static std::optional<QString> modelNameFrom(const SystemFiles& files);
    // None for a screen that reports no physical size.
    static std::optional<QString> sizeNameOfDiagonal(QSizeF physicalMillimetres);
};
