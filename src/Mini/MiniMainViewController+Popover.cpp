// The popover beside a row: a plugin's list, tabs or web page, or the preview
// of a clipboard entry. It opens when the pointer rests on a row, when the
// highlight moves by the arrow keys, and at the highlighted row once scrolling
// stops; it is a tool window that leaves the keyboard with the field.
#include <QScrollBar>

#include "Mini/MiniMainViewCell.h"
#include "Mini/MiniMainViewController.h"
#include "Mini/MiniRowList.h"
#include "Popover/PopUpQuickLookViewController.h"
#include "Popover/VxPopUp.h"
#include "Service/PopoverService.h"
#include "UI/VxTableView.h"
#include "Util/Log.h"

using SurfaceData::PopoverType;

void MiniMainViewController::closeRowPopover() {
    if (popUp_ == nullptr) return;
    popUp_->close(0);
    popUp_.reset();
}

void MiniMainViewController::presentPopUp(const QString& identifier) {
    closeRowPopover();
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    const auto found = std::find_if(models.begin(), models.end(), [&](const MiniMainViewCellModelPtr& model) {
        return model->identifier == identifier;
    });
    if (found == models.end()) return;
    const std::optional<QRect> row = rowFrameOnScreen(found - models.begin());
    if (!row) return;
    const MiniMainViewCellModel& model = **found;
    // Beside the panel, level with the row; never over the panel, whose rows and field stay in view.
    const QRect panel = tableView()->window()->frameGeometry();
    const auto showBesideRow = [this, row = *row, panel] {
        if (popUp_ != nullptr) popUp_->show(row, Qt::RightEdge, panel);
    };

    if (model.category == Category::paste && model.pasteboardItems && !model.pasteboardItems->isEmpty()) {
        popUp_ = std::make_unique<VxPopUp>(identifier, services_.popovers, VxPopUp::Style::besideWindow);
        auto page = std::make_shared<PopUpQuickLookViewController>(services_.popovers);
        popUp_->setPage(page);
        page->viewModel.pasteboardItem.accept(model.pasteboardItems->first());
        showBesideRow();
        return;
    }
    if (!model.hasPopovers || !services_.popoverContent) return;
    const std::optional<SurfaceData::PopOver> popover = services_.popoverContent(identifier);
    if (!popover) return;
    switch (popover->type) {
        case PopoverType::list:
            if (popover->listData.isEmpty()) return;
            popUp_ = std::make_unique<VxPopUp>(identifier, services_.popovers, VxPopUp::Style::besideWindow);
            popUp_->doAfterSizeReady = showBesideRow;
            popUp_->load(popover->listData, VxPopUp::lastUpdatedDate(*popover));
            return;
        case PopoverType::tabs:
            if (popover->tabsData.isEmpty()) return;
            popUp_ = std::make_unique<VxPopUp>(identifier, services_.popovers, VxPopUp::Style::besideWindow);
            popUp_->doAfterSizeReady = showBesideRow;
            popUp_->load(popover->tabsData, VxPopUp::lastUpdatedDate(*popover));
            return;
        case PopoverType::webView:
            popUp_ = std::make_unique<VxPopUp>(identifier, services_.popovers, VxPopUp::Style::besideWindow);
            popUp_->loadWebView(*popover, false);
            showBesideRow();
            return;
    }
}

// Moving along rows of one plugin keeps its popover; another plugin's row
// takes over only when the pointer stays on it a moment.
void MiniMainViewController::showPopUp(const MiniMainViewCell* cell, const QString& identifier) {
    if (popUp_ == nullptr) return presentPopUp(identifier);
    if (popUp_->pluginIdentifier() == identifier) {
        logInfo(QStringLiteral("Already showing popup for ") + identifier);
        return;
    }
    // A reload may bind the cell to another plugin's row meanwhile: then the pointer left this one.
    schedulePopUp(kPopUpSwitchDelayMs, [this, weakCell = QPointer(cell), identifier] {
        if (weakCell != nullptr && weakCell->isMouseIn.value() && weakCell->viewModel != nullptr &&
            weakCell->viewModel->identifier == identifier) {
            presentPopUp(identifier);
        }
    });
}

void MiniMainViewController::tableScrolled() {
    lastTableChangeTime_ = services_.now();
    schedulePopUp(kPopUpSettleDelayMs, [this] {
        const qint64 row = viewModel_->hightlightedRow.value();
        const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
        if (row >= 0 && row < models.size()) presentPopUp(models[row]->identifier);
    });
}

void MiniMainViewController::schedulePopUp(int delayMs, std::function<void()> open) {
    delayedPopUp_ = std::move(open);
    popUpDelayTimer_.start(delayMs);
}

void MiniMainViewController::presentPopUpForVisibleHighlightedRow() {
    const qint64 row = viewModel_->hightlightedRow.value();
    const QList<MiniMainViewCellModelPtr> models = viewModel_->cellModels.value();
    if (row < 0 || row >= models.size() || !rowFrameOnScreen(row)) return;
    presentPopUp(models[row]->identifier);
}

// The row's frame in screen coordinates while any of it is in view.
std::optional<QRect> MiniMainViewController::rowFrameOnScreen(qint64 row) const {
    VxTableView* table = tableView();
    if (table == nullptr || table->model() == nullptr) return std::nullopt;
    const QRect frame = table->visualRect(table->model()->index(int(row), 0));
    if (frame.isEmpty() || !table->viewport()->rect().intersects(frame)) return std::nullopt;
    return QRect(table->viewport()->mapToGlobal(frame.topLeft()), frame.size());
}
