#pragma once
// The picture of a plugin's status item where the panel shows no label: its
// texts, and its icon above a single line, in a square. Panels squeeze every
// picture into a square, so the texts are set small, at one size for every
// item, and shrink only when a text would not fit otherwise.
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <optional>

#include "Plugin/SurfaceData/MenuBarData.h"

struct MenuBarImageParts {
    std::optional<SurfaceData::MenuBarText> title;
    std::optional<SurfaceData::MenuBarText> detail;
    QImage icon;  // null for none
};

// One line of text, set: its glyphs where they go from its top left corner, and its size.
struct MenuBarTileLine {
    QList<QGlyphRun> glyphs;
    QSizeF size;
};

// How the texts are set in a square: the lines, top first, and the share of the
// one text size they are drawn at (1 unless a line would not fit otherwise).
struct MenuBarTileText {
    QList<SurfaceData::MenuBarText> lines;
    qreal shrink = 1;
    bool withIcon = false;  // the icon takes the upper half
    // Each line's glyphs and size, in points: the same for every size of square.
    QList<MenuBarTileLine> glyphLines;
};

// The lines of a square picture. Title and detail take a line each and shrink
// together; a lone title goes below the icon when there is one. A lone title too wide for the
// square is split in two lines at a space; lines that would shrink below a
// readable size lose the detail first, then whole words from their end. No
// lines: nothing to draw (no title; or an empty title without detail).
MenuBarTileText menuBarTileText(const MenuBarImageParts& parts);

// The square of `side` pixels: the icon in the upper half above a lone title,
// or the lines centred. Null when there are no lines.
QImage composeMenuBarTile(const MenuBarImageParts& parts, int side);
// The same from texts already set (they are the same at every size).
QImage composeMenuBarTile(const MenuBarTileText& text, const QImage& icon, int side);
