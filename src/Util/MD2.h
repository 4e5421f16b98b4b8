#pragma once
// The MD2 message digest (RFC 1319), which no library we use still offers.
#include <QByteArray>

// 16 bytes.
QByteArray md2Digest(const QByteArray& bytes);
