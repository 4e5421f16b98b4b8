#pragma once
// How the translations module picks a plugin's locale file: the user's
// language, then the file of the `locales` folder named after it.
#include <QString>
#include <QStringList>
#include <optional>

// The language of the first of the user's interface languages ("en-US" gives
// "en"). Chinese keeps its script, so simplified and traditional texts differ
// ("zh-CN" gives "zh-Hans", "zh-TW" and "zh-HK" give "zh-Hant"); the C and
// POSIX locales are "en". Empty when there is no language at all.
QString localeLanguage(const QStringList& uiLanguages);

// The file for the language among the entry names: the first whose base name
// (the name without its last extension) equals the language, else the first
// that begins with it; for a language with a script then the file of a region
// that writes it ("zh_CN.json" or "zh-SG.json" for "zh-Hans"), else the file of
// the plain language ("zh.json"). Names are tried in sorted order, since listings vary.
std::optional<QString> localeFileFor(const QString& language, QStringList names);
