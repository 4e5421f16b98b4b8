#pragma once
// Text rules of the search field and the rows: what counts as blank (characters
// are counted by Util/CharacterCount, numbers written by Util/TextFormatting).
#include <QString>
#include <QStringView>

#include "Util/CharacterCount.h"
#include "Util/TextFormatting.h"

// Without leading and trailing spaces and tabs; line breaks stay.
QString trimmedSpacesAndTabs(QStringView text);
// Without any space or tab.
QString withoutSpacesAndTabs(QStringView text);
