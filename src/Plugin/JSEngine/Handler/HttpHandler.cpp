#include "Plugin/JSEngine/Handler/HttpHandler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThreadPool>

#include "Plugin/HttpFormEncoding.h"
#include "Plugin/JSEngine/Handler/HttpClient.h"
#include "Plugin/JSEngine/NativeHold.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Util/Charset.h"
#include "Util/JSONDepth.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

const QVariant kSuccess = QVariant::fromValue(nullptr);
const QString kInvalidOptions = QStringLiteral("Invalid request options.");

// Scheme, host and path only: queries and user info may hold secrets.
QString loggable(const JSRequestData& data) {
    if (!data.url) return QStringLiteral("(no valid url)");
    return data.url->toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

bool hasSafeOptions(const JSRequestData& data) {
    if (!HttpFormEncoding::isToken(data.method)) return false;
    return std::all_of(data.headers.begin(), data.headers.end(), [](const QPair<QString, QString>& header) {
        return HttpFormEncoding::isToken(header.first) && HttpFormEncoding::isSafeHeaderValue(header.second);
    });
}

QNetworkRequest networkRequest(const JSRequestData& data, QByteArray& body) {
    QUrl url = *data.url;
    const QByteArray parameters = HttpFormEncoding::encode(data.parameters);
    const bool inQuery = HttpFormEncoding::parametersGoInQuery(data.method);
    if (!parameters.isEmpty() && inQuery) {
        const QString query = url.query(QUrl::FullyEncoded);
        url.setQuery(query.isEmpty() ? QString::fromLatin1(parameters) : query + u'&' + QString::fromLatin1(parameters),
                     QUrl::StrictMode);
    }
    QNetworkRequest request(url);
    for (const auto& [name, value] : data.headers) request.setRawHeader(name.toLatin1(), value.toUtf8());
    if (!parameters.isEmpty() && !inQuery) {
        body = parameters;
        if (!request.hasRawHeader("Content-Type")) {
            request.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        }
    }
    return request;
}

// The charset named by the Content-Type header when the system knows it, else UTF-8.
Charset responseCharset(const HttpResponse& response) {
    static const QRegularExpression charsetParameter(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                     QRegularExpression::CaseInsensitiveOption);
    for (const auto& [name, value] : response.headers) {
        if (name.compare("Content-Type", Qt::CaseInsensitive) != 0) continue;
        const QRegularExpressionMatch match = charsetParameter.match(QString::fromLatin1(value));
        if (!match.hasMatch()) break;
        if (auto named = Charset::named(match.captured(1))) return *named;
    }
    return *Charset::named(QStringLiteral("UTF-8"));
}

// Response bodies are decoded here; few at once, as each takes several times its size while it is.
QThreadPool& decoders() {
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool();  // never destroyed: a decode may still run at exit
        created->setMaxThreadCount(2);
        return created;
    }();
    return *pool;
}

// Appends `text` as a JSON string, copying the runs that need no escape whole.
void appendJSONString(QString& out, QStringView text) {
    out.append(u'"');
    qsizetype plain = 0;  // where the run not yet copied begins
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\') continue;
        out.append(text.sliced(plain, i - plain));
        if (c >= 0x20) {
            out.append(u'\\').append(QChar(c));
        } else {
            out.append(QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')));
        }
        plain = i + 1;
    }
    out.append(text.sliced(plain)).append(u'"');
}

// What a body costs until its answer is made: itself, its text and the answer's text, two
// bytes a character each. Counted from the header on, so that a body is not taken in when
// its answer could not be made.
constexpr std::int64_t kTakenInFactor = 5;

// The answer for a response, decoded while `hold` counts the memory it takes; a
// failure when the plugin may not hold that much. Any thread.
QVariantList keptAnswerFor(const HttpResponse& response, const QString& urlString, NativeHold& hold) {
    // Then the body and the answer's text until the task ends.
    const std::int64_t bodyBytes = response.body.size();
    if (hold.resize(bodyBytes * kTakenInFactor)) {
        const QVariantList arguments = HttpHandler::answerFor(response, urlString);
        if (hold.resize(bodyBytes + std::int64_t(arguments.value(1).toString().size()) * 2)) return arguments;
    }
    hold.resize(0);
    return {QVariantMap{{QStringLiteral("code"), int(QNetworkReply::OperationCanceledError)},
                        {QStringLiteral("description"), HttpClient::kNotKeptDescription}}};
}

}  // namespace

