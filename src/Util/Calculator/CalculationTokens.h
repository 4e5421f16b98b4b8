#pragma once
// Turning typed arithmetic into tokens and checking that the token list is a
// calculation: numbers (runs of digits and points), the six operator symbols
// and round brackets.
#include <QStringList>
#include <optional>

enum class CalculatorOperator { plus, minus, multiply, devide, power, root };

std::optional<CalculatorOperator> calculatorOperator(QStringView token);
bool isNumberToken(QStringView token);

// Square and curly brackets become round ones; a unary minus or root gets a
// zero left operand inside its own brackets: "3*-2" gives 3 * ( 0 - 2 ).
QStringList tokenizeCalculation(QStringView text);

bool isValidCalculation(const QStringList& tokens);
