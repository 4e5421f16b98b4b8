#pragma once
// Table and column names written into SQL text.
#include <QString>

inline QString quotedIdentifier(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }
