#include "Service/MiniWinOrder.h"

namespace MiniWinOrder {

QString onboardingLanguage(const QString& languageCode) {
    return languageCode == u"zh" ? QStringLiteral("zh") : QStringLiteral("default");
}

qint64 firstPlace(const QString& identifier, Category category, const QList<OnboardingList>& lists,
                  const std::function<qint64()>& countInCategory) {
    const QString name = caseName(category);
    const auto list = std::find_if(lists.begin(), lists.end(),
                                   [&](const OnboardingList& candidate) { return candidate.category == name; });
    if (list != lists.end()) {
        const qsizetype position = list->identifiers.indexOf(identifier);
        if (position >= 0) return position;
    }
    return countInCategory();
}

}  // namespace MiniWinOrder
