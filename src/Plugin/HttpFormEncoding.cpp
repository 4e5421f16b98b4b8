/*
 * Flattens JSON parameters into "key=value" components joined by "&", and tests methods, header
 * names and header values. Nested values are walked recursively, the key growing with each level,
 * and escaping happens only at the leaves, on the finished key.
 */
#include "Plugin/HttpFormEncoding.h"

#include <QUrl>

using nlohmann::json;

namespace HttpFormEncoding {

namespace {

QByteArray escaped(const std::string& text) { return QUrl::toPercentEncoding(QString::fromStdString(text), "/?"); }

std::string scalarText(const json& value) {
    // Strings are taken as they are because dump() would put them in quotes; it is left for
    // numbers, so 1.5 becomes "1.5".
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_null()) return {};
    return value.dump();
}

// {"b": ["x", {"c": 1}]} yields the keys b[] and b[][c] before escaping. An empty array or object
// adds no component, so its key disappears.
void appendComponents(const std::string& key, const json& value, QByteArrayList& components) {
    if (value.is_object()) {
        for (const auto& [member, nested] : value.items())
            appendComponents(key + "[" + member + "]", nested, components);
    } else if (value.is_array()) {
        for (const json& element : value) appendComponents(key + "[]", element, components);
    } else {
        components.append(escaped(key) + '=' + escaped(scalarText(value)));
    }
}

}  // namespace

QByteArray encode(const json& parameters) {
    QByteArrayList components;
    // Parameters that are no object, null included, encode to an empty string.
    if (parameters.is_object()) {
        for (const auto& [key, value] : parameters.items()) appendComponents(key, value, components);
    }
    return components.join('&');
}

// The comparison is case-sensitive: "get" counts as a method with a body.
bool parametersGoInQuery(const QString& method) {
    return method == QLatin1String("GET") || method == QLatin1String("HEAD") || method == QLatin1String("DELETE");
}

bool isToken(const QString& text) {
    // all_of is true for an empty range, so empty text needs its own refusal.
    if (text.isEmpty()) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               QStringView(u"!#$%&'*+-.^_`|~").contains(c);
    });
}

bool isSafeHeaderValue(const QString& value) {
    return !value.contains(u'\r') && !value.contains(u'\n') && !value.contains(QChar(0));
}

}  // namespace HttpFormEncoding
