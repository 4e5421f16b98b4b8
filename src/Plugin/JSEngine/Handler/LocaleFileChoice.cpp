#include "Plugin/JSEngine/Handler/LocaleFileChoice.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

QString localeLanguage(const QStringList& uiLanguages) {
    if (uiLanguages.isEmpty()) return {};
    const QString first = uiLanguages.first();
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
    if (auto prefixed = firstWhere([&](const QString& base) { return base.startsWith(language); })) return prefixed;
    const QString plain = language.section(QLatin1Char('-'), 0, 0);
    if (plain == language) return std::nullopt;
    return firstWhere([&](const QString& base) { return base == plain; });
}
