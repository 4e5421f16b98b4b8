/*
 * Returns the window icon at the asked size or, when none is set, paints the mark over the default
 * tile.
 */
#include "UI/ApplicationIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

#include "Extension/NamedImage.h"

QImage applicationIconImage(int side) {
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) return icon.pixmap(side, side).toImage();
    QImage tile = namedImage(u"DockTile-Default");
    const QImage mark = namedImage(u"menubar-icon", tile.width() / 36.0);
    QPainter painter(&tile);
    const QSizeF tileSide = tile.deviceIndependentSize();
    // Centred at half the tile's size: on 128 points it spans 32 to 96.
    painter.drawImage(QRectF(tileSide.width() / 4, tileSide.height() / 4, tileSide.width() / 2, tileSide.height() / 2),
                      mark);
    return tile;
}
