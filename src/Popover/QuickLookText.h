#pragma once
// The text of a clipboard preview: long texts cut, and the first link found
// in it, which the preview makes clickable.
#include <QString>
#include <QUrl>
#include <optional>

inline constexpr int kQuickLookTextLimit = 1500;

// The entry's text, its first kQuickLookTextLimit characters followed by "..."
// when it is longer; empty without one.
QString quickLookText(const std::optional<QString>& string);

struct TextLink {
    qsizetype start = 0;
    qsizetype length = 0;
    QUrl url;
};

// The first web (http, https, "www."), ftp or mailto link in the text.
std::optional<TextLink> firstLink(const QString& text);
