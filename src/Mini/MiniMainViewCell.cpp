#include "Mini/MiniMainViewCell.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "MenuBar/PluginContextMenu.h"
#include "Mini/MiniRowColors.h"
#include "Util/Localization.h"

namespace {

constexpr int kSideMargin = 16;
constexpr int kIconSize = 32;
constexpr int kSpacing = 12;
constexpr int kTitlePixelSize = 14;
constexpr int kDetailPixelSize = 12;
constexpr qreal kRoundedIconRadius = 4.0;
constexpr qreal kFocusRingRadius = 8.0;
constexpr qreal kFocusRingWidth = 2.0;
// Where the row menu puts "move to top": after the plugin's header and its separator.
constexpr qsizetype kMoveToTopPosition = 2;

using IconStyle = MiniMainViewCellModel::IconStyle;

// Application, link, calculator, web-search and clipboard rows: no plugin behind them.
bool isPluginRow(const MiniMainViewCellModel& model) {
    return model.category != Category::apps && model.category != Category::paste;
}

}  // namespace

MiniMainViewCell::MiniMainViewCell(QWidget* parent)
    : QWidget(parent),
      iconView_(new MiniMainViewCellImageView(this)),
      titleLabel_(new MiniRowLabel(this)),
      detailLabel_(new MiniRowLabel(this)),
      textLayout_(new QVBoxLayout),
      accessoryLayout_(new QHBoxLayout) {
    iconView_->setFixedSize(kIconSize, kIconSize);
    titleLabel_->setPixelSize(kTitlePixelSize);
    detailLabel_->setPixelSize(kDetailPixelSize);

    textLayout_->setSpacing(2);
    textLayout_->addStretch();
    textLayout_->addWidget(titleLabel_);
    textLayout_->addWidget(detailLabel_);
    textLayout_->addStretch();
    accessoryLayout_->setSpacing(8);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    layout->setSpacing(kSpacing);
    layout->addWidget(iconView_);
    layout->addLayout(textLayout_, 1);
    layout->addLayout(accessoryLayout_);
    // Hover moves reach the cell over its children too: after a reuse they tell
    // that the resting pointer now moves over the new row.
    setAttribute(Qt::WA_Hover);
}

MiniMainViewCell::~MiniMainViewCell() = default;

void MiniMainViewCell::setupViews() {
    if (viewModel == nullptr) return;
    const MiniMainViewCellModelPtr model = viewModel;

    bindOnMain(model->highlighted.asObservable(), [this](bool value) {
        highlighted_ = value;
        update();
    });
    // The owner hears the current state at once, false for a new cell.
    bindOnMain(isMouseIn.asObservable(), [this](bool value) {
        if (delegate != nullptr && viewModel != nullptr) delegate->onCellMouseIn(this, value);
    });

    iconView_->setImage({});
    switch (model->iconStyle) {
        case IconStyle::default_: iconView_->setCornerStyle(0, false); break;
        case IconStyle::rounded: iconView_->setCornerStyle(kRoundedIconRadius, true); break;
        case IconStyle::circle: iconView_->setCornerStyle(std::round(iconView_->width() / 2.0), true); break;
    }
    iconView_->disableRefresh = !isPluginRow(*model);
    iconView_->delegate = this;
    bindOnMain(model->icon.asObservable(), [this](const QImage& icon) { iconView_->setImage(icon); });

    titleLabel_->setTextColor(miniTitleColor());
    titleLabel_->clear();
    bindOnMain(model->title.asObservable(), [this](const QString& text) { titleLabel_->setText(text); });
    detailLabel_->setTextColor(miniDetailColor());
    detailLabel_->clear();
    bindOnMain(model->detail.asObservable(), [this](const QString& text) { detailLabel_->setText(text); });

    bindOnMain(model->iconImageViewState.asObservable(), [this](MiniMainViewCellImageViewState state) {
        if (state == MiniMainViewCellImageViewState::onRefresh) {
            iconView_->startIndicator();
        } else {
            iconView_->restartIndicatorHideTimer();
        }
    });
}

void MiniMainViewCell::prepareForReuse() {
    disposeBag.dispose();
    isMouseIn.accept(false);  // heard by no one: the bindings have ended
    setDrawFocusRing(false);
    iconView_->stopIndicator();
}

