/*
 * Decodes the onboarding lists from JSON and picks those for the user's language. The helpers
 * throw at the first thing that does not fit, and decode turns the exception into its error text,
 * so no half-built configuration leaves it. Lookup by language falls back to the default entry,
 * and the language itself comes from the environment.
 */
#include "Plugin/OOBEConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using nlohmann::json;

// The reference points into `object`, which must outlive it. A null member is a type mismatch
// here, not an absent key.
const json& member(const json& object, const char* key, json::value_t type) {
    if (!object.is_object()) throw std::runtime_error("expected an object");
    const auto found = object.find(key);
    if (found == object.end()) throw std::runtime_error(std::string("key not found: ") + key);
    if (found->type() != type) throw std::runtime_error(std::string("type mismatch for key: ") + key);
    return *found;
}

QString text(const json& value) {
    if (!value.is_string()) throw std::runtime_error("expected a string");
    return QString::fromStdString(value.get<std::string>());
}

// Expects an array, which decode ensures through member; one element that is no text throws and
// fails the whole decoding.
QStringList texts(const json& array) {
    QStringList result;
    for (const json& element : array) result.append(text(element));
    return result;
}

OOBELang lang(const json& value) {
    const QString name = text(value);
    if (name == u"default") return OOBELang::defaultLang;
    if (name == u"zh") return OOBELang::zh;
    throw std::runtime_error("cannot initialize OOBELang from invalid value " + name.toStdString());
}

}  // namespace

std::variant<OOBEConfig, QString> OOBEConfig::decode(const QByteArray& bytes) {
    try {
        // parse throws on malformed text, which ends in the same catch as the helpers' errors.
        const json document = json::parse(bytes.begin(), bytes.end());
        OOBEConfig config;
        for (const json& entry : member(document, "plugins", json::value_t::array)) {
            OOBEPlugin plugin;
            plugin.lang = lang(member(entry, "lang", json::value_t::string));
            for (const json& list : member(entry, "lists", json::value_t::array)) {
                plugin.lists.append({text(member(list, "category", json::value_t::string)),
                                     texts(member(list, "identifiers", json::value_t::array))});
            }
            config.plugins.append(plugin);
        }
        config.menuBarPreEnabledList = texts(member(document, "menuBarPreEnabledList", json::value_t::array));
        return config;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

std::optional<QList<OOBEList>> OOBEConfig::lists(OOBELang lang) const {
    for (const OOBEPlugin& plugin : plugins) {
        if (plugin.lang == lang) return plugin.lists;
    }
    return std::nullopt;
}

QList<OOBEList> OOBEConfig::defaultLists() const { return lists(OOBELang::defaultLang).value_or(QList<OOBEList>()); }

// An entry with empty lists still counts as found: the fallback applies only when no entry has the
// language.
QList<OOBEList> OOBEConfig::listsInForce(OOBELang lang) const { return lists(lang).value_or(defaultLists()); }

OOBELang onboardingLanguage(const QString& localeName) {
    // "zh_TW.UTF-8@variant" -> "zh"
    const QString language =
        localeName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    // Compared whole and case-sensitively: "zh_CN.UTF-8" is cut to "zh" and matches, while
    // "zh-Hans" stays uncut and gets the default.
    return language == u"zh" ? OOBELang::zh : OOBELang::defaultLang;
}

OOBELang onboardingLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        // An empty variable counts as unset: with LC_ALL empty, LC_MESSAGES unset and LANG
        // "zh_CN.UTF-8", the result is zh.
        if (!value.isEmpty()) return onboardingLanguage(value);
    }
    return onboardingLanguage(QStringLiteral("en"));
}
