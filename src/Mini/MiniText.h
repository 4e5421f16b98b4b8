#pragma once
// Text rules of the search field and the rows: what counts as blank, how
// characters are counted (as a reader sees them, not as UTF-16 units) and how
// sizes and times read as numbers.
#include <QString>
#include <QStringView>

// Without leading and trailing spaces and tabs; line breaks stay.
QString trimmedSpacesAndTabs(QStringView text);
// Without any space or tab.
QString withoutSpacesAndTabs(QStringView text);

// The number of user-perceived characters (grapheme clusters).
qsizetype characterCount(QStringView text);
// The first `count` user-perceived characters.
QString leadingCharacters(QStringView text, qsizetype count);

// The shortest decimal text that reads back as the same number, always with a
// fractional part: 640 gives "640.0", 512.5 gives "512.5".
QString shortestDecimalText(double value);
