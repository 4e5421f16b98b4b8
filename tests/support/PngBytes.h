#pragma once
// A small red picture as the bytes of a PNG file.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

inline QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}
