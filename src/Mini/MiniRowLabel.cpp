/*
 * Paints a label's text itself instead of leaving it to QLabel. The full text stays stored;
 * measuring and painting both flatten it to one line first, and only painting cuts it to the
 * current width.
 */
#include "Mini/MiniRowLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "Util/Whitespace.h"

MiniRowLabel::MiniRowLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Clicks and drags go to the widget beneath, so the text does not block its row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MiniRowLabel::setTextColor(const VxColor& color) {
    textColor_ = color;
    update();
}

void MiniRowLabel::setPixelSize(int pixels) {
    QFont shown = font();
    shown.setPixelSize(pixels);
    setFont(shown);
}

QString MiniRowLabel::oneLineText() const { return onOneLine(text()); }

QString MiniRowLabel::shownText() const {
    return fontMetrics().elidedText(oneLineText(), Qt::ElideRight, contentsRect().width());
}

// An advance of 80.3 with side margins of 2 each gives 81 + 4 = 85.
QSize MiniRowLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // Rounded up: a width rounded down would cut the text it was measured for.
    const int textWidth = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(oneLineText())));
    return {textWidth + margins.left() + margins.right(), fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize MiniRowLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    // Zero width lets a layout shrink the label below its text.
    return {0, fontMetrics().height() + margins.top() + margins.bottom()};
}

void MiniRowLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    // The colour is resolved at each paint, so a repaint is enough after an appearance change.
    painter.setPen(textColor_ ? textColor_->current() : palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment()), shownText());
}
