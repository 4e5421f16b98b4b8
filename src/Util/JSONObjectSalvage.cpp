#include "Util/JSONObjectSalvage.h"

#include <QJsonDocument>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

qsizetype skipSpace(const QByteArray& text, qsizetype at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// Where the value starting at `from` ends: after a string's closing quote or a container's
// closing bracket, or at the character ending a plain value (a number, true, false, null).
// Nothing when the text ends first. The value's own syntax is left to the parser.
std::optional<qsizetype> valueEnd(const QByteArray& text, qsizetype from) {
    int depth = 0;
    bool inString = false;
    for (qsizetype at = from; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\') {
                ++at;
            } else if (c == '"') {
                inString = false;
                if (depth == 0) return at + 1;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) return at;
            if (--depth == 0) return at + 1;
        } else if (depth == 0 && (c == ',' || isSpace(c))) {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace

QJsonObject salvagedMembers(const QByteArray& text) {
    QJsonObject members;
    qsizetype at = skipSpace(text, 0);
    if (at >= text.size() || text[at] != '{') return members;
    at = skipSpace(text, at + 1);
    while (at < text.size() && text[at] == '"') {
        const std::optional<qsizetype> keyEnd = valueEnd(text, at);
        if (!keyEnd) break;
        const qsizetype colon = skipSpace(text, *keyEnd);
        if (colon >= text.size() || text[colon] != ':') break;
        const std::optional<qsizetype> end = valueEnd(text, skipSpace(text, colon + 1));
        if (!end) break;
        // The member alone, parsed as an object of one: a malformed value ends the salvage.
        const QByteArray member = '{' + text.mid(at, *end - at) + '}';
        const QJsonDocument parsed = QJsonDocument::fromJson(member);
        if (!parsed.isObject()) break;
        const QJsonObject one = parsed.object();
        for (auto it = one.begin(); it != one.end(); ++it) members.insert(it.key(), it.value());
        const qsizetype next = skipSpace(text, *end);
        if (next >= text.size() || text[next] != ',') break;
        at = skipSpace(text, next + 1);
    }
    return members;
}
