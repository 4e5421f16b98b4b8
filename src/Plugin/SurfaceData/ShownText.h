#pragma once
// The texts of popover and mini-window rows, menu-bar titles and Dock texts as they are
// kept. A row shows a line or two, yet every layout of a text (sizing a label, eliding it
// for a paint) measures it whole: a text of megabytes would hold the main thread for seconds
// at each opening. So a text is cut, when the plugin's data is read, to more than any
// screen's row can show.
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace SurfaceData {

// In UTF-16 units: a row on the widest screens shows a few hundred characters.
inline constexpr qsizetype kMaxShownTextLength = 4096;
// What a module reads of a text it shows: more, so that shownText cuts a longer text where it
// would have cut it whole.
inline constexpr qsizetype kMaxReadTextLength = 2 * kMaxShownTextLength;

// The text whole when it is at most `maxLength` units long, else its start up to the last
// character boundary within that length, followed by "…". A character longer than the
// bound (a letter with thousands of combining marks) is cut, a surrogate pair never.
QString shownText(const QString& text, qsizetype maxLength = kMaxShownTextLength);

// JSONFields::read of a text member, kept as shownText().
void readShownText(const nlohmann::json& object, const char* key, QString& field,
                   qsizetype maxLength = kMaxShownTextLength);
void readShownText(const nlohmann::json& object, const char* key, std::optional<QString>& field,
                   qsizetype maxLength = kMaxShownTextLength);

}  // namespace SurfaceData
