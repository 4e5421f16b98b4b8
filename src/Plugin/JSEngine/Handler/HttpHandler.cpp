#include "Plugin/JSEngine/Handler/HttpHandler.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThreadPool>

#include "Plugin/HttpFormEncoding.h"
#include "Plugin/JSEngine/Handler/HttpClient.h"
#include "Plugin/JSEngine/NativeHold.h"
#include "Plugin/JSEngine/ScriptCallback.h"
#include "Plugin/JSEngine/ScriptValue.h"
#include "Util/Charset.h"
#include "Util/JSONDepth.h"
#include "Util/Log.h"
#include "Util/MainThread.h"

namespace {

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

// What a body costs until its answer is made: itself (and its parts joined while it is decoded),
// its text (two bytes a character), then that text in UTF-8 and the script's copy of it, made
// from a buffer of two bytes a character. Counted from the header on, so that a body is not
// taken in when its answer could not be made.
constexpr std::int64_t kTakenInFactor = 5;

// A response as the script is answered: `failure` holds the arguments when it is no result.
struct Answer {
    QVariantList failure;
    int statusCode = 0;
    QVariantMap headers;
    // The body's text, made for the script off the main thread: copying a large text there once
    // more is all that is left for the call to do.
    std::shared_ptr<const ScriptString> data;
};

Answer answerFor(const HttpResponse& response) {
    if (!response.statusCode) return {{QStringLiteral("HTTP response nil.")}};
    if (response.failure) {
        logError(QStringLiteral("error: ") + response.failureDescription);
        return {{QVariantMap{{QStringLiteral("code"), int(*response.failure)},
                             {QStringLiteral("description"), response.failureDescription}}}};
    }
    std::optional<QString> text = responseCharset(response).decode(response.body.join());
    if (!text) return {{QStringLiteral("Can't convert data to string in UTF8 encoding")}};
    const QByteArray utf8 = text->toUtf8();
    text.reset();
    Answer answer{{}, *response.statusCode, {}, std::make_shared<const ScriptString>(ScriptString::fromUtf8(utf8))};
    for (const auto& [name, value] : response.headers) {
        const QString key = QString::fromLatin1(name);
        const QString headerText = QString::fromUtf8(value);
        const auto known = answer.headers.constFind(key);
        answer.headers.insert(
            key, known == answer.headers.cend() ? headerText : known->toString() + QStringLiteral(", ") + headerText);
    }
    return answer;
}

// The answer for a response, decoded while `hold` counts the memory it takes; a
// failure when the plugin may not hold that much. Any thread.
Answer keptAnswerFor(const HttpResponse& response, NativeHold& hold) {
    // Then the body and the script's text until the task ends.
    const std::int64_t bodyBytes = response.bodySize();
    if (hold.resize(bodyBytes * kTakenInFactor)) {
        Answer answer = answerFor(response);
        const std::int64_t textBytes = answer.data ? std::int64_t(JSStringGetLength(answer.data->ref())) * 2 : 0;
        if (hold.resize(bodyBytes + textBytes)) return answer;
    }
    hold.resize(0);
    return {{QVariantMap{{QStringLiteral("code"), int(QNetworkReply::OperationCanceledError)},
                         {QStringLiteral("description"), HttpClient::kNotKeptDescription}}}};
}

// The callback's arguments: (null, {statusCode, url, headers, data}) for a result.
ScriptCallback::ArgumentMaker argumentsFor(Answer answer, QString urlString) {
    return [answer = std::move(answer), urlString = std::move(urlString)](JSContextRef ctx,
                                                                          script::ProtectedValues& values) {
        if (!answer.data) {
            for (const QVariant& argument : answer.failure) values.append(script::fromVariant(ctx, argument));
            return true;
        }
        const JSValueRef result =
            script::fromVariant(ctx, QVariantMap{{QStringLiteral("statusCode"), answer.statusCode},
                                                 {QStringLiteral("url"), urlString},
                                                 {QStringLiteral("headers"), answer.headers}});
        values.append(JSValueMakeNull(ctx));
        values.append(result);
        const ScriptString key(QStringLiteral("data"));
        JSObjectSetProperty(ctx, JSValueToObject(ctx, result, nullptr), key.ref(),
                            JSValueMakeString(ctx, answer.data->ref()), kJSPropertyAttributeNone, nullptr);
        return true;
    };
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
                    Answer answer = keptAnswerFor(response, *hold);
                    if (callback) callback->call(argumentsFor(std::move(answer), urlString), {}, hold);
                });
            });
    });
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
