/*
 * Splits compact arithmetic text into number, operator and round bracket tokens, and judges
 * whether such a list can be computed. Tokenizing ends by rewriting unary minus and root as
 * operations with two operands, so the validity check can demand a neighbour on both sides of an
 * operator. The check therefore expects a list that has already been through tokenizeCalculation.
 */
#include "Util/Calculator/CalculationTokens.h"

namespace {
// The order must match the enumerators of CalculatorOperator, because calculatorOperator casts the
// index found here: "/" at index 3 becomes devide.
constexpr QStringView kOperators = u"+-*/^\u221A";
constexpr QStringView kBrackets = u"[]{}()";
const QString kMinus = QStringLiteral("-");
const QString kRoot = QStringLiteral("\u221A");
const QString kOpen = QStringLiteral("(");
const QString kClose = QStringLiteral(")");

bool isUnary(const QStringList& tokens, qsizetype index) {
    const QString& token = tokens[index];
    if (token != kMinus && token != kRoot) return false;
    if (index == 0) return true;
    const QString& before = tokens[index - 1];
    // A root counts as unary until a zero stands before it, so the rewritten form is not wrapped
    // again.
    if (token == kRoot) return before != u"0";
    // A minus after a minus stays binary: "5--3" keeps two adjacent operators, which
    // isValidCalculation refuses.
    return !isNumberToken(before) && before != kClose && before != kMinus;
}

// The last token of the operand that starts at `from`: the token itself, or
// the bracket closing the group it opens; none when that group never closes.
std::optional<qsizetype> operandEnd(const QStringList& tokens, qsizetype from) {
    int depth = 0;
    for (qsizetype i = from; i < tokens.size(); ++i) {
        if (tokens[i] == kOpen) ++depth;
        if (tokens[i] == kClose) --depth;
        if (depth == 0) return i;
    }
    return std::nullopt;
}

void bracketUnaryOperators(QStringList& tokens) {
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        if (!isUnary(tokens, i)) continue;
        const auto end = operandEnd(tokens, i + 1);
        if (!end) return;
        // Inserting from the back keeps i valid for the next two insertions. For "3*-2", i is 2
        // and the operand ends at 3: the closing bracket goes in at 4, then the zero and the
        // opening bracket at 2.
        tokens.insert(*end + 1, kClose);
        tokens.insert(i, QStringLiteral("0"));
        tokens.insert(i, kOpen);
        i += 2;  // now at the operator, which follows the zero and is not unary any more
    }
}
}  // namespace

std::optional<CalculatorOperator> calculatorOperator(QStringView token) {
    if (token.size() != 1) return std::nullopt;
    const qsizetype index = kOperators.indexOf(token[0]);
    if (index < 0) return std::nullopt;
    return static_cast<CalculatorOperator>(index);
}

bool isNumberToken(QStringView token) {
    if (token.isEmpty()) return false;
    for (QChar c : token) {
        // Several points still pass here; isValidCalculation refuses them inside a calculation.
        if (c != u'.' && !(c >= u'0' && c <= u'9')) return false;
    }
    return true;
}

QStringList tokenizeCalculation(QStringView text) {
    QStringList tokens;
    QString pending;
    for (QChar c : text) {
        if (kOperators.contains(c) || kBrackets.contains(c)) {
            if (!pending.isEmpty()) tokens.append(std::exchange(pending, {}));
            if (c == u'[' || c == u'{') c = u'(';
            if (c == u']' || c == u'}') c = u')';
            tokens.append(QString(c));
        } else {
            pending.append(c);
        }
    }
    if (!pending.isEmpty()) tokens.append(pending);
    bracketUnaryOperators(tokens);
    return tokens;
}

bool isValidCalculation(const QStringList& tokens) {
    const qsizetype n = tokens.size();
    if (n < 3) return false;
    auto isOperatorAt = [&](qsizetype i) { return i >= 0 && i < n && calculatorOperator(tokens[i]).has_value(); };
    auto isNumberAt = [&](qsizetype i) { return i >= 0 && i < n && isNumberToken(tokens[i]); };
    qsizetype balance = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QString& token = tokens[i];
        if (token == u"." || token.count(u'.') > 1) return false;
        if (isOperatorAt(i) && (i == 0 || i == n - 1 || isOperatorAt(i + 1))) return false;
        if (token == kOpen) {
            // A number directly before a bracket is no implied multiplication, so "2(3+4)" is
            // refused.
            if (i == n - 1 || isOperatorAt(i + 1) || isNumberAt(i - 1)) return false;
            // A group needs at least three tokens before a closing bracket: "(5)" is refused,
            // while "(5+3)" closes at i + 4 and passes.
            for (qsizetype k = i + 1; k <= i + 3 && k < n; ++k) {
                if (tokens[k] == kClose) return false;
            }
            ++balance;
        }
        if (token == kClose) {
            if (i == 0 || isOperatorAt(i - 1) || isNumberAt(i + 1)) return false;
            --balance;
        }
    }
    return balance == 0;
}
