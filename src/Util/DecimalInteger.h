#pragma once
#include <QString>
#include <optional>

// The whole text as a signed 64-bit decimal integer: an optional "+" or "-",
// then one or more digits 0-9. Spaces, dots, other characters, the empty text
// and values beyond the 64-bit range give nothing.
std::optional<qint64> decimalInteger(const QString& text);
