#pragma once
// The pictures a picture holds, read from its bytes before Qt decodes any of it:
// an icon file's entries (an entry may be a PNG of any size, whatever the icon's
// directory says) and an SVG's <image> elements (Qt decodes them whole when it reads
// the document, and reads a file an element names from anywhere). Any thread.
#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// The largest entry of an .ico or .cur file: the size its PNG header gives, else its
// directory's. Nothing when the directory or an entry is broken.
std::optional<QSize> largestIconEntry(const QByteArray& icon);

// The references of an SVG's <image> elements (any attribute named href, whatever its
// prefix), as the SVG renderer reads them; nothing when the document is not well-formed.
std::optional<QList<QString>> svgImageReferences(const QByteArray& svg);

// The bytes the renderer decodes for an inline <image> reference (one starting "data",
// read as the renderer reads it: empty when it has no base64 content); nothing for a
// reference to a file.
std::optional<QByteArray> inlinePictureBytes(const QString& reference);

// The width and height a PNG's header gives; nothing when `png` is no PNG.
std::optional<QSize> pngHeaderSize(const QByteArray& png);
