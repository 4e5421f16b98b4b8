/*
 * Draws a popover row from a title label, a divider and a highlight painted only while the pointer
 * is inside. setViewModel() stores the model and sets the title before it calls viewModelDidSet(),
 * so subclasses can read viewModel() there. Enter and leave flip one flag and ask for a repaint,
 * while press and release share another to recognise a click.
 */
#include "Popover/MiniPopUpCell.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Extension/VxColor.h"
#include "Mini/MiniRowColors.h"

namespace {
constexpr int kSideMargin = 16;
}  // namespace

MiniPopUpCell::MiniPopUpCell(QWidget* parent)
    : QWidget(parent),
      titleLabel_(new MiniPopUpCellTitle(this)),
      divider_(new VxDivider(this)),
      layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout_->setSpacing(10);
    // The stretch of 1 gives the title the spare width, which pushes views added later to the
    // right end.
    layout_->addWidget(titleLabel_, 1);
    divider_->setFillColor(VxColor::named(u"FG_6").value_or(QColor(Qt::red)));
    applyColors();
}

void MiniPopUpCell::setViewModel(VxPopUpCellModel model) {
    viewModel_ = std::move(model);
    titleLabel_->setText(viewModel_->title);
    viewModelDidSet();
}

void MiniPopUpCell::applyColors() {
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, miniTitleColor().current());
    titleLabel_->setPalette(palette);
    update();
}

void MiniPopUpCell::paintEvent(QPaintEvent*) {
    if (!isMouseIn_) return;
    QPainter painter(this);
    painter.fillRect(rect(), miniHighlightColor().current());
}

void MiniPopUpCell::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    isMouseIn_ = true;
    update();
}

void MiniPopUpCell::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    isMouseIn_ = false;
    update();
}

void MiniPopUpCell::mousePressEvent(QMouseEvent* event) { pressed_ = event->button() == Qt::LeftButton; }

void MiniPopUpCell::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press on this row and a left release still inside it, so dragging out
    // before releasing cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && clicked) clicked();
}

void MiniPopUpCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rounded up to whole pixels and at least 1: a line height of 0.5 gives 1. The width leaves
    // out only the left margin, so the line runs to the row's right edge.
    const int line = std::max(1, int(std::ceil(divider_->lineHeight())));
    divider_->setGeometry(kSideMargin, height() - line, width() - kSideMargin, line);
}
