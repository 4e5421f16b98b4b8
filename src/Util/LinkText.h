#pragma once
// Whether a text typed into a search field is, as a whole, a link.
#include <QStringView>
#include <QUrl>
#include <optional>

// The URL parsed from the text as typed when the whole text is a link; nothing
// for arithmetic, for text that is not a URL, and for text in which a link is
// only a part. See LinkText.cpp for what counts as a link.
std::optional<QUrl> urlFromText(QStringView text);
