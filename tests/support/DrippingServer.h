#pragma once
// An HTTP server on 127.0.0.1 that announces a body and sends it a byte at a
// time, never silent for long: only an overall deadline ends a fetch from it.
// Runs on the test's thread.
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class DrippingServer {
  public:
    DrippingServer() {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
            auto* drip = new QTimer(socket);
            QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            drip->start(50);
        });
        server_.listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/slow").arg(server_.serverPort())); }

  private:
    QTcpServer server_;
};
