#include <gtest/gtest.h>

#include <QNetworkReply>
#include <nlohmann/json.hpp>

#include "Plugin/JSEngine/Handler/HttpClient.h"
#include "Plugin/JSEngine/NativeHold.h"
#include "Plugin/JSEngine/ScriptTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"

using namespace scripttest;

namespace {

constexpr const char* kPlugin = "http.handler.plugin";

// `send(options)` makes a request; `answers` collects each callback's
// arguments as JSON text.
const QString kScript = QStringLiteral(R"(
var answers = [];
function send(options) {
    _http._sendRequest(typeof options === 'string' ? options : JSON.stringify(options), function () {
        answers.push(JSON.stringify(Array.prototype.slice.call(arguments)));
    });
}
)");

class HttpHandlerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { LocalHttpServer::trustCertificate(); }
    void SetUp() override {
        engine = runPlugin(unservedModules(), kPlugin, plugin.folder());
        ASSERT_TRUE(engine);
        eval(*engine, "require('http')");
    }
    void TearDown() override { stopPlugin(kPlugin); }

    // Sends and waits for the answer; its JSON text.
    QString answerTo(const QString& options, int timeoutMs = 5000) {
        eval(*engine, "answers = []");
        eval(*engine, "send(" + options + ")");
        (void)QTest::qWaitFor([&] { return eval(*engine, "answers.length") != "0"; }, timeoutMs);
        return eval(*engine, "answers[0]");
    }
    static QString quoted(const QString& text) {
        return QString::fromStdString(nlohmann::json(text.toStdString()).dump());
    }
    static QString notKept() {
        return QStringLiteral("[{\"code\":%1,\"description\":\"%2\"}]")
            .arg(int(QNetworkReply::OperationCanceledError))
            .arg(HttpClient::kNotKeptDescription);
    }
    // Leaves the plugin room for `free` bytes more by its own count: a native module holds the rest
    // of its bound, counted exactly and at once. The heap may measure a little more later on
    // than by its last reading; the cases leave room for that.
    void leaveThePluginFree(std::int64_t free) {
        ballast = std::make_unique<NativeHold>(engine);
        ASSERT_TRUE(ballast->resize(ScriptLimits::heapBytes - free - engine->held()));
    }

    TempPlugin plugin{kScript};
    std::shared_ptr<JSEngine> engine;
    std::unique_ptr<NativeHold> ballast;
    LocalHttpServer secure{LocalHttpServer::Transport::tls};
    LocalHttpServer plain;
};

TEST_F(HttpHandlerTest, RefusalsComeAtOnceAndSendNothing) {
    const std::pair<QString, const char*> cases[] = {
        {quoted(plain.url("/a")),
         "No http request allowed by default. Please use https instead. You may use allowHTTPRequest option "
         "for "
         "debugging purposes."},
        {"{url: " + quoted(plain.url("/a")) + ", allowHTTPRequest: 'true'}", "No http request allowed by default."},
        {"{method: 'GET'}", "Invalid http/https url."},  // no "url": the whole text is taken as the URL
        {"'ftp://example.com/x'", "Invalid http/https url."},
        {"{url: 'httpx://example.com/', allowHTTPRequest: true}", "Invalid http/https url."},
        {"'no url at all'", "Invalid http/https url."},
        {"{url: " + quoted(secure.url("/a")) + ", method: 'GET /evil'}", "Invalid request options."},
        {"{url: " + quoted(secure.url("/a")) + ", headers: {'X-A': 'b\\r\\nX-Evil: 1'}}", "Invalid request options."},
        {"{url: " + quoted(secure.url("/a")) + ", headers: {'X A': 'b'}}", "Invalid request options."},
    };
    for (const auto& [options, message] : cases) {
        eval(*engine, "answers = []");
        eval(*engine, "send(" + options + ")");
        EXPECT_TRUE(eval(*engine, "answers[0]").startsWith("[\"" + QString::fromLatin1(message)))
            << options.toStdString() << " gave " << eval(*engine, "answers[0]").toStdString();
    }
    drainMain();
    EXPECT_TRUE(secure.requests.isEmpty());
    EXPECT_TRUE(plain.requests.isEmpty());
}

TEST_F(HttpHandlerTest, ResponsesWithAnyStatusAreResults) {
    secure.route("/missing", {404, {{"Content-Type", "text/plain"}, {"X-Note", "a"}}, "gone"});
    const QString answer = answerTo(quoted(secure.url("/missing?token=secret")));
    const auto parsed = nlohmann::json::parse(answer.toStdString());
    EXPECT_TRUE(parsed[0].is_null()) << answer.toStdString();
    EXPECT_EQ(parsed[1]["statusCode"], 404);
    EXPECT_EQ(parsed[1]["data"], "gone");
    EXPECT_EQ(parsed[1]["url"], secure.url("/missing?token=secret").toStdString()) << "the URL as given";
    EXPECT_EQ(parsed[1]["headers"]["X-Note"], "a");
    ASSERT_EQ(secure.requests.size(), 1);
    EXPECT_EQ(secure.requests[0].method, "GET");

    const QString capitals = secure.url("/missing").replace("https:", "HTTPS:");
    EXPECT_TRUE(answerTo(quoted(capitals)).contains("\"statusCode\":404")) << "the scheme's case does not matter";
}

