#pragma once
// Walking the kernel's text files (/proc) without copying them: lines, and
// the blank-separated fields of a line.
#include <QByteArrayView>
#include <charconv>
#include <optional>

namespace kerneltext {

// Calls `visit(line)` for every line, without its line break.
template <typename Visit>
void forEachLine(QByteArrayView text, Visit visit) {
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        visit(end < 0 ? text : text.first(end));
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
    }
}

// The fields of a line, one after another.
class Fields {
  public:
    explicit Fields(QByteArrayView line) : rest_(line) {}

    // The next field; empty at the end of the line.
    QByteArrayView next() {
        qsizetype start = 0;
        while (start < rest_.size() && isBlank(rest_[start])) ++start;
        qsizetype end = start;
        while (end < rest_.size() && !isBlank(rest_[end])) ++end;
        const QByteArrayView field = rest_.sliced(start, end - start);
        rest_ = rest_.sliced(end);
        return field;
    }

  private:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    QByteArrayView rest_;
};

// A whole field read as a number in `base`; nothing for anything else.
inline std::optional<quint64> number(QByteArrayView field, int base = 10) {
    quint64 value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value, base);
    if (field.isEmpty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace kerneltext
