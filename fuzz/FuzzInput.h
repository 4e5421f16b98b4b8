#pragma once
// The fuzzer's bytes as the parsers receive them.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

inline QByteArray fuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Text as typed or read from a file: UTF-8, invalid sequences replaced.
inline QString fuzzText(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
