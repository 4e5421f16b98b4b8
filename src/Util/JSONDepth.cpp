/*
 * Measures how deep a JSON text nests in one pass, without recursion or parsing, and stops at the
 * first bracket beyond the limit. UTF-8 bytes and UTF-16 text share the same scan.
 */
#include "Util/JSONDepth.h"

namespace {

char16_t unit(char c) { return static_cast<unsigned char>(c); }
char16_t unit(QChar c) { return c.unicode(); }

template <typename Text>
bool nestsWithin(const Text& text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const auto character : text) {
        const char16_t c = unit(character);
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == u'\\') {
                escaped = true;
            } else if (c == u'"') {
                inString = false;
            }
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'[' || c == u'{') {
            // With a limit of 2, [[1]] passes and [[[1]]] fails at its third bracket.
            if (++depth > limit) return false;
        } else if ((c == u']' || c == u'}') && depth > 0) {
            // Stray closing brackets stop at zero, so they cannot offset later opening ones.
            --depth;
        }
    }
    return true;
}

}  // namespace

namespace JSONDepth {

bool within(QByteArrayView utf8, int limit) { return nestsWithin(utf8, limit); }

bool within(QStringView text, int limit) { return nestsWithin(text, limit); }

}  // namespace JSONDepth
