#pragma once
// Matching typed text against applications and ordering the matches: the text
// must start a word of the name or of the id's last component (it may run on
// across words), most recently used first, then the earliest match, then the
// shortest name.
#include <QString>
#include <vector>

#include "Util/AppSearch/MDSearchItem.h"

// Blanks removed and lower-cased: "Saf ari" gives "safari".
QString normalizedSearchText(QStringView text);

// The matching items in order, each priority raised by the position of the match.
std::vector<MDSearchItem> rankedSearchResults(const std::vector<MDSearchItem>& items, const QString& normalizedText);
