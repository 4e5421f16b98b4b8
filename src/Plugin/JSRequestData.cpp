/*
 * Turns a script's options object into a request record, keeping the URL both as written and, when
 * it parses, as a QUrl that the two scheme checks rely on.
 */
#include "Plugin/JSRequestData.h"

#include "Plugin/JSONFields.h"
#include "Util/Log.h"

std::optional<JSRequestData> JSRequestData::fromJSON(const nlohmann::json& object) {
    if (!object.is_object() || !object.contains("url")) {
        logError(QStringLiteral("No url found."));
        return std::nullopt;
    }
    JSRequestData data;
    JSONFields::read(object, "url", data.urlString);
    JSONFields::read(object, "method", data.method);
    // Parameters and headers are tested by hand, so one of the wrong type is skipped without the
    // warning that JSONFields::read logs.
    if (const auto parameters = object.find("parameters"); parameters != object.end() && parameters->is_object()) {
        data.parameters = *parameters;
    }
    if (const auto headers = object.find("headers"); headers != object.end() && headers->is_object()) {
        QList<QPair<QString, QString>> read;
        for (const auto& [name, value] : headers->items()) {
            if (!value.is_string()) {
                // One value that is no text drops all the headers: {"A": "1", "B": 2} reads A,
                // then clears it at B.
                read.clear();
                break;
            }
            read.append({QString::fromStdString(name), QString::fromStdString(value.get<std::string>())});
        }
        data.headers = read;
    }
    JSONFields::read(object, "allowHTTPRequest", data.allowHTTPRequest);
    // A null or non-text url leaves urlString empty, so url stays absent and both scheme checks
    // give false.
    const QUrl url(data.urlString, QUrl::StrictMode);
    if (url.isValid() && !url.isEmpty()) data.url = url;
    return data;
}

bool JSRequestData::isHTTPURL() const { return url && url->scheme().toLower().startsWith(QLatin1String("http")); }

bool JSRequestData::isHTTPSURL() const { return isHTTPURL() && url->scheme().toLower() == QLatin1String("https"); }
