#pragma once
// Colours written as numbers, as plugins and layouts supply them.
#include <QColor>
#include <QStringView>
#include <optional>

// "RRGGBB" or "RGB", with or without one leading '#'; each 4-bit digit of the short form
// is widened to two (F becomes FF). Anything else gives nothing.
std::optional<QColor> colorFromHex(QStringView text, float alpha = 1.0f);

// 0xRRGGBB; values outside 0...0xFFFFFF give nothing.
std::optional<QColor> colorFromRgb(qint64 rgb, float alpha = 1.0f);
