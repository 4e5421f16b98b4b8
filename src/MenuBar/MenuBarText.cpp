/*
 * Turns a status item's text into something that can be measured and drawn. Strings are shortened
 * first, then laid out as unwrapped lines stacked from the top, and the width is read back from
 * the finished layout. Digits and a few signs can take a different font from the rest, through
 * format ranges laid over the base font.
 */
#include "MenuBar/MenuBarText.h"

#include <QGuiApplication>

#include "UI/MonospaceFont.h"
#include "Util/CharacterCount.h"

namespace {

constexpr int kMaxCharacters = 100;
const QString kFixedWidthCharacters = QStringLiteral("1234567890%+-*/");

QFont systemFont(int pixelSize) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

QString menuBarCutText(const QString& text) { return cutToCharacters(text, kMaxCharacters, u"\u2026"); }

// Line feeds go first, so they do not count towards the limit; "a\nb" becomes "ab", with no space
// put in.
QString menuBarSingleLineText(const QString& text) { return menuBarCutText(QString(text).remove(QLatin1Char('\n'))); }

QFont menuBarMonospaceFont(int pixelSize) {
    QFont font = monospaceFont();
    font.setPixelSize(pixelSize);
    return font;
}

std::unique_ptr<QTextLayout> menuBarTextLayout(const QString& text, int pixelSize, bool useMonospaceFont) {
    QString laidOut = text;
    // QTextLayout breaks lines at the line separator, not at a line feed. One character replaces
    // one, so positions stay the same.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(
        laidOut, useMonospaceFont ? menuBarMonospaceFont(pixelSize) : systemFont(pixelSize));
    if (!useMonospaceFont) {
        QTextCharFormat fixedWidth;
        fixedWidth.setFont(menuBarMonospaceFont(pixelSize));
        QList<QTextLayout::FormatRange> ranges;
        for (qsizetype i = 0; i < laidOut.size(); ++i) {
            if (!kFixedWidthCharacters.contains(laidOut.at(i))) continue;
            // Neighbouring characters share one range. In "CPU 42%" the 4 opens a range at 4 of
            // length 1; the 2 at 5 and the % at 6 each meet its end and extend it to length 3.
            if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == i) {
                ++ranges.last().length;
            } else {
                ranges.append({static_cast<int>(i), 1, fixedWidth});
            }
        }
        layout->setFormats(ranges);
    }
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    // Kept shaped: a text is measured, then its glyphs are taken, and without the cache the
    // engine would shape it again for each.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

qreal menuBarTextWidth(const QTextLayout& layout) {
    qreal width = 0;
    for (int i = 0; i < layout.lineCount(); ++i) width = std::max(width, layout.lineAt(i).naturalTextWidth());
    return width;
}
