#include "Popover/MiniPopUpCellTitle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

const QChar kTitleEllipsis(0x2026);

// Enough characters for any two lines: even at one pixel a character, a line holds no more
// than its width in characters (the few of no width at all are cut with "…" like the rest).
qsizetype charactersLaidOut(int width, int maxLines) { return qsizetype(std::max(width, 1)) * maxLines + 64; }

// A carriage return the row's model kept is a space here, like any other line end.
QString onOneLine(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The last line shown of a text that goes on past it, from where it starts to the end of
// the text laid out: ends in "…", also where what was laid out fits.
QString lastLine(const QString& rest, const QFontMetrics& metrics, int width) {
    const QString line = metrics.elidedText(rest, Qt::ElideRight, width);
    if (line.endsWith(kTitleEllipsis)) return line;
    QString shorter = metrics.elidedText(rest, Qt::ElideRight, width - metrics.horizontalAdvance(kTitleEllipsis));
    if (shorter.endsWith(kTitleEllipsis)) shorter.chop(1);
    return shorter + kTitleEllipsis;
}

}  // namespace

QList<TitleLine> titleLines(const QString& text, const QFont& font, const QRect& box, int maxLines) {
    const QFontMetrics metrics(font);
    const int spacing = metrics.lineSpacing();
    // Lines are a line spacing apart; the last needs only its own height.
    const int fitting = box.height() < metrics.height() ? 0 : 1 + (box.height() - metrics.height()) / spacing;
    const int shown = std::min(maxLines, fitting);
    if (shown <= 0 || text.isEmpty()) return {};

    const QString laidOut = onOneLine(text.left(charactersLaidOut(box.width(), maxLines)));
    QTextLayout layout(laidOut, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    // One line past those shown tells whether the text goes on.
    while (lines.size() <= shown) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        lines << line;
    }
    layout.endLayout();

    const bool goesOn = lines.size() > shown || laidOut.size() < text.size();
    const int count = int(std::min<qsizetype>(lines.size(), shown));
    const int height = metrics.height() + (count - 1) * spacing;
    const int top = box.top() + (box.height() - height) / 2;
    QList<TitleLine> result;
    for (int index = 0; index < count; ++index) {
        const QTextLine& line = lines.at(index);
        const QRect rect(box.left(), top + index * spacing, box.width(), metrics.height());
        const bool last = index == count - 1;
        const QString own = laidOut.mid(line.textStart(), line.textLength());
        const QString shownText =
            last && goesOn ? lastLine(laidOut.mid(line.textStart()), metrics, box.width()) : own.trimmed();
        result.append({shownText, rect});
    }
    return result;
}

MiniPopUpCellTitle::MiniPopUpCellTitle(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QList<TitleLine> MiniPopUpCellTitle::shownLines() const {
    return titleLines(text(), font(), contentsRect(), kMaxLines);
}

QSize MiniPopUpCellTitle::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int oneLine = metrics.horizontalAdvance(text().left(charactersLaidOut(0, 1)));
    return {oneLine, metrics.height() + (kMaxLines - 1) * metrics.lineSpacing()};
}

QSize MiniPopUpCellTitle::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void MiniPopUpCellTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    for (const TitleLine& line : shownLines()) {
        painter.drawText(line.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line.text);
    }
}
