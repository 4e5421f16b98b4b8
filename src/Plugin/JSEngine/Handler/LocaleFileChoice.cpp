/*
 * Reduces the user's most wanted interface language to a short name, then tries ever looser
 * matches of that name against a folder's entry names, stopping at the first hit. No file is
 * opened here: the caller supplies the listing, and an empty language passes through both steps as
 * no file.
 */
#include "Plugin/JSEngine/Handler/LocaleFileChoice.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

QString localeLanguage(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return {};
    const QString first = uiLanguages.first();
    // Cuts at the first separator, so "en_US.UTF-8" and "en-US" both leave "en".
    const QString language = first.section(QRegularExpression(QStringLiteral("[-_.@]")), 0, 0);
    if (language == QLatin1String("C") || language == QLatin1String("POSIX")) return QStringLiteral("en");
    if (language != QLatin1String("zh")) return language;
    // The locale fills in the script a region implies ("zh-TW" is written in traditional characters).
    const QLocale locale(QString(first).replace(QLatin1Char('_'), QLatin1Char('-')));
    const bool traditional = locale.script() == QLocale::TraditionalHanScript;
    return traditional ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
}

std::optional<QString> localeFileFor(const QString& language, QStringList names) {
    if (language.isEmpty()) return std::nullopt;
    std::sort(names.begin(), names.end());
    const auto baseName = [](const QString& name) { return QFileInfo(name).completeBaseName(); };
    const auto firstWhere = [&](const auto& matches) -> std::optional<QString> {
        const auto found =
            std::find_if(names.cbegin(), names.cend(), [&](const QString& name) { return matches(baseName(name)); });
        return found == names.cend() ? std::nullopt : std::optional(*found);
    };
    if (auto exact = firstWhere([&](const QString& base) { return base == language; })) return exact;
    // A bare prefix test: with "en-US.json" and "en-GB.json" present, the sort above makes "en"
    // take "en-GB.json".
    if (auto prefixed = firstWhere([&](const QString& base) { return base.startsWith(language); })) return prefixed;
    const QString plain = language.section(QLatin1Char('-'), 0, 0);
    // A language without a script part ends here, because the prefix search has already tried its
    // plain name.
    if (plain == language) return std::nullopt;
    // A file named for a region that writes the language's script: "zh_CN" or "zh-SG" for
    // "zh-Hans", "zh_TW" or "zh-HK" for "zh-Hant".
    const QLocale::Script script = QLocale(language).script();
    // For "zh-Hans", the base "zh_TW" gives the code "TW", whose script is traditional, so it is
    // refused. "zh-Hant" gives "Hant", which is no territory code, and is refused as well.
    const auto regionOfScript = [&](const QString& base) {
        if (base.size() <= plain.size() + 1 || !base.startsWith(plain)) return false;
        const QChar separator = base.at(plain.size());
        if (separator != QLatin1Char('_') && separator != QLatin1Char('-')) return false;
        const QString code = base.mid(plain.size() + 1);
        const QLocale region(plain + QLatin1Char('-') + code);
        // An unknown region code would fall back to the language's usual one.
        return QLocale::territoryToCode(region.territory()) == code && region.script() == script;
    };
    if (auto region = firstWhere(regionOfScript)) return region;
    return firstWhere([&](const QString& base) { return base == plain; });
}