JSRequestData HttpHandler::reqDataFrom(const QString& options) {
    const QByteArray utf8 = options.toUtf8();
    const nlohmann::json parsed = nlohmann::json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (parsed.is_object()) {
        if (auto data = JSRequestData::fromJSON(parsed)) return *data;
    }
    return *JSRequestData::fromJSON({{"url", options.toStdString()}});
}

void HttpHandler::request(const JSRequestData& data, const std::shared_ptr<ScriptCallback>& callback) const {
    const auto answer = [&callback](const QVariantList& arguments) {
        if (callback) callback->call(arguments);
    };
    logVerbose(QStringLiteral("reqData: ") + data.method + u' ' + loggable(data));
    const QString scheme = data.url ? data.url->scheme() : QString();
    // Only the two web schemes; "httpx" and the like begin with "http" but are no web address.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        logVerbose(QStringLiteral("Invalid http/https url. url: ") + loggable(data));
        return answer({QStringLiteral("Invalid http/https url.")});
    }
    if (!data.isHTTPSURL() && !data.allowHTTPRequest) {
        return answer(
            {QStringLiteral("No http request allowed by default. Please use https instead. You may use "
                            "allowHTTPRequest option for debugging purposes.")});
    }
    if (!hasSafeOptions(data)) {
        pluginError(kInvalidOptions, identifier());
        return answer({kInvalidOptions});
    }
    QByteArray body;
    const QNetworkRequest request = networkRequest(data, body);
    // The body counts against the plugin's memory from its header until the script has it.
    auto hold = std::make_shared<NativeHold>(engine());
    postToMain([identifier = identifier(), request, method = data.method.toLatin1(), body, callback,
                urlString = data.urlString, hold] {
        const auto keep = [hold](qint64 bytes) { return hold->resize(bytes * kTakenInFactor); };
        HttpClient::send(
            identifier, request, method, body, keep, [callback, urlString, hold](const HttpResponse& response) {
                logVerbose(QStringLiteral("Request result: ") + (response.statusCode
                                                                     ? QString::number(*response.statusCode)
                                                                     : QStringLiteral("no response")));
                // Decoding a large body takes seconds: never on the main thread.
                decoders().start([callback, urlString, hold, response] {
                    const QVariantList arguments = keptAnswerFor(response, urlString, *hold);
                    if (callback) callback->call(arguments, hold);
                });
            });
    });
}

QVariantList HttpHandler::answerFor(const HttpResponse& response, const QString& urlString) {
    if (!response.statusCode) return {QStringLiteral("HTTP response nil.")};
    if (response.failure) {
        logError(QStringLiteral("error: ") + response.failureDescription);
        return {QVariantMap{{QStringLiteral("code"), int(*response.failure)},
                            {QStringLiteral("description"), response.failureDescription}}};
    }
    std::optional<QString> data = responseCharset(response).decode(response.body);
    if (!data) return {QStringLiteral("Can't convert data to string in UTF8 encoding")};
    QJsonObject headers;
    for (const auto& [name, value] : response.headers) {
        const QString key = QString::fromLatin1(name);
        const QString text = QString::fromUtf8(value);
        headers.insert(key, headers.contains(key) ? headers.value(key).toString() + QStringLiteral(", ") + text : text);
    }
    const QJsonObject fields{{QStringLiteral("statusCode"), *response.statusCode},
                             {QStringLiteral("url"), urlString},
                             {QStringLiteral("headers"), headers}};
    // The body's text is written into the answer by hand: a JSON value of it would copy it several times.
    const QString rest = QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)).mid(1);
    QString answer;
    answer.reserve(data->size() + rest.size() + 16);
    answer.append(QStringLiteral("{\"data\":"));
    appendJSONString(answer, *data);
    data.reset();
    answer.append(u',').append(rest);
    return {kSuccess, answer};
}

std::span<const HostMethod<HttpHandler>> HttpHandler::methods() {
    static const HostMethod<HttpHandler> table[] = {
        {"_sendRequest",
         [](HttpHandler& self, ScriptCall& call) {
             const QString options = call.string(0);
             if (call.threw()) return call.undefined();
             if (!JSONDepth::within(options)) {
                 pluginError(kInvalidOptions, self.identifier());
                 if (const auto callback = call.callback(1, self.engine())) callback->call({kInvalidOptions});
                 return call.undefined();
             }
             self.request(reqDataFrom(options), call.callback(1, self.engine()));
             return call.undefined();
         }},
    };
    return table;
}
