/*
 * Converts between text and the calculator's decimals and holds values to one precision and range.
 * Parsing and printing both go through normalizedDecimal, as does the arithmetic of the expression
 * tree. A value that is too large becomes not-a-number there, and decimalText turns that into no
 * text.
 */
#include "Util/Calculator/Decimal.h"

#include <limits>
#include <sstream>

namespace {
constexpr int kSignificantDigits = 38;
// The exponent range of the platform decimal the calculator's arithmetic follows.
const Decimal kLargest("1e166");
const Decimal kSmallest("1e-128");

QString trimmedFraction(std::string digits) {
    // Without a point the trailing zeros belong to the number: "100" must not shrink to "1".
    if (digits.find('.') != std::string::npos) {
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    // A small negative value rounded away, such as "-0.00", has been trimmed to "-0" by now.
    if (digits == "-0") digits = "0";
    return QString::fromStdString(digits);
}
}  // namespace

Decimal decimalNaN() { return std::numeric_limits<Decimal>::quiet_NaN(); }

Decimal normalizedDecimal(const Decimal& value) {
    if (!boost::multiprecision::isfinite(value)) return decimalNaN();
    const Decimal magnitude = boost::multiprecision::abs(value);
    if (magnitude >= kLargest) return decimalNaN();
    if (magnitude < kSmallest) return Decimal(0);
    // In scientific notation the precision counts the digits after the first one.
    return Decimal(value.str(kSignificantDigits - 1, std::ios::scientific));
}

std::optional<Decimal> parseDecimalPrefix(QStringView text) {
    qsizetype length = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; length < text.size(); ++length) {
        const QChar c = text[length];
        // isDigit also accepts digits of other scripts; the limit keeps to ASCII, so the Latin-1
        // conversion below loses nothing.
        if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // A lone point or an empty text stops here and never reaches the Decimal constructor.
    if (!seenDigit) return std::nullopt;
    return normalizedDecimal(Decimal(text.first(length).toLatin1().toStdString()));
}

std::optional<QString> decimalText(const Decimal& value, std::optional<int> maxFractionDigits) {
    if (boost::multiprecision::isnan(value)) return std::nullopt;
    const Decimal exact = normalizedDecimal(value);
    if (boost::multiprecision::isnan(exact)) return std::nullopt;
    // Enough fraction digits to show every significant digit of the smallest value held.
    const int fractionDigits = maxFractionDigits.value_or(128 + kSignificantDigits);
    return trimmedFraction(exact.str(fractionDigits, std::ios::fixed));
}
