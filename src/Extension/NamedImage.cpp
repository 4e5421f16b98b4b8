#include "Extension/NamedImage.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

QImage namedImage(QStringView name, qreal scale) {
    const QString base = QStringLiteral(":/images/") + name.toString();
    if (const QString drawing = base + QStringLiteral(".svg"); QFile::exists(drawing)) {
        QSvgRenderer renderer(drawing);
        if (!renderer.isValid()) return {};
        QImage image((QSizeF(renderer.defaultSize()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        image.setDevicePixelRatio(scale);
        return image;
    }
    return QImage(base + QStringLiteral(".png"));
}
