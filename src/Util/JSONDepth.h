#pragma once
// How deep a JSON text nests. Plugins hand the host JSON of any shape; parsing,
// copying or converting a value recurses once per level, so a value nested
// thousands deep would exhaust the stack. Every JSON value from a plugin is
// checked here before it is parsed.
#include <QByteArrayView>
#include <QStringView>

namespace JSONDepth {

// Arrays and objects nested deeper than this are refused.
inline constexpr int kMaxDepth = 256;

// Whether the text's arrays and objects nest at most `limit` deep; brackets inside
// strings do not count. The text is not otherwise checked.
bool within(QByteArrayView utf8, int limit = kMaxDepth);
bool within(QStringView text, int limit = kMaxDepth);

}  // namespace JSONDepth
