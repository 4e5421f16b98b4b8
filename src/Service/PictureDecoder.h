#pragma once
// Pictures a plugin hands over (files of its folder, downloads), decoded within
// bounds whatever their bytes claim. The header is read before any pixel: a
// picture that would take more than kMaxDecodedPixels to decode is refused
// undecoded, and one larger than the box it is shown in is decoded at that size
// (formats that cannot decode scaled are scaled right after). An SVG is refused
// past kMaxSvgDrawnElements (each element counted as often as <use> repeats it)
// and is always drawn at the size shown, never at its own canvas size, and
// smaller still when its elements are many (kSvgDrawBudget).
// Any thread; plugin pictures decode on PictureDecodePool (Util/PictureDecodePool.h).
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

struct DecodedPicture {
    QImage image;     // null when refused
    QString refusal;  // why, safe to log; empty when decoded
};

// At 4 bytes a pixel, 64 MiB for one decode: a 4096 x 4096 picture.
constexpr qint64 kMaxDecodedPixels = 4096LL * 4096;
// Formats that decode straight at a smaller size (JPEG) never hold the whole
// picture, so they may be larger; reading them still takes time, bounded here.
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