TEST_F(HttpHandlerTest, ParametersGoInTheQueryOrTheBody) {
    secure.route("/p", {200, {}, "ok"});
    answerTo("{url: " + quoted(secure.url("/p?x=1")) + ", parameters: {a: [1, 2], b: {c: true}, d: 'e f'}}");
    answerTo("{url: " + quoted(secure.url("/p")) + ", method: 'post', parameters: {a: [1], b: 'x&y'}," +
             " headers: {'X-Token': 'abc'}}");
    EXPECT_TRUE(answerTo("{url: " + quoted(secure.url("/p")) + ", method: 'HEAD', parameters: {h: 1}}")
                    .contains("\"statusCode\":200"));
    ASSERT_EQ(secure.requests.size(), 3);
    EXPECT_EQ(secure.requests[0].target, "/p?x=1&a%5B%5D=1&a%5B%5D=2&b%5Bc%5D=1&d=e%20f");
    EXPECT_EQ(secure.requests[2].target, "/p?h=1");
    EXPECT_EQ(secure.requests[1].method, "post") << "sent as given";
    EXPECT_EQ(secure.requests[1].body, "a%5B%5D=1&b=x%26y");
    EXPECT_EQ(secure.requests[1].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(secure.requests[1].header("X-Token"), "abc");
}

TEST_F(HttpHandlerTest, PlainHttpOnlyWhenAllowed) {
    plain.route("/ok", {200, {}, "plain"});
    EXPECT_TRUE(answerTo("{url: " + quoted(plain.url("/ok")) + ", allowHTTPRequest: true}").contains("\"plain\""));
    EXPECT_EQ(plain.requests.size(), 1);
}

TEST_F(HttpHandlerTest, BodiesDecodeWithTheDeclaredCharset) {
    secure.route("/latin", {200, {{"Content-Type", "text/plain; charset=ISO-8859-1"}}, "caf\xe9"});
    secure.route("/undeclared", {200, {{"Content-Type", "text/plain"}}, "caf\xe9"});
    secure.route("/unknown", {200, {{"Content-Type", "text/plain; charset=utf8x"}}, "caf\xc3\xa9"});
    EXPECT_TRUE(answerTo(quoted(secure.url("/latin"))).contains("caf\u00e9"));
    EXPECT_EQ(answerTo(quoted(secure.url("/undeclared"))), "[\"Can't convert data to string in UTF8 encoding\"]");
    EXPECT_TRUE(answerTo(quoted(secure.url("/unknown"))).contains("caf\u00e9")) << "an unknown charset means UTF-8";
}

// The body's text reaches the script as it was, whatever it holds that JSON text must escape.
TEST_F(HttpHandlerTest, BodyTextArrivesUnchanged) {
    const std::pair<const char*, std::string> cases[] = {
        {"/plain", "plain text"},
        {"/quotes", "say \"hi\" \\ back\\"},
        {"/controls", std::string("tab\tline\nreturn\rnul\0bell\aend", 28)},
        {"/unicode", "caf\u00e9 \u2028 \U0001F600"},
        {"/json", "{\"data\": [1, \"\\u0041\"]}"},
        {"/empty", ""},
    };
    for (const auto& [path, text] : cases) {
        secure.route(path, {200, {{"Content-Type", "text/plain; charset=utf-8"}}, QByteArray::fromStdString(text)});
    }
    for (const auto& [path, text] : cases) {
        const auto parsed = nlohmann::json::parse(answerTo(quoted(secure.url(path))).toStdString());
        EXPECT_EQ(parsed[1]["data"], text) << path;
        EXPECT_EQ(parsed[1]["statusCode"], 200) << path;
    }
}

TEST_F(HttpHandlerTest, RedirectsNeverLeaveHttps) {
    plain.route("/target", {200, {}, "insecure"});
    secure.route("/down", {302, {{"Location", plain.url("/target").toUtf8()}}, ""});
    const QString answer = answerTo("{url: " + quoted(secure.url("/down")) + ", allowHTTPRequest: true}");
    EXPECT_EQ(answer, QStringLiteral("[{\"code\":%1,\"description\":\"A redirect to plain http was refused.\"}]")
                          .arg(int(QNetworkReply::InsecureRedirectError)));
    EXPECT_TRUE(plain.requests.isEmpty());
}

TEST_F(HttpHandlerTest, OversizeBodiesAreAFailure) {
    const QByteArray oversize = QByteArray::number(HttpClient::kMaxBodySize + 1);
    // Refused on the header alone: the server never has to send that much.
    secure.route("/announced", {200, {{"Content-Length", oversize}}, "x", false});
    secure.route("/streamed", {200, {}, QByteArray(HttpClient::kMaxBodySize + 1, 'x'), false});
    for (const char* path : {"/announced", "/streamed"}) {
        // Streaming 64 MiB through TLS takes a while on a busy machine.
        EXPECT_EQ(answerTo(quoted(secure.url(path)), 120000),
                  QStringLiteral("[{\"code\":%1,\"description\":\"The response body is larger than 64 MiB.\"}]")
                      .arg(int(QNetworkReply::OperationCanceledError)))
            << path;
    }
}

// A body counts against the plugin's memory from its header on (the length it announces) and
// as it arrives: one that would take the plugin past its bound is not taken in, and the plugin
// is not stopped for it.
TEST_F(HttpHandlerTest, BodiesCountAgainstThePluginsMemory) {
    const QByteArray body(16 << 20, 'x');
    secure.route("/announced", {200, {}, body});
    secure.route("/streamed", {200, {}, body, false});
    // Announced but never sent: counted only as it arrived, it would fail at the connection's end instead.
    secure.route("/promised", {200, {{"Content-Length", QByteArray::number(body.size())}}, "x", false});
    leaveThePluginFree(40 << 20);  // a 16 MiB body counts five times its size
    for (const char* path : {"/announced", "/streamed", "/promised"}) {
        EXPECT_EQ(answerTo(quoted(secure.url(path)), 120000), notKept()) << path;
    }
    EXPECT_FALSE(engine->stopped());
}

// Requests in flight count together: of two bodies each announced to take most of what the
// plugin may still hold (with their answers), the second is refused at its header while the
// first still waits for its body.
TEST_F(HttpHandlerTest, BodiesInFlightCountTogether) {
    // Announces 40 MiB, each counting 200 MiB, and sends one byte of it.
    QTcpServer stalling;
    stalling.listen(QHostAddress::LocalHost);
    QObject::connect(&stalling, &QTcpServer::pendingConnectionAvailable, &stalling, [&stalling] {
        while (QTcpSocket* socket = stalling.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                if (socket->property("answered").toBool()) return;
                socket->setProperty("answered", true);
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(40 << 20) + "\r\n\r\nx");
            });
        }
    });
    leaveThePluginFree(300 << 20);
    eval(*engine, "answers = []");
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(stalling.serverPort());
    for (int i = 0; i < 2; ++i) eval(*engine, "send({url: " + quoted(url) + ", allowHTTPRequest: true})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return eval(*engine, "answers.length") == "1"; }, 30000));
    EXPECT_EQ(eval(*engine, "answers[0]"), notKept());
    EXPECT_FALSE(engine->stopped());
}

