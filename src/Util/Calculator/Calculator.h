#pragma once
// Evaluates arithmetic typed into the search field. None means the text is not
// a calculation; a calculation that cannot be carried out gives zero, and
// division by zero or the root of a negative number gives not-a-number. A text
// over 512 characters (horizontal white space aside) is not a calculation, so no
// keystroke can stall the search field.
#include <QStringView>
#include <optional>

#include "Util/Calculator/Decimal.h"

std::optional<Decimal> evaluateCalculation(QStringView text);
