/*
 * Computes a token list in two stages. bracketByPrecedence first puts round brackets around the
 * operations, from the tightest binding operators to the loosest, so that the brackets alone carry
 * the precedence. evaluateBracketed then lets a TreeReader walk the list once, recursing at an
 * opening bracket and reducing a group to one value when it ends. The reader itself knows no
 * precedence, so the bracketing has to come first.
 */
#include "Util/Calculator/CalculationTree.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <vector>

#include "Util/Calculator/CalculationTokens.h"
#include "Util/Log.h"

namespace {
using Op = CalculatorOperator;
const QString kOpen = QStringLiteral("(");
const QString kClose = QStringLiteral(")");

// Index of the bracket matching the one at `index`, searching in `step` direction.
qsizetype matchingBracket(const QStringList& tokens, qsizetype index, int step) {
    int depth = 0;
    for (qsizetype i = index; i >= 0 && i < tokens.size(); i += step) {
        if (tokens[i] == kOpen) depth += step;
        if (tokens[i] == kClose) depth -= step;
        if (depth == 0) return i;
    }
    return -1;
}

// Wraps each operation of this pass together with its operands, where a bracketed group counts as
// one operand. Going left to right groups to the left: "8-3-2" first becomes (8-3)-2, and the
// second minus then takes that whole group as its left operand, giving ((8-3)-2).
void bracketPass(QStringList& tokens, std::initializer_list<Op> pass) {
    for (qsizetype i = 1; i + 1 < tokens.size(); ++i) {
        const auto op = calculatorOperator(tokens[i]);
        if (!op || std::find(pass.begin(), pass.end(), *op) == pass.end()) continue;
        const qsizetype left = tokens[i - 1] == kClose ? matchingBracket(tokens, i - 1, -1) : i - 1;
        const qsizetype right = tokens[i + 1] == kOpen ? matchingBracket(tokens, i + 1, 1) : i + 1;
        if (left < 0 || right < 0) continue;
        // An operation that already sits in its own brackets gets no second pair.
        const bool enclosed =
            left > 0 && right + 1 < tokens.size() && tokens[left - 1] == kOpen && tokens[right + 1] == kClose;
        if (enclosed) continue;
        // The closing bracket goes in first, since inserting at left would shift right by one.
        tokens.insert(right + 1, kClose);
        tokens.insert(left, kOpen);
        ++i;  // the operator moved one place on
    }
}

Decimal power(const Decimal& base, const Decimal& exponent) {
    // Not-a-number compares false with both limits below and would otherwise reach the integer
    // conversion.
    if (boost::multiprecision::isnan(exponent)) return decimalNaN();
    // Squaring takes at most 63 steps for any exponent; a larger one overflows or vanishes anyway.
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 2;
    // Only the whole part of the exponent counts, cut toward zero: 2^2.9 gives 4.
    const Decimal whole = boost::multiprecision::trunc(exponent);
    const long long n = whole > kLimit ? kLimit : whole < -kLimit ? -kLimit : whole.convert_to<long long>();
    if (base == 0 && n < 0) return decimalNaN();
    return boost::multiprecision::pow(base, n);
}

Decimal squareRoot(const Decimal& value) {
    if (boost::multiprecision::isnan(value) || value < 0) return decimalNaN();
    // Operands are normalized before they get here, so their magnitudes fit the range of a double.
    const double root = std::sqrt(value.convert_to<double>());
    // The shortest text that reads back as the same double, so √2 shows its 17 digits, not binary noise.
    return Decimal(QString::number(root, 'g', QLocale::FloatingPointShortest).toStdString());
}

// Normalizes after every step, so an overflow turns into not-a-number at once and carries through
// the rest. A root ignores its left operand, which is the zero added by the tokenizer.
Decimal apply(Op op, const Decimal& left, const Decimal& right) {
    switch (op) {
        case Op::plus: return normalizedDecimal(left + right);
        case Op::minus: return normalizedDecimal(left - right);
        case Op::multiply: return normalizedDecimal(left * right);
        case Op::devide: return right == 0 ? decimalNaN() : normalizedDecimal(left / right);
        case Op::power: return normalizedDecimal(power(left, right));
        case Op::root: return normalizedDecimal(squareRoot(right));
    }
    return decimalNaN();
}

// One node of the expression tree: an operand, or a group with its operator.
struct Node {
    // Set once the group is reduced to a number; callers treat a node without it as a failure.
    std::optional<Decimal> value;
    std::optional<Op> op;
    std::vector<Decimal> children;
};

// Keeps a reference to the tokens, which must outlive the reader. The cursor is shared by all
// levels of the recursion, so an outer group goes on right after the nested one.
class TreeReader {
  public:
    explicit TreeReader(const QStringList& tokens) : tokens_(tokens) {}

    // Reads one group from the cursor; none when the group cannot be computed.
    std::optional<Node> newNode() {
        Node group;
        const qsizetype n = tokens_.size();
        while (cursor_ < n) {
            const QString& token = tokens_[cursor_++];
            if (isNumberToken(token)) {
                group.children.push_back(parseDecimalPrefix(token).value_or(Decimal(0)));
            } else if (const auto op = calculatorOperator(token)) {
                group.op = op;
            } else if (token == kOpen) {
                const auto nested = newNode();
                if (!nested || !nested->value) {
                    logError("Calc error!");
                    return std::nullopt;
                }
                group.children.push_back(*nested->value);
            }
            // Also stops when just one token is left, normally the outermost closing bracket. In
            // "(1+2)" the inner call ends after the 2 with the cursor at 4; the outer call sees
            // the same cursor and passes its single child up.
            if (token == kClose || cursor_ == n - 1) return finished(group);
        }
        return group;
    }

  private:
    static std::optional<Node> finished(const Node& group) {
        if (group.children.size() == 1) return Node{group.children[0], {}, {}};
        if (group.children.size() < 2) return group;
        if (!group.op) {
            logError("Calc error!");
            return std::nullopt;
        }
        return Node{apply(*group.op, group.children[0], group.children[1]), {}, {}};
    }

    const QStringList& tokens_;
    qsizetype cursor_ = 0;
};
}  // namespace

QStringList bracketByPrecedence(QStringList tokens) {
    bracketPass(tokens, {Op::power, Op::root});
    bracketPass(tokens, {Op::multiply, Op::devide});
    bracketPass(tokens, {Op::plus, Op::minus});
    return tokens;
}

std::optional<Decimal> evaluateBracketed(const QStringList& tokens) {
    const auto node = TreeReader(tokens).newNode();
    if (!node) return std::nullopt;
    return node->value;
}
