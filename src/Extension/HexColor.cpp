/*
 * Turns a 24-bit colour number, or a text of three or six hex digits with an optional leading #,
 * into a QColor, and yields nothing for other input.
 */
#include "Extension/HexColor.h"

#include <algorithm>

std::optional<QColor> colorFromRgb(qint64 rgb, float alpha) {
    if (rgb < 0 || rgb > 0xFFFFFF) return std::nullopt;
    return QColor::fromRgbF(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                            float(rgb & 0xFF) / 255.0f, alpha);
}

std::optional<QColor> colorFromHex(QStringView text, float alpha) {
    if (text.startsWith(u'#')) text = text.mid(1);
    // Only plain digits: a sign or a space would otherwise parse and shift every channel.
    const auto isHexDigit = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    };
    if (!std::all_of(text.begin(), text.end(), isHexDigit)) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 16);
    // Catches the empty text, which passes the digit test above, and numbers too long for 64 bits.
    if (!ok) return std::nullopt;
    if (text.size() == 6) return colorFromRgb(value, alpha);
    if (text.size() == 3) {
        // Doubles a hex digit, 0xF becoming 15 * 16 + 15 = 0xFF: "f80" gives FF, 88 and 00, the
        // same colour as "ff8800".
        const auto widen = [](qint64 digit) { return digit * 16 + digit; };
        return colorFromRgb(widen((value >> 8) & 0xF) << 16 | widen((value >> 4) & 0xF) << 8 | widen(value & 0xF),
                            alpha);
    }
    return std::nullopt;
}
