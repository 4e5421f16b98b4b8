/*
 * Compares two version texts part by part, each part split into a number and a suffix, and stops
 * at the first difference. Nothing is converted to an integer or copied: the parts are views into
 * the caller's strings.
 */
#include "Feed/AppcastVersion.h"

#include <QStringList>

namespace {

struct VersionPart {
    QStringView digits;  // leading zeros removed
    QStringView suffix;
};

VersionPart split(QStringView part) {
    // "007b1" gives digits "7" and suffix "b1"; a part of zeros keeps one "0".
    qsizetype end = 0;
    while (end < part.size() && part[end].isDigit()) ++end;
    QStringView digits = part.first(end);
    while (digits.size() > 1 && digits.front() == u'0') digits = digits.sliced(1);
    return {digits, part.sliced(end)};
}

// Digits of any length compare as numbers without overflowing.
int compareNumbers(QStringView a, QStringView b) {
    // Zero and no digits are made the same, which lets a missing part equal "0".
    if (a.isEmpty() || a == u"0") a = {};
    if (b.isEmpty() || b == u"0") b = {};
    // Without leading zeros the longer number is larger, so "10" beats "9"; equal lengths compare
    // correctly as text.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareParts(QStringView a, QStringView b) {
    const VersionPart left = split(a);
    const VersionPart right = split(b);
    if (const int order = compareNumbers(left.digits, right.digits); order != 0) return order;
    if (left.suffix.isEmpty() != right.suffix.isEmpty()) return left.suffix.isEmpty() ? 1 : -1;
    // Suffixes compare as plain text, so "b10" comes before "b2".
    return left.suffix.compare(right.suffix);
}

}  // namespace

int compareAppcastVersions(const QString& a, const QString& b) {
    const QList<QStringView> left = QStringView(a).trimmed().split(u'.');
    const QList<QStringView> right = QStringView(b).trimmed().split(u'.');
    // Runs over the longer list, so "1.2.1" is newer than "1.2".
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const int order =
            compareParts(i < left.size() ? left[i] : QStringView(), i < right.size() ? right[i] : QStringView());
        if (order != 0) return order < 0 ? -1 : 1;
    }
    return 0;
}
