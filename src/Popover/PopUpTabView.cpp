/*
 * Places tab buttons side by side in a document widget that the scroll view moves. New titles
 * replace the buttons, each positioned from the right edge of the one before. Clicks and callers
 * alike go through select, which marks the buttons and then publishes the index.
 */
#include "Popover/PopUpTabView.h"

#include <algorithm>
#include <cmath>

#include "Util/Log.h"

PopUpTabView::PopUpTabView(QWidget* parent)
    : VxView(parent), scrollView_(new VxHorizontalScrollView(this)), document_(new QWidget()) {
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setWidgetResizable(false);
    scrollView_->setWidget(document_);
    scrollView_->viewport()->setAutoFillBackground(false);
    document_->setAutoFillBackground(false);
}

void PopUpTabView::setupTabs(const QStringList& titles) {
    if (titles.isEmpty()) {
        logDebug(QStringLiteral("No Tabs"));
        return;
    }
    qDeleteAll(buttons_);
    buttons_.clear();
    for (const QString& title : titles) addButton(title);
    select(0);
}

void PopUpTabView::addButton(const QString& title) {
    auto* button = new PopUpTabButton(document_);
    button->setTitle(title);
    // QRect::right() is one less than the true edge. A first button at 16 with width 30 has
    // right() 45, so the next starts at 16 + 46 = 62.
    const int x = kSpacing + (buttons_.isEmpty() ? 0 : buttons_.last()->geometry().right() + 1);
    button->index = int(buttons_.size());
    connect(button, &QPushButton::clicked, this, [this, button] { select(button->index); });
    button->setFrame(QRect(x, 0, int(std::ceil(button->sizeHint().width())), height()));
    button->show();
    buttons_.append(button);
    fitDocument();
}

void PopUpTabView::fitDocument() {
    const int lastRight = buttons_.isEmpty() ? 0 : buttons_.last()->geometry().right() + 1;
    // The strip's own size: the scroll view follows it only once shown.
    document_->resize(std::max(lastRight + kSpacing, width()), height());
}

void PopUpTabView::select(int index) {
    if (index < 0 || index >= buttons_.size()) {
        logError(QStringLiteral("Index over bounds. index: %1 buttons count: %2").arg(index).arg(buttons_.size()));
        return;
    }
    // The buttons are marked before the index goes out, so subscribers find the strip already in
    // its new state.
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(i == index);
    selectedIndex.accept(index);
}

void PopUpTabView::resizeEvent(QResizeEvent* event) {
    VxView::resizeEvent(event);
    scrollView_->setGeometry(rect());
    // Only the height follows the strip; positions and widths stay as addButton set them.
    for (PopUpTabButton* button : buttons_) button->setFrame(QRect(button->pos(), QSize(button->width(), height())));
    fitDocument();
}
