/*
 * Turns byte counts, elapsed times, decimals and identifiers into display text. Splitting and
 * casing walk whole code points rather than UTF-16 units, so a character stored as a surrogate
 * pair stays in one piece. Elapsed times try calendar units from the largest down, each handing
 * over to the next when its count is zero. No function keeps state between calls.
 */
#include "Util/TextFormatting.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QStringList>
#include <array>
#include <charconv>
#include <cmath>

namespace {

QString fromCodePoint(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

// Upper-cases the first letter of each whitespace-separated word.
QString capitalisedWords(QStringView lowerCased) {
    QString result;
    bool atWordStart = true;
    for (const char32_t codePoint : lowerCased.toUcs4()) {
        result += atWordStart ? fromCodePoint(codePoint).toUpper() : fromCodePoint(codePoint);
        atWordStart = QChar::isSpace(codePoint);
    }
    return result;
}

// printf-style fixed notation, independent of the process locale.
QString fixed(double value, int decimals) {
    // 64 characters are ample: formatBytes passes values of at most 1024 with at most one decimal.
    std::array<char, 64> buffer{};
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer.data(), end.ptr - buffer.data());
}

struct ElapsedUnit {
    const char* singular;
    const char* plural;
};

QString elapsedText(qint64 amount, const ElapsedUnit& unit) {
    // No space separates number and unit, and only exactly 1 takes the singular: "1day", "3days".
    return QString::number(amount) + QLatin1String(amount == 1 ? unit.singular : unit.plural);
}

// The largest calendar unit (years down to minutes) that has fully elapsed
// between the two times, with its count; shorter remainders are dropped.
QString largestElapsedUnit(const QDateTime& from, const QDateTime& to) {
    const QDate fromDate = from.date();
    const QDate toDate = to.date();

    // The difference of year numbers can be one too high, so it drops by one when that many years
    // added to the start pass the end: 15 June 2023 to 1 March 2025 starts at 2, but June 2025 is
    // past the end, which leaves "1yr". Months and days are corrected the same way.
    int years = toDate.year() - fromDate.year();
    if (years > 0 && from.addYears(years) > to) --years;
    if (years > 0) return elapsedText(years, {"yr", "yrs"});

    int months = (toDate.year() - fromDate.year()) * 12 + toDate.month() - fromDate.month();
    if (months > 0 && from.addMonths(months) > to) --months;
    if (months > 0) return elapsedText(months, {"mth", "mths"});

    // From 23:00 to 01:00 the next day counts 1 day, is corrected to 0 and falls through to 7200
    // seconds, "2hr".
    qint64 days = fromDate.daysTo(toDate);
    if (days > 0 && from.addDays(days) > to) --days;
    if (days > 0) return elapsedText(days, {"day", "days"});

    const qint64 seconds = from.secsTo(to);
    if (seconds >= 3600) return elapsedText(seconds / 3600, {"hr", "hr"});
    return elapsedText(seconds / 60, {"min", "min"});
}

}  // namespace

QString camelCased(QStringView text, QChar separator) {
    const QStringList pieces = text.toString().toLower().split(separator, Qt::SkipEmptyParts);
    QString result;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        result += i == 0 ? pieces[i] : capitalisedWords(pieces[i]);
    }
    return result;
}

QString spacedCamelCase(QStringView text) {
    QString result;
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = fromCodePoint(codePoint);
        // Whatever upper-casing leaves unchanged is no lower-case letter, digits included:
        // "Level2" becomes "Level 2".
        const bool lowerCaseLetter = character.toUpper() != character;
        if (!lowerCaseLetter && codePoint != U' ' && !result.isEmpty() && !result.endsWith(u' ')) {
            result += u' ';
        }
        result += character;
    }
    return result;
}

QString md5(QStringView text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString formatBytes(qint64 bytes) {
    if (bytes <= 1023) return QString::number(bytes) + QStringLiteral(" B");

    static constexpr std::array units{"KB", "MB", "GB", "TB", "PB", "EB"};
    // Each unit is 2^10 times the one before, so a tenth of the binary logarithm, cut to a whole
    // number, picks it: 1572864 has log2 20.58, exponent 2 and value 1.5, "1.5 MB". The largest
    // qint64 reaches exponent 6, the last unit.
    const int exponent = static_cast<int>(std::log2(static_cast<double>(bytes)) / 10);
    const double value = static_cast<double>(bytes) / std::exp2(10 * exponent);
    const QLatin1String unit(units[exponent - 1]);

    // Kilobytes and three-digit figures are whole; otherwise one decimal, left
    // out when it is zero.
    if (exponent >= 2 && value < 100) {
        QString figure = fixed(value, 1);
        if (figure.endsWith(QLatin1String(".0"))) figure.chop(2);
        return figure + u' ' + unit;
    }
    return fixed(value, 0) + u' ' + unit;
}

QString timeAgoText(const QDateTime& date, const QDateTime& now) {
    // A future date gives a negative difference and ends here too, so the units below start from a
    // full minute.
    if (date.msecsTo(now) < 60 * 1000) {
        return qtTrId("Date-JustNow");
    }
    return largestElapsedUnit(date.toLocalTime(), now.toLocalTime()) + qtTrId("Date-Ago");
}

QString shortestDecimalText(double value) {
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.')) text += QStringLiteral(".0");
    return text;
}
