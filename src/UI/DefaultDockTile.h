#pragma once
// The picture a plugin draws as the application's tile: a background, the
// plugin's round icon, its title and, below, its detail. Made afresh for each
// redraw and rendered to an image.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "Extension/VxColor.h"

class QLabel;

class DefaultDockTile : public QWidget {
  public:
    // The side of the tile, in points, as desktops ask for application icons.
    static constexpr int kSide = 128;

    DefaultDockTile(QSize size, Appearance appearance);

    QLabel* imageView;       // the background
    QLabel* iconView;        // the plugin's icon, round
    QLabel* mainLabel;       // the title
    QLabel* secondaryLabel;  // the detail

    // The plugin's icon, scaled into its circle; a null image leaves the circle empty.
    void setIcon(const QImage& icon, qreal devicePixelRatio);
    // The tile at `devicePixelRatio` pixels per point.
    QImage render(qreal devicePixelRatio);

    // Where each part sits in a tile of `size`, top-left origin, in points.
    struct Layout {
        QRect image;
        QRect icon;
        QRect mainLabel;
        QRect secondaryLabel;
    };
    static Layout layout(QSize size);

  private:
    Appearance appearance_;
};
