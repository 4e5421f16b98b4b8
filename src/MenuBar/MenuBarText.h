#pragma once
// The text of a status item: the fonts it is set in and its cut to one line.
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>

// Cut to its first 100 characters followed by "…" when longer.
QString menuBarCutText(const QString& text);

// A title for one line: line feeds removed, then cut.
QString menuBarSingleLineText(const QString& text);

// The monospace font (UI/MonospaceFont.h) at that pixel size.
QFont menuBarMonospaceFont(int pixelSize);

// The text laid out at that pixel size, a line per line feed. In the system font
// digits and the signs "%+-*/" still take the fixed-width font, so that a
// changing number keeps its width; with useMonospaceFont all of it does.
std::unique_ptr<QTextLayout> menuBarTextLayout(const QString& text, int pixelSize, bool useMonospaceFont);

// The width of the widest line of a laid-out text.
qreal menuBarTextWidth(const QTextLayout& layout);
