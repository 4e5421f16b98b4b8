/*
 * Builds three flat buttons and keeps one selected tab among them. Each button carries its tab as
 * a property, which both the click handler and the colouring read back. A click therefore runs
 * from the button's tag to the selection, then to the relay's subscribers, and last to the titles.
 */
#include "Mini/MiniTabView.h"

#include <QHBoxLayout>

#include "Extension/VxColor.h"

MiniTabView::MiniTabView(QWidget* parent) : QWidget(parent) {
    favButton_ = makeButton(MiniTabIndex::fav);
    newsButton_ = makeButton(MiniTabIndex::news);
    quickButton_ = makeButton(MiniTabIndex::quick);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QPushButton* button : {favButton(), newsButton(), quickButton()}) layout->addWidget(button);
    layout->addStretch();
    refreshButtonTitles();
}

QPushButton* MiniTabView::makeButton(MiniTabIndex tab) {
    auto* button = new QPushButton(this);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the search field
    // Must be set on every button: without it a click would select fav, and the colouring would
    // read 0, which is fav too.
    button->setProperty(kTagProperty, static_cast<int>(tab));
    connect(button, &QPushButton::clicked, this, [this, button] { didTapButton(button); });
    return button;
}

QPushButton* MiniTabView::favButton() const { return favButton_; }
QPushButton* MiniTabView::newsButton() const { return newsButton_; }
QPushButton* MiniTabView::quickButton() const { return quickButton_; }

void MiniTabView::didTapButton(QPushButton* sender) {
    bool isNumber = false;
    // A null sender leaves isNumber false, so the -1 is never converted and fav is chosen.
    const qint64 tag = sender != nullptr ? sender->property(kTagProperty).toLongLong(&isNumber) : -1;
    const MiniTabIndex tab = isNumber ? miniTabIndexFromRawValue(tag).value_or(MiniTabIndex::fav) : MiniTabIndex::fav;
    // Stored before publishing, so a subscriber that reads the field while it is notified finds
    // the new tab.
    selectedIndex = tab;
    rxSelectedIndex.accept(tab);
    refreshButtonTitles();
}

void MiniTabView::refreshButtonTitles() {
    const QColor highlighted = VxColor::named(u"Text-Highlight")->current();
    const QColor normal = VxColor::named(u"FG_3")->current();
    for (QPushButton* button : {favButton(), newsButton(), quickButton()}) {
        // The pointers are guarded and turn null once a button is destroyed.
        if (button == nullptr) continue;
        const auto tab = static_cast<MiniTabIndex>(button->property(kTagProperty).toInt());
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, tab == selectedIndex ? highlighted : normal);
        button->setPalette(palette);
        button->setText(title(tab));
    }
}
