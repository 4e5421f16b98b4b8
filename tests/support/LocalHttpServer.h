/*
 * Each connection gathers its bytes in a buffer of its own until `parse` finds a whole request;
 * `answer` then records it, looks its path up in `routes_`, writes the response and closes. The
 * port is chosen at construction, so tests build addresses with `url`. Over TLS,
 * `trustCertificate` has to run before the client takes its default configuration. `routes_` and
 * `requests` have no lock, as they are used on the server's thread.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, plain or over TLS with the
// test certificate in fixtures/tls. It answers each path with a canned
// response (404 for others), one request per connection, and records what it
// received. Runs on the test's thread: wait with QTest::qWaitFor.
#include <QFile>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class LocalHttpServer {
  public:
    struct Response {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool announceLength = true;  // false: no Content-Length, the body ends with the connection
    };
    struct Request {
        QByteArray method;
        QByteArray target;  // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Header names match in any case; the first match wins, and an absent header gives an
        // empty value.
        QByteArray header(const QByteArray& name) const {
            for (const auto& [key, value] : headers) {
                if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
            }
            return {};
        }
    };
    enum class Transport { plain, tls };

    explicit LocalHttpServer(Transport transport = Transport::plain) : transport_(transport) {
        if (transport == Transport::tls) {
            auto server = std::make_unique<QSslServer>();
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(certificate());
            QFile key(QStringLiteral(TAVO_TEST_FIXTURES "/tls/localhost.key"));
            key.open(QIODevice::ReadOnly);
            configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
            // The server asks clients for no certificate of their own.
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(configuration);
            server_ = std::move(server);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        // For TLS this signal comes after the handshake, once the socket is queued, so `accept`
        // finds it ready for use. The lambda keeps `this`, so the server object must stay where it
        // was built.
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] { accept(); });
        // With no port given the system picks a free one, which keeps servers running side by side
        // from clashing.
        server_->listen(QHostAddress::LocalHost);
    }

    // The test certificate; clients must trust it to reach the TLS server.
    static QSslCertificate certificate() {
        QFile file(QStringLiteral(TAVO_TEST_FIXTURES "/tls/localhost.crt"));
        file.open(QIODevice::ReadOnly);
        return QSslCertificate(file.readAll());
    }
    // Lets every TLS client of this test program trust the test certificate.
    static void trustCertificate() {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(certificate());
        // Changes the default for the whole process; configurations copied from it earlier do not
        // gain the certificate.
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    // A second route for the same path replaces the first.
    void route(const QByteArray& path, Response response) { routes_.insert(path, std::move(response)); }

    QString url(const QString& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(transport_ == Transport::tls ? "https" : "http")
            .arg(server_->serverPort())
            .arg(path);
    }

    QList<Request> requests;

  private:
    void accept() {
        // Drains the queue, since several connections may be waiting by the time this runs.
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            // Shared by the lambda below, which outlives this loop pass and runs once for each
            // batch of bytes.
            auto buffer = std::make_shared<QByteArray>();
            auto answered = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, answered] {
                buffer->append(socket->readAll());
                // Bytes that arrive after the answer are read but ignored, so a connection is
                // never answered twice.
                if (*answered) return;
                if (auto request = parse(*buffer)) {
                    *answered = true;
                    answer(socket, *request);
                }
            });
            // Without this, closed sockets would stay as children of the server until it is
            // destroyed.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // Gives nothing while the request is incomplete; the caller tries again with the longer buffer
    // when more bytes come.
    static std::optional<Request> parse(const QByteArray& buffer) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return std::nullopt;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // removes.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
        if (requestLine.size() < 2) return std::nullopt;
        Request request{requestLine[0], requestLine[1], {}, {}};
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        // A missing Content-Length converts to 0, so a request without a body is complete at the
        // blank line.
        const qsizetype length = request.header("Content-Length").toLongLong();
        // The 4 is the blank line's own bytes: with `end` at 100 and a length of 20, the buffer
        // must hold 124.
        if (buffer.size() < end + 4 + length) return std::nullopt;
        request.body = buffer.mid(end + 4, length);
        return request;
    }

    void answer(QTcpSocket* socket, const Request& request) {
        requests.append(request);
        // "/feed?page=2" is looked up as "/feed", while the recorded target keeps its query.
        const QByteArray path = request.target.split('?').front();
        const Response response = routes_.value(path, Response{404, {}, "not found", true});
        QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\nConnection: close\r\n";
        for (const auto& [name, value] : response.headers) text += name + ": " + value + "\r\n";
        // A HEAD request gets the length the body would have, though the body itself is left out
        // below.
        if (response.announceLength) text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        text += "\r\n";
        socket->write(text);
        if (request.method != "HEAD") socket->write(response.body);
        // Closes only after the pending bytes are written; for a response without a length, this
        // close is what marks the end of the body.
        socket->disconnectFromHost();
    }

    Transport transport_;
    std::unique_ptr<QTcpServer> server_;
    QHash<QByteArray, Response> routes_;
};
