#pragma once
// The address a script asks the desktop to open (`tavo._openURL`).
#include <QString>
#include <QUrl>
#include <optional>

// The text as a URL or, when it is none (a space, say), the text percent-encoded
// as a URL query would be. Nothing unless the result is absolute: text without
// a scheme is no address, whatever a file manager would make of it.
std::optional<QUrl> urlToOpen(const QString& text);