TEST_F(HttpHandlerTest, NoResponseAtAll) {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString url = QStringLiteral("https://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(answerTo(quoted(url)), "[\"HTTP response nil.\"]");
}

TEST_F(HttpHandlerTest, LogsKeepNoQueryHeaderOrParameter) {
    secure.route("/logged", {200, {}, "body-text"});
    LogCapture log;
    answerTo("{url: " + quoted(secure.url("/logged?token=query-secret")) +
             ", method: 'POST', parameters: {p: 'param-secret'}, headers: {'X-Key': 'header-secret'}}");
    const QString all = log.messages().join('\n');
    EXPECT_TRUE(all.contains(secure.url("/logged"))) << all.toStdString();
    for (const char* secret : {"query-secret", "param-secret", "header-secret", "body-text"}) {
        EXPECT_FALSE(all.contains(secret)) << secret;
    }
}

TEST_F(HttpHandlerTest, WithoutCallbackTheRequestStillGoes) {
    secure.route("/quiet", {200, {}, "ok"});
    eval(*engine, "_http._sendRequest(" + quoted(secure.url("/quiet")) + ")");
    eval(*engine, "_http._sendRequest('http://127.0.0.1:1/')");
    EXPECT_TRUE(waitFor([&] { return secure.requests.size() == 1; }));
}

}  // namespace

// Options whose JSON would be longer than 16 Mi characters are refused: request throws a
// RangeError, sends nothing and calls no callback. Others are sent as JSON.stringify writes them.
TEST_F(HttpHandlerTest, HugeOptionsAreRefusedBeforeTheyAreWritten) {
    secure.route("/p", {200, {}, "ok"});
    eval(*engine,
         "var http = require('http'), answered = 0, s = 'x'.repeat(100000), shared = [];\n"
         "for (var i = 0; i < 10000; i++) shared.push(s);");
    EXPECT_EQ(eval(*engine, "try { http.request({ url: " + quoted(secure.url("/p")) +
                                ", parameters: { p: shared } }, function () { answered++; }); }"
                                " catch (error) { String(error); }"),
              "RangeError: The value is too large: its JSON is longer than 16777216 characters.");
    // One the script writes in JSON.stringify's stead, for its toJSON.
    eval(*engine, "http.request({ url: " + quoted(secure.url("/p")) +
                      ", parameters: { p: { toJSON: function () { return 'q'; } } } }, function () { answered++; });");
    (void)QTest::qWaitFor([&] { return eval(*engine, "answered") != "0"; }, 5000);
    drainMain();
    EXPECT_EQ(eval(*engine, "answered"), "1");
    ASSERT_EQ(secure.requests.size(), 1);
    EXPECT_EQ(secure.requests[0].target, "/p?p=q");
}
