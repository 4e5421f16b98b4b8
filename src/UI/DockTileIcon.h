#pragma once
// The application's icon while a plugin draws the tile, at every size a task
// bar, switcher or dock asks for. The large size is the full tile; the small
// ones cannot hold its parts readably, so they show the title alone (the
// detail too from 48 pixels), as large as fits, white on the accent colour.
#include <QIcon>
#include <QImage>
#include <QString>
#include <array>

#include "Extension/VxColor.h"

struct DockTileContent {
    QString title;
    QString detail;
    QImage icon;  // the plugin's; null for none
};

class DockTileIcon {
  public:
    // The sizes drawn, in points.
    static constexpr std::array<int, 5> kSides{16, 24, 32, 48, 128};

    // Every size at `devicePixelRatio` pixels per point.
    static QIcon icon(const DockTileContent& content, Appearance appearance, qreal devicePixelRatio);
    // One size, `side` pixels square, below the full tile's size.
    static QImage compactTile(const DockTileContent& content, int side, Appearance appearance);
};
