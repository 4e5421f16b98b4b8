#pragma once
// How much drawing an SVG document asks for, told before it is drawn. A few bytes
// of SVG can make a renderer draw millions of shapes (a <use> repeats what it
// names, and nested ones multiply), or nest deep enough to exhaust a stack; both
// are counted from the text here without drawing anything.
#include <QByteArray>
#include <optional>

// The number of elements drawing `svg` would visit, each counted as often as the
// <use> elements above it repeat it; stops counting past `limit` and then answers
// limit + 1. Nothing when the document is not well-formed XML, nests deeper than
// kMaxSvgNesting, or a <use> names itself, directly or through others.
std::optional<qint64> svgDrawnElements(const QByteArray& svg, qint64 limit);

constexpr int kMaxSvgNesting = 256;

// The document of a gzip-compressed SVG (.svgz), at most `limit` bytes once unpacked;
// nothing when it is not gzip or unpacks larger.
std::optional<QByteArray> gunzippedSvg(const QByteArray& compressed, qint64 limit);
