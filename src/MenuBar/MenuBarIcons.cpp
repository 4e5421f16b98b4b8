/*
 * Renders two built-in SVG resources through one helper, each picture with its own cache, so that
 * equal scales cannot mix them up.
 */
#include "MenuBar/MenuBarIcons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QImage cachedDrawing(QHash<qreal, QImage>& cache, const QString& resource, qreal pointScale, qreal scale) {
    if (const auto found = cache.constFind(scale); found != cache.cend()) return *found;
    QSvgRenderer renderer(resource);
    // A drawing 32 units wide at point scale 0.5 and scale 2 gives 32 pixels.
    const QSize size = (QSizeF(renderer.defaultSize()) * pointScale * scale).toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels, which would show wherever the drawing is
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    cache.insert(scale, image);
    return image;
}

}  // namespace

QImage defaultMenuBarIcon(qreal scale) {
    static QHash<qreal, QImage> cache;
    return cachedDrawing(cache, QStringLiteral(":/images/menubar-icon.svg"), 1.0, scale);
}

QImage errorMenuBarIcon(qreal scale) {
    static QHash<qreal, QImage> cache;
    return cachedDrawing(cache, QStringLiteral(":/images/menubar-error.svg"), 0.5, scale);
}
