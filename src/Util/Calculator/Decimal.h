#pragma once
// Decimal numbers of the calculator: 38 significant digits in base ten, so that
// 0.1 + 0.2 is exactly 0.3. Results are kept within the range of a 38-digit
// decimal with a small exponent; beyond it a value overflows to not-a-number,
// which also keeps every result short enough to print.
#include <QString>
#include <QStringView>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <optional>

using Decimal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<38>, boost::multiprecision::et_off>;

Decimal decimalNaN();

// Rounds to 38 significant digits; overflow and infinities give not-a-number,
// magnitudes too small to hold give zero.
Decimal normalizedDecimal(const Decimal& value);

// The longest leading part of a text of digits and points that forms a number
// ("1.2.3" reads as 1.2, "5." as 5); none when there is no such part (".").
std::optional<Decimal> parseDecimalPrefix(QStringView text);

// Plain digits with "." as separator, no exponent, trailing zeros dropped,
// rounded to at most maxFractionDigits when given; none for not-a-number.
std::optional<QString> decimalText(const Decimal& value, std::optional<int> maxFractionDigits = std::nullopt);
