/*
 * Splits the work between a style sheet, which fixes the bar's geometry, and a paint handler that
 * draws nothing but the knob. The knob's place and length come from the style, and its colour is
 * looked up again at each paint.
 */
#include "UI/VxScroller.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include "Extension/VxColor.h"

namespace {

// Only the geometry comes from the style sheet: no arrows, no track, a minimum knob length.
const QString kGeometry = QStringLiteral(
    "QScrollBar { background: transparent; border: none; margin: 0; }"
    "QScrollBar:vertical { width: %1px; } QScrollBar:horizontal { height: %1px; }"
    "QScrollBar::handle:vertical { min-height: 20px; } QScrollBar::handle:horizontal { min-width: 20px; }"
    "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");

}  // namespace

VxScroller::VxScroller(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    // Both %1 marks receive the same thickness: the width of a vertical bar and the height of a
    // horizontal one.
    setStyleSheet(kGeometry.arg(kThickness));
}

QColor VxScroller::knobColor() {
    return currentAppearance() == Appearance::dark ? QColor::fromRgbF(1, 1, 1, 0.3f) : QColor::fromRgbF(0, 0, 0, 0.3f);
}

void VxScroller::paintEvent(QPaintEvent*) {
    if (maximum() == minimum()) return;  // nothing to scroll: no knob
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The style derives this rectangle from the option's range, page step and value, so it must be
    // filled by initStyleOption() first.
    const QRect knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    QPainter(this).fillRect(knob, knobColor());
}
