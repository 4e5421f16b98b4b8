/*
 * Turns a text into a 64-bit integer by checking its shape first and leaving the conversion and
 * the range check to from_chars.
 */
#include "Util/DecimalInteger.h"

#include <algorithm>
#include <charconv>

std::optional<qint64> decimalInteger(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    const char* digits = (begin != end && (*begin == '+' || *begin == '-')) ? begin + 1 : begin;
    const bool allDigits = std::all_of(digits, end, [](char c) { return c >= '0' && c <= '9'; });
    // Non-Latin-1 characters became "?" above, so they fail the digit test.
    if (digits == end || !allDigits) return std::nullopt;
    // from_chars takes a "-" but no "+".
    const char* start = *begin == '+' ? digits : begin;
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(start, end, value);
    // A value beyond the range, such as 9223372036854775808, sets the error here although its
    // digits passed the test above.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}
