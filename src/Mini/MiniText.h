#pragma once
// Text rules of the search field and the rows: what counts as blank and how
// sizes and times read as numbers (characters are counted by Util/CharacterCount).
#include <QString>
#include <QStringView>

#include "Util/CharacterCount.h"

// Without leading and trailing spaces and tabs; line breaks stay.
QString trimmedSpacesAndTabs(QStringView text);
// Without any space or tab.
QString withoutSpacesAndTabs(QStringView text);

// The shortest decimal text that reads back as the same number, always with a
// fractional part: 640 gives "640.0", 512.5 gives "512.5".
QString shortestDecimalText(double value);
