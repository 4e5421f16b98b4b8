#include "Util/Calculator/Calculator.h"

#include "Util/ArithmeticText.h"
#include "Util/Calculator/CalculationTokens.h"
#include "Util/Calculator/CalculationTree.h"
#include "Util/Log.h"
#include "Util/Whitespace.h"

namespace {
// Bracketing is quadratic in the token count and reading recurses per bracket;
// a pasted text longer than anyone types is not evaluated, so a keystroke stays instant.
constexpr qsizetype kMaxCalculationLength = 512;

std::optional<Decimal> illegal() {
    logVerbose("Illegal calculation");
    return std::nullopt;
}

Decimal calculate(const QStringList& tokens) {
    return evaluateBracketed(bracketByPrecedence(tokens)).value_or(Decimal(0));
}
}  // namespace

std::optional<Decimal> evaluateCalculation(QStringView text) {
    const QString compact = withoutHorizontalWhitespace(text);
    if (!isArithmeticText(compact) || compact.size() > kMaxCalculationLength) return illegal();
    QStringList tokens = tokenizeCalculation(compact);
    if (tokens.size() == 1 && isNumberToken(tokens[0])) return parseDecimalPrefix(tokens[0]).value_or(Decimal(0));
    if (isValidCalculation(tokens)) return calculate(tokens);
    // Accepts a calculation that lacks one opening bracket at its start: "2*3)".
    tokens.prepend(QStringLiteral("("));
    if (isValidCalculation(tokens)) return calculate(tokens);
    return illegal();
}
