#pragma once
// Pictures a plugin or the clipboard hands over (files of a plugin's folder,
// downloads, copies), decoded within bounds whatever their bytes claim. The header
// is read before any pixel: a picture whose decode would hold more than
// kMaxDecodedBytes is refused undecoded, and one larger than the box it is shown in
// is decoded at that size (formats that cannot decode scaled are scaled right after).
// The pictures a picture holds count too: an icon file is bounded by its largest
// entry, not by what its directory says; an SVG's <image> elements must be inline
// pictures ("data" URIs, no nested SVG) and their decodes count against the budget,
// and an <image> naming a file refuses the SVG, so no file is ever opened for one. An
// SVG is refused past kMaxSvgDrawnElements (each element counted as often as <use>
// repeats it) and is always drawn at the size shown, never at its own canvas size,
// and smaller still when its elements are many (kSvgDrawBudget).
// Any thread; plugin and clipboard pictures decode on PictureDecodePool
// (Util/PictureDecodePool.h).
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

struct DecodedPicture {
    QImage image;     // null when refused
    QString refusal;  // why, safe to log; empty when decoded
};

// A decode may hold 4096 x 4096 pixels of 4 bytes, 64 MiB; pixels of 8 bytes (16 bits a
// channel) count twice. Every pixel counts at least 4 bytes: it is drawn as such.
constexpr qint64 kMaxDecodedPixels = 4096LL * 4096;
constexpr qint64 kMaxDecodedBytes = kMaxDecodedPixels * 4;
// Formats that decode straight at a smaller size (JPEG; PNG of 8-bit RGB or RGBA, not
// interlaced) never hold the whole picture, so they may be larger; reading them still
// takes time, bounded here.
constexpr qint64 kMaxScalableSourcePixels = 16 * kMaxDecodedPixels;
constexpr qint64 kMaxSvgDrawnElements = 10'000;
// Drawing time grows with elements times pixels: an SVG is drawn smaller than asked
// when its elements times its pixels would exceed this (1,000 elements: 1000 x 1000 px).
constexpr qint64 kSvgDrawBudget = 1'000'000'000;
// An .svgz larger than this once unpacked is refused.
constexpr qint64 kMaxSvgBytes = 8 * 1024 * 1024;

// Decodes `bytes`, fitted into `box` with its proportions kept when larger; an
// empty box keeps the picture's own size (an SVG without one is drawn at 128 px).
DecodedPicture decodePicture(const QByteArray& bytes, QSize box);

// The box that, filled in the picture's proportions, covers `shown`: for a picture
// cropped to its box rather than shown small. Read from the header alone; an SVG,
// which has no pixels of its own to keep, is drawn into `shown`.
QSize coveringBox(const QByteArray& bytes, QSize shown);

// Bounds every decode Qt makes in this process at kMaxDecodedBytes, those the decoder
// leaves to it included (an icon entry, an SVG's inline picture): set once at start.
void limitPictureAllocations();
