#include "Plugin/PluginVersion.h"

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The run of digits starting at `at`, without its leading zeros; `at` moves past the run.
QStringView digitRun(const QString& text, qsizetype& at) {
    while (at < text.size() - 1 && text[at] == QLatin1Char('0') && isDigit(text[at + 1])) ++at;
    const qsizetype start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return QStringView(text).mid(start, at - start);
}

// Runs of any length: a longer run (without leading zeros) is the larger number.
int compareNumbers(QStringView a, QStringView b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

}  // namespace

int comparePluginVersions(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            if (const int order = compareNumbers(digitRun(a, i), digitRun(b, j)); order != 0) return order;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}
