/*
 * Loads resource images on first request and keeps them for the life of the process, in one map
 * guarded by a mutex and keyed by name and scale.
 */
#include "Extension/NamedImage.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <mutex>

namespace {

QImage loadImage(const QString& name, qreal scale) {
    const QString base = QStringLiteral(":/images/") + name;
    if (const QString drawing = base + QStringLiteral(".svg"); QFile::exists(drawing)) {
        QSvgRenderer renderer(drawing);
        if (!renderer.isValid()) return {};
        // A drawing of 24 x 24 at scale 2 gets 48 x 48 pixels.
        QImage image((QSizeF(renderer.defaultSize()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        // Set after drawing, so that the renderer fills the full pixel size; 48 pixels at ratio 2
        // then count as 24 points.
        image.setDevicePixelRatio(scale);
        return image;
    }
    // The scale has no effect on a bitmap.
    return QImage(base + QStringLiteral(".png"));
}

}  // namespace

// The resources never change, so each image is drawn once: some rows ask for
// theirs with every keystroke.
QImage namedImage(QStringView name, qreal scale) {
    static std::mutex mutex;
    static QHash<std::pair<QString, qreal>, QImage> drawn;
    const std::pair key{name.toString(), scale};
    std::lock_guard lock(mutex);
    const auto found = drawn.constFind(key);
    if (found != drawn.constEnd()) return *found;
    // The lock is held while loading, so two threads never draw the same image twice. Null images
    // are kept as well, so an unknown name is searched for once per scale.
    return *drawn.insert(key, loadImage(key.first, scale));
}
