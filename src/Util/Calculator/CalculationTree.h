#pragma once
// Evaluating a valid token list: brackets are added by precedence ("^" and
// root, then "*" and "/", then "+" and "-", each grouping to the left) and the
// fully bracketed list is read as a tree.
#include <QStringList>
#include <optional>

#include "Util/Calculator/Decimal.h"

QStringList bracketByPrecedence(QStringList tokens);

// The value of a bracketed list; none when the reading fails, for example
// when a group holds two operands and no operator: "(1+2)(3+4)".
std::optional<Decimal> evaluateBracketed(const QStringList& tokens);
