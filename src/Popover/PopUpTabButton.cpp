/*
 * Draws a flat text button with a short bar at its bottom edge while selected. The title sets the
 * width, and changes of size end in placeNob, which centres the bar again. Selecting affects this
 * button alone; its owner has to deselect the others.
 */
#include "Popover/PopUpTabButton.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kTitlePointSize = 12;
constexpr qreal kNobCornerRadius = 2;

QColor named(QStringView name) { return VxColor::named(name).value_or(QColor(Qt::red)).current(); }
}  // namespace

PopUpTabButton::PopUpTabButton(QWidget* parent) : VxHoverActionButton(parent), nobView_(new VxView(this)) {
    vx_font = font();
    vx_font.setPointSize(kTitlePointSize);
    setFont(vx_font);
    nobView_->setGeometry(0, 0, kNobWidth, kNobHeight);
    nobView_->setBackgroundColor(VxColor::named(u"HL").value_or(QColor(Qt::red)));
    nobView_->setCornerRadius(kNobCornerRadius);
    nobView_->setMasksToBounds(true);
    nobView_->setVisible(selected_);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void PopUpTabButton::setSelected(bool selected) {
    selected_ = selected;
    nobView_->setVisible(selected);
    update();
}

void PopUpTabButton::setTitle(const QString& title) {
    setText(title);
    resize(sizeHint().width(), height());
    placeNob();
}

QSize PopUpTabButton::sizeHint() const {
    const QFontMetrics metrics(vx_font);
    // Measured with the font paintEvent draws with; the extra 4 leaves 2 pixels on each side of
    // the centred text.
    return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 4};
}

void PopUpTabButton::setFrame(const QRect& frame) {
    setGeometry(frame.x(), frame.y(), std::max(frame.width(), kNobWidth), frame.height());
    placeNob();
}

void PopUpTabButton::resizeEvent(QResizeEvent* event) {
    VxHoverActionButton::resizeEvent(event);
    placeNob();
}

// Also called directly: a hidden button gets its resize events only when shown.
void PopUpTabButton::placeNob() {
    // Dividing by 2.0 keeps the half for ceil: a width of 41 gives 12.5, so the bar starts at 13.
    const int x = int(std::ceil((width() - kNobWidth) / 2.0));
    nobView_->setGeometry(x, height() - kNobHeight, kNobWidth, kNobHeight);
}

void PopUpTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The base class is not asked to paint, so the title is all that is drawn here; the bar is a
    // child widget.
    painter.setFont(vx_font);
    painter.setPen(named(selected_ ? u"HL" : u"FG_2"));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
