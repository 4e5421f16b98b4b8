/*
 * Lays out a strip with a label, an indicator and four buttons whose pictures are drawn in code.
 * All colouring happens in applyColors, which works from the stored appearance lock and tint each
 * time, so the two can be set in either order. setup gives the starting visibility, and clicks on
 * the label are caught by an event filter.
 */
#include "Popover/PopUpToolBarView.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace {

constexpr int kIconSize = 16;
constexpr int kLabelPointSize = 10;

// The button pictures are drawn once in black; the buttons tint them.
QImage drawnIcon(const std::function<void(QPainter&)>& draw) {
    // The callbacks draw in a 16 x 16 space backed by 32 x 32 pixels, which keeps the icons sharp
    // on dense screens. The ratio has to be set before the painter opens, as the painter takes its
    // scale from the image.
    QImage image(kIconSize * 2, kIconSize * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage has undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

QImage refreshIcon() {
    return drawnIcon([](QPainter& painter) {
        painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Runs counter-clockwise from the top (90 degrees) through 290 degrees and ends at 20,
        // leaving a gap at the upper right. The arrow head below sits at the top end and points
        // into that gap.
        painter.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 290 * 16);
        QPainterPath head;
        head.moveTo(8, 0.8);
        head.lineTo(11, 3);
        head.lineTo(8, 5.2);
        head.closeSubpath();
        painter.fillPath(head, Qt::black);
    });
}

QImage moreIcon() {
    return drawnIcon([](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for (const qreal x : {3.5, 8.0, 12.5}) painter.drawEllipse(QPointF(x, 8), 1.4, 1.4);
    });
}

// A chevron pointing left (back) or right (forward).
QImage chevronIcon(bool pointsLeft) {
    return drawnIcon([pointsLeft](QPainter& painter) {
        painter.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The two values lie 2.5 either side of the centre, 8, so swapping them mirrors the
        // chevron.
        const qreal tip = pointsLeft ? 5.5 : 10.5;
        const qreal tail = pointsLeft ? 10.5 : 5.5;
        painter.drawPolyline(QList<QPointF>{{tail, 3}, {tip, 8}, {tail, 13}});
    });
}

VxImageButton* makeButton(const QImage& image, QWidget* parent) {
    auto* button = new VxImageButton(parent);
    button->setImage(image);
    button->setFixedSize(kIconSize + 6, kIconSize + 6);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

PopUpToolBarView::PopUpToolBarView(std::function<Appearance()> appearance, QWidget* parent)
    : VxView(parent),
      refreshButton_(makeButton(refreshIcon(), this)),
      loadingIndicator_(new PopUpLoadingIndicator(this)),
      moreButton_(makeButton(moreIcon(), this)),
      backButton_(makeButton(chevronIcon(true), this)),
      forwardButton_(makeButton(chevronIcon(false), this)),
      appearance_(std::move(appearance)),
      label_(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 8, 0);
    layout->setSpacing(4);
    layout->addWidget(backButton_);
    layout->addWidget(forwardButton_);
    // Hidden widgets take no room in the layout, so the label begins at the left margin until a
    // page shows these.
    backButton_->hide();
    forwardButton_->hide();
    layout->addWidget(label_, 1);
    layout->addWidget(loadingIndicator_);
    layout->addWidget(refreshButton_);
    layout->addWidget(moreButton_);
    // QLabel has no signal for a plain click, so its mouse releases are watched in eventFilter.
    label_->installEventFilter(this);
    label_->setTextInteractionFlags(Qt::NoTextInteraction);
    applyColors();
}

void PopUpToolBarView::setup() {
    QFont font = label_->font();
    font.setPointSize(kLabelPointSize);
    label_->setFont(font);
    // Only made visible here; the arc stands still until startAnimation is called.
    loadingIndicator_->show();
    loadingIndicator_->setTint(label_->palette().color(QPalette::WindowText));
    refreshButton_->hide();
}

QList<VxImageButton*> PopUpToolBarView::buttons() const {
    return {refreshButton_, moreButton_, backButton_, forwardButton_};
}

void PopUpToolBarView::applyAppearance(bool isLight) {
    lockedAppearance_ = isLight ? Appearance::light : Appearance::dark;
    applyColors();
}

void PopUpToolBarView::applyTint(const QColor& color) {
    tint_ = color;
    applyColors();
}

void PopUpToolBarView::applyColors() {
    // The argument of value_or is evaluated even when the strip is locked, so appearance_ must
    // hold a callable function from construction on.
    const Appearance appearance = lockedAppearance_.value_or(appearance_());
    const VxColor named = VxColor::named(u"FG_3").value_or(QColor(Qt::red));
    VxColor normal = named;
    VxColor hover = VxColor::named(u"FG_1").value_or(QColor(Qt::red));
    if (tint_) {
        // The plugin's colour at the alphas the named colours use.
        QColor tinted = *tint_;
        // The tint's own alpha is replaced: if FG_3 has alpha 0.5 in this appearance, an opaque
        // tint is drawn at 0.5.
        tinted.setAlphaF(named.resolved(appearance).alphaF());
        normal = tinted;
        tinted.setAlphaF(VxColor::named(u"FG_2").value_or(QColor(Qt::red)).resolved(appearance).alphaF());
        hover = tinted;
    }
    const QColor text = normal.resolved(appearance);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, text);
    label_->setPalette(palette);
    loadingIndicator_->setTint(text);
    for (VxImageButton* button : buttons()) {
        // The label and the indicator got one resolved colour; the buttons get the unresolved
        // colours together with the lock. These are set before updateImages so that it works from
        // the new values.
        button->lockToApperance = lockedAppearance_;
        button->normalColor = normal;
        button->hoverColor = hover;
        button->updateImages();
    }
}

bool PopUpToolBarView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease && labelClicked) {
        const auto* release = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the widget that was pressed even if the pointer has left it, so
        // a release outside the label is not taken as a click.
        if (release->button() == Qt::LeftButton && label_->rect().contains(release->position().toPoint())) {
            labelClicked();
            return true;
        }
    }
    return VxView::eventFilter(watched, event);
}