void MiniMainViewCell::bindDisplayStyle(std::function<void(const MiniWinDisplayStyle&)> apply) {
    if (viewModel != nullptr) bindOnMain(viewModel->displayStyle.asObservable(), std::move(apply));
}

std::unique_ptr<QMenu> MiniMainViewCell::makeContextMenu() {
    if (viewModel == nullptr || !isPluginRow(*viewModel)) return nullptr;
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("miniWinCell"));
    if (const PluginMenuEntries& entries = viewModel->actions->pluginMenuItems) {
        menu->addActions(entries(viewModel->identifier,
                                 {OptionalMenuItem::settings, OptionalMenuItem::refresh, OptionalMenuItem::disable,
                                  OptionalMenuItem::category},
                                 menu.get()));
    }

    auto* moveToTopItem = new QAction(qtTrId("Menu-MoveToTop"), menu.get());
    // The row it was opened on, also when the list binds this cell to another row meanwhile.
    connect(moveToTopItem, &QAction::triggered, this, [this, identifier = viewModel->identifier] {
        if (delegate != nullptr) delegate->onCellMoveToTop(identifier);
    });
    // A shorter list (an unknown plugin has no header) gets the item at its end.
    const QList<QAction*> items = menu->actions();
    QAction* before = items.size() > kMoveToTopPosition ? items[kMoveToTopPosition] : nullptr;
    menu->insertAction(before, moveToTopItem);
    menu->insertSeparator(before);
    return menu;
}

void MiniMainViewCell::didClickRefreshButton() {
    if (viewModel == nullptr) return;
    viewModel->iconImageViewState.accept(MiniMainViewCellImageViewState::onRefresh);
    if (delegate != nullptr) delegate->onCellNeedRefreshPlugin(this, viewModel->identifier);
}

void MiniMainViewCell::setDrawFocusRing(bool draw) {
    drawFocusRing_ = draw;
    update();
}

void MiniMainViewCell::paintEvent(QPaintEvent*) {
    if (!highlighted_ && !drawFocusRing_) return;
    QPainter painter(this);
    if (highlighted_) painter.fillRect(rect(), miniHighlightColor().current());
    if (drawFocusRing_) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(VxColor::named(u"HL").value().current(), kFocusRingWidth));
        QPainterPath ring;
        ring.addRoundedRect(QRectF(2.0, 3.0, width() - 4.0, height() - 5.0), kFocusRingRadius, kFocusRingRadius);
        painter.drawPath(ring);
    }
}

bool MiniMainViewCell::event(QEvent* event) {
    // Only a reused cell under a resting pointer moves it without having seen it enter.
    if (event->type() == QEvent::HoverMove && !isMouseIn.value()) pointerEntered();
    return QWidget::event(event);
}

void MiniMainViewCell::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    pointerEntered();
}

void MiniMainViewCell::pointerEntered() {
    isMouseIn.accept(true);
    if (mouseEnteredBlock) mouseEnteredBlock();
}

void MiniMainViewCell::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    isMouseIn.accept(false);
    if (mouseExitedBlock) mouseExitedBlock();
}

void MiniMainViewCell::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();  // rows without a menu show none, not the list's
    const std::unique_ptr<QMenu> menu = makeContextMenu();
    if (menu == nullptr) return;
    // The list may be rebuilt while the menu is open, which may delete this cell or bind it to another row.
    const QPointer<MiniMainViewCell> self(this);
    setDrawFocusRing(true);
    menu->exec(event->globalPos());
    if (self != nullptr) setDrawFocusRing(false);
}

MiniFooterCell::MiniFooterCell(QWidget* parent)
    : QWidget(parent), addPluginButton_(new QPushButton(qtTrId("Mini-AddPlugins"), this)) {
    addPluginButton_->setFlat(true);
    addPluginButton_->setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(addPluginButton_);
    layout->addStretch();
    connect(addPluginButton_, &QPushButton::clicked, this, [this] {
        if (didClickBlock) didClickBlock();
    });
    applyColors();
}

void MiniFooterCell::applyColors() {
    QPalette palette = addPluginButton_->palette();
    palette.setColor(QPalette::ButtonText, miniDetailColor().current());
    addPluginButton_->setPalette(palette);
}
