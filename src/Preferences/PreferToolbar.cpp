/*
 * Draws a centred strip of checkable picture buttons and reports clicks on them. A click checks
 * the button through Qt's exclusive group and is then passed on as a signal; selecting by
 * identifier changes the checks without that signal. The checked state lives in the buttons alone,
 * and painting looks its colours up each time, so a repaint is enough after an appearance change.
 */
#include "Preferences/PreferToolbar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "Extension/ImageOps.h"
#include "Extension/VxColor.h"

namespace {
constexpr int kItemWidth = 76;
constexpr int kItemHeight = 54;
constexpr int kIconSide = 24;
constexpr int kCornerRadius = 6;
constexpr int kBarMargin = 6;

QColor named(const char16_t* name) { return VxColor::named(name)->current(); }
}  // namespace

PreferToolbarItem::PreferToolbarItem(QString identifier, const QImage& image, const QString& label, int tag,
                                     QWidget* parent)
    : QAbstractButton(parent), identifier_(std::move(identifier)), image_(image), tag_(tag) {
    setText(label);
    setCheckable(true);
    setAutoExclusive(true);
    // As in desktop toolbars, items take clicks, not the keyboard: typing starts in the pane.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize PreferToolbarItem::sizeHint() const {
    // A 50 wide label keeps the minimum of 76; an 80 wide one gets 92, with 6 on each side.
    return {std::max(kItemWidth, fontMetrics().horizontalAdvance(text()) + 2 * kBarMargin), kItemHeight};
}

void PreferToolbarItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(named(u"FG_6"));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), kCornerRadius, kCornerRadius);
    }
    const QColor ink = isChecked() ? named(u"Text-Highlight") : named(u"FG_2");
    const QRect iconRect((width() - kIconSide) / 2, 7, kIconSide, kIconSide);
    if (!image_.isNull()) painter.drawImage(iconRect, tinted(image_, ink));
    painter.setPen(isChecked() ? ink : named(u"FG_1"));
    // QRect::bottom() is the last row inside: the icon spans 7 to 30, so at height 54 the text
    // starts at 33 and is 19 high, leaving 2 below.
    const QRect textRect(0, iconRect.bottom() + 3, width(), height() - iconRect.bottom() - 5);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, text());
}

PreferToolbar::PreferToolbar(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(kBarMargin, kBarMargin, kBarMargin, kBarMargin);
    row_->setSpacing(2);
    // Items go between these two equal stretches, which keeps them centred.
    row_->addStretch();
    row_->addStretch();
}

void PreferToolbar::addItem(PreferToolbarItem* item) {
    item->setParent(this);
    // The last entry is the trailing stretch, so inserting before it appends the item after the
    // earlier ones.
    row_->insertWidget(row_->count() - 1, item);
    items_ << item;
    connect(item, &QAbstractButton::clicked, this, [this, item] { emit itemChosen(item); });
}

void PreferToolbar::setSelectedItemIdentifier(const QString& identifier) {
    // The loop must reach every item: with exclusivity off, checking one doesn't uncheck the
    // others.
    for (PreferToolbarItem* item : items_) {
        // Exclusive buttons refuse to uncheck the checked one; turned off alone for a moment, they do.
        item->setAutoExclusive(false);
        item->setChecked(item->itemIdentifier() == identifier);
        item->setAutoExclusive(true);
    }
}

QString PreferToolbar::selectedItemIdentifier() const {
    for (PreferToolbarItem* item : items_) {
        if (item->isChecked()) return item->itemIdentifier();
    }
    return {};
}

void PreferToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), named(u"BG_1"));
    painter.fillRect(QRectF(0, height() - 1, width(), 1), named(u"Vx-Plugin-General-Separator"));
}
