/*
 * Shows a count in a label that fills the view, and fades the whole view according to hover. Hover
 * changes arrive through a subscription kept for the view's lifetime, and the text colour is
 * reapplied from the theme whenever the base class calls the update block.
 */
#include "Mini/MiniClipboardCountView.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>

namespace {
constexpr double kOpacityHovered = 1.0;
constexpr double kOpacityResting = 0.5;
constexpr int kMargin = 12;
constexpr int kHeight = 22;
}  // namespace

MiniClipboardCountView::MiniClipboardCountView(QWidget* parent) : VxHoverActionView(parent) {
    setObjectName(QStringLiteral("floatingCountView"));
    countLabel_ = new QLabel(this);
    countLabel_->setObjectName(QStringLiteral("countLabel"));
    countLabel_->setAlignment(Qt::AlignCenter);
    // Lets the pointer through to the view beneath, which handles hovering and clicks; the label
    // covers all of it.
    countLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    disposeBag_.add(isMouseIn.asObservable().subscribe(
        [effect](bool mouseIn) { effect->setOpacity(mouseIn ? kOpacityHovered : kOpacityResting); }));
    willUpdateLayerBlock = [this] { applyTheme(); };
    applyTheme();
}

void MiniClipboardCountView::setCount(qsizetype count) {
    countLabel_->setText(QString::number(count) + QLatin1Char(' ') + qtTrId("clipings"));
}

// A label 60 pixels wide gives 60 + 2 * 12 = 84 by 22. The width follows the text, so the owner
// must read the hint again after setCount().
QSize MiniClipboardCountView::sizeHint() const { return {countLabel_->sizeHint().width() + 2 * kMargin, kHeight}; }

void MiniClipboardCountView::resizeEvent(QResizeEvent* event) {
    VxHoverActionView::resizeEvent(event);
    countLabel_->setGeometry(rect());
}

void MiniClipboardCountView::applyTheme() {
    QPalette palette = countLabel_->palette();
    palette.setColor(QPalette::WindowText, VxColor::named(u"FG_2").value_or(QColor(Qt::red)).current());
    countLabel_->setPalette(palette);
}
