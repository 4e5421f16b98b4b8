#pragma once
// What an opened link or file asks for: a plugin to download and install, a
// command, a package file to install, or nothing we know. Read from the text
// as given: hosts compare case-sensitively ("installPlugin", "copyDebugInfo",
// "revealLogsFolder"), query items without "=" are skipped and a later item
// replaces an earlier one; a file URL is a package only with the suffix
// "tavoplugin" in exactly that case.
#include <QString>
#include <optional>
#include <variant>

enum class URLCommand { copyDebugInfo, revealLogsFolder };

namespace URLKind {
// tavo://installPlugin?title=…&url=… (and optionally &identifier=…, which the
// downloaded package must then carry).
struct Online {
    QString title;
    QString url;
    std::optional<QString> identifier;
    bool operator==(const Online&) const = default;
};
struct Command {
    URLCommand command;
    bool operator==(const Command&) const = default;
};
// A file URL ending in ".tavoplugin".
struct Archive {
    bool operator==(const Archive&) const = default;
};
struct Unknown {
    bool operator==(const Unknown&) const = default;
};
}  // namespace URLKind

using URLType = std::variant<URLKind::Unknown, URLKind::Online, URLKind::Command, URLKind::Archive>;
