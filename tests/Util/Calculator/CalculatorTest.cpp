/*
 * Checks the calls that turn typed text into tokens, text into a decimal value, and a value into
 * text. The tables fix the grammar by example, with operators, brackets and signs as a user may
 * type them. An absent value means that the text is no calculation, while a not-a-number value
 * means that it is one without a usable result. The tests keep these two apart throughout.
 */
#include <gtest/gtest.h>

#include "Util/Calculator/CalculationTokens.h"
#include "Util/Calculator/Calculator.h"

namespace {
// "none": not a calculation; "nan": not-a-number; otherwise the exact decimal text.
QString outcome(QStringView text) {
    const auto value = evaluateCalculation(text);
    // An absent value has to be caught before it is dereferenced. So "4+" ends here as "none",
    // while "1/0" has a value and becomes "nan" on the next line.
    if (!value) return "none";
    return decimalText(*value).value_or("nan");
}
}  // namespace

TEST(Calculator, TypedTextsGiveTheirOutcome) {
    // Powers group from the left: 2^3^2 is 8^2 = 64, not 2^9. The fraction of an exponent has no
    // effect, so 2^0.5 gives 1, the value of 2^0.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"", "none"},
        {" 2 + 3 ", "5"},
        {"2\t+3", "5"},
        {"2+\n3", "none"},
        {"12", "12"},
        {".", "0"},
        {"1.2.3", "1.2"},
        {"5.", "5"},
        {"1.2.3+1", "none"},
        {"2+3*4", "14"},
        {"(2+3)*4", "20"},
        {"[2+3]*4", "20"},
        {"[2+3]*{4}", "none"},
        {"2^3^2", "64"},
        {"2^0.5", "1"},
        {"2^-2", "0.25"},
        {"-2^2", "4"},
        {"\u221A9", "3"},
        {"0\u221A9", "3"},
        {"2\u221A9", "none"},
        {"5--3", "none"},
        {"5-(-3)", "8"},
        {"3*-2", "-6"},
        {"8/2/2", "2"},
        {"1-2-3", "-4"},
        {"0.1+0.2", "0.3"},
        {"1/3*3", "0.99999999999999999999999999999999999999"},
        {"1/0", "nan"},
        {"\u221A(0-4)", "nan"},
        {"2*3)", "6"},
        {"(2*3", "none"},
        {"(5)+1", "none"},
        {"(1+2)(3+4)", "0"},
        {"4+", "none"},
        {"+4", "none"},
        {"1,5", "none"},
        {"2+a", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.text), c.expected) << c.text.toStdString();
}

TEST(Calculator, UnaryOperatorsGetAZeroLeftOperand) {
    // The added brackets bind a sign more tightly than a power: -2^2 becomes (0-2)^2, hence the
    // outcome 4 and not -4.
    const struct {
        QString text;
        QString tokens;
    } cases[] = {
        {"-5", "(0-5)"},     {"3*-2", "3*(0-2)"}, {"\u221A9", "(0\u221A9)"}, {"-(1+2)", "(0-(1+2))"},
        {"-2^2", "(0-2)^2"}, {"{1.5]", "(1.5)"},  {"-(1+2", "-(1+2"},  // the operand never closes: left as typed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tokenizeCalculation(c.text).join(""), c.tokens) << c.text.toStdString();
    }
    EXPECT_EQ(tokenizeCalculation(u"12.5+3"), QStringList({"12.5", "+", "3"}));
}

// Results beyond the decimal range become not-a-number at once instead of
// growing digit strings that would stall the search field.
TEST(Calculator, HugeAndTinyResultsStayBounded) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"9^99999999999999999999999", "nan"},
        {"10^165", "1" + QString(165, u'0')},
        {"10^166", "nan"},
        {"0.5^99999999999999999999", "0"},
        {"0^-1", "nan"},
        {"(1/0)^2", "nan"},
        {"2^(1/0)", "nan"},
        {QString(200, u'9'), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.text), c.expected) << c.text.toStdString();

    // The length goes up by two from one, so the loop ends at 2001 characters. The sum is well
    // formed; its length alone makes it no calculation.
    QString longText = "1";
    while (longText.size() < 2000) longText += "+1";
    EXPECT_EQ(outcome(longText), "none");
    EXPECT_EQ(outcome(QString(100, u'(') + "1+1" + QString(100, u')')), "2");
}

TEST(Calculator, TextRoundsToTheFractionDigitsAsked) {
    const auto third = *evaluateCalculation(u"1/3");
    EXPECT_EQ(decimalText(third, 9), "0.333333333");
    EXPECT_EQ(decimalText(*evaluateCalculation(u"2/3"), 9), "0.666666667");
    EXPECT_EQ(decimalText(*evaluateCalculation(u"0-1.5"), 9), "-1.5");
    // The only digit stands in the tenth decimal and rounds away, and the sign goes with it.
    EXPECT_EQ(decimalText(*evaluateCalculation(u"0-0.0000000001"), 9), "0");
    // A root has double precision only: the exact digits go on as 1.41421356237309504.
    EXPECT_EQ(decimalText(*evaluateCalculation(u"\u221A2")), "1.4142135623730951");
    EXPECT_EQ(decimalText(decimalNaN(), 9), std::nullopt);
}
