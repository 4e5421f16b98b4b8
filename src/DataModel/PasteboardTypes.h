#pragma once
// The clipboard types the history looks at, as the MIME types X11 clipboard
// owners offer them. Everything else an item offers is kept as bytes only.
#include <QLatin1StringView>
#include <QStringList>

namespace PasteboardType {
// A list of URLs, one per line; the local files among them are copied files.
inline constexpr QLatin1StringView fileURL{"text/uri-list"};
// Plain text; the UTF-8 form is preferred where an owner offers both.
inline constexpr QLatin1StringView string{"text/plain"};
inline constexpr QLatin1StringView utf8String{"text/plain;charset=utf-8"};
// Image data, in the order an image entry takes them.
inline constexpr QLatin1StringView tiff{"image/tiff"};
inline constexpr QLatin1StringView png{"image/png"};
inline constexpr QLatin1StringView pdf{"application/pdf"};
// Password managers mark the secrets they copy with this type holding "secret".
inline constexpr QLatin1StringView passwordManagerHint{"x-kde-passwordManagerHint"};

inline QStringList imageTypes() { return {tiff, png, pdf}; }
}  // namespace PasteboardType
