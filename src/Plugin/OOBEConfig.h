#pragma once
// The onboarding lists shipped with the application (oobeConfig.json): per
// user language, which preloaded plugins start enabled and in which order a
// category tab starts, and which start shown in the menu bar.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

enum class OOBELang { defaultLang, zh };  // "default", "zh"

struct OOBEList {
    QString category;         // a category name ("fav", "quick", "news"), compared exactly
    QStringList identifiers;  // in starting display order
};

struct OOBEPlugin {
    OOBELang lang = OOBELang::defaultLang;
    QList<OOBEList> lists;
};

struct OOBEConfig {
    QList<OOBEPlugin> plugins;
    QStringList menuBarPreEnabledList;

    // Strict: every key present with its exact JSON type and "lang" "default"
    // or "zh"; other keys ignored. Gives the configuration or what is wrong.
    static std::variant<OOBEConfig, QString> decode(const QByteArray& json);

    // The lists of the first entry of that language; nothing when none has it.
    std::optional<QList<OOBEList>> lists(OOBELang lang) const;
    // The lists of the first "default" entry; empty when there is none.
    QList<OOBEList> defaultLists() const;
    // The lists of that language, else the default ones.
    QList<OOBEList> listsInForce(OOBELang lang) const;
};

// The user's language for onboarding: the language part of the first set of
// LC_ALL, LC_MESSAGES and LANG ("en" for C, POSIX or none); exactly "zh"
// selects `zh`, every other language `defaultLang`.
OOBELang onboardingLanguage();
OOBELang onboardingLanguage(const QString& localeName);
